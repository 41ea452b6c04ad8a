// The paged database beside SQLite, on records of 168 bytes with a 64-bit key. Both sides run without a
// commit, with a cache that holds the whole file; SQLite has a WITHOUT ROWID table and prepared
// statements. Opening and closing are not timed.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ozmdb.h"
#include "support/files.h"
#include "targets.h"

namespace kelvor::bench {
namespace {

constexpr int64_t kFew = 20'000;
constexpr int64_t kMany = 200'000;
// 256 MiB. The largest case has 200,000 records of 168 bytes and 200 more for each long value,
// about 74 MB before overhead.
constexpr uint32_t kCacheBytes = 256 << 20;

#pragma pack(push, 4)
// The key must stay first: SqliteStore stores everything behind it as one blob.
struct Record {
    int64_t key;
    OZMDBVariantField<32> value;
    char rest[64];
};
#pragma pack(pop)
// The key takes 8 bytes and rest 64, which leaves 96 for value.
static_assert(sizeof(Record) == 168);

// A function rather than assert, because the calls passed to it do the work and must also run
// where NDEBUG is defined.
void require(bool succeeded) {
    if (!succeeded) std::abort();
}

/// With a ValueSize above 0, each record has a long value of that many bytes.
template <uint32_t ValueSize>
class PagedStore {
public:
    // The name is relative, so the store opens in whatever directory is current; measure enters a
    // fresh one first. The table has to be created before it can be opened.
    PagedStore() {
        uint32_t created = 0;
        const OZMDBTableInfo info = {u"Records", sizeof(Record)};
        // Without long values there is no trigger, so PagedStore<0> does not pay for calls to one.
        const OZMDBTableCallbacks callbacks = {.compare = compare,
                                               .trigger = ValueSize ? keepLongValue : nullptr};
        require(ozmdbInitialize(u"db", kCacheBytes, &database_, &created) == OZMERROR_SUCCESS);
        require(ozmdbTableCreate(database_, &info) == OZMERROR_SUCCESS);
        require(ozmdbTableOpen(database_, info.name, &callbacks, &table_) == OZMERROR_SUCCESS);
    }

    // The table goes first, since it was opened from the database.
    ~PagedStore() {
        ozmdbTableClose(table_);
        ozmdbDeinitialize(database_);
    }

    void insert(Record& record) {
        // Must be if constexpr: with a ValueSize of 0 the array below would have no elements,
        // which does not compile. The plain tests further down guard code that compiles for every
        // size.
        if constexpr (ValueSize > 0) {
            static constexpr char kBytes[ValueSize] = {};
            ozmdbVariantInitialize(record.value.kRoom, &record.value.variant);
            ozmdbVariantSetBinary(&record.value.variant, OZMDB_VARIANT_BINARY, kBytes, ValueSize);
        }
        require(ozmdbTableInsertRecord(table_, &record, sizeof(record), nullptr) == OZMERROR_SUCCESS);
        // Only after the insertion, because the trigger reads the variant while the insertion
        // runs.
        if (ValueSize > 0) ozmdbVariantDeinitialize(&record.value.variant);
    }

    void read(Record& record) {
        // The same record serves as key and as destination. compare looks at nothing but the key,
        // so the other members need no value beforehand.
        require(ozmdbTableQueryPK(table_, &record, &record, sizeof(record)) == OZMERROR_SUCCESS);
        // Gives up the long value that the AfterRead trigger fetched, or each read would leave one
        // behind.
        if (ValueSize > 0) ozmdbVariantDeinitialize(&record.value.variant);
    }

private:
    // Yields 1, 0 or -1: for 5 and 3 it is 1 - 0. Subtracting the keys instead could overflow, and
    // the difference may not fit an int.
    static int compare(const void* a, const void* b) {
        const int64_t first = static_cast<const Record*>(a)->key;
        const int64_t second = static_cast<const Record*>(b)->key;
        return (first > second) - (first < second);
    }

    // Runs inside the table's own calls. A failure before an insertion is returned to the table, a
    // failure after a read aborts, and every other operation passes untouched.
    static OZMERROR keepLongValue(OZMDBTrigger operation, OZMERROR, void* record) {
        OZMDBVariant* value = &static_cast<Record*>(record)->value.variant;
        if (operation == OZMDBTrigger::BeforeInsert) return ozmdbVariantInsertRecord(value);
        if (operation == OZMDBTrigger::AfterRead) require(ozmdbVariantGetRecord(value) == OZMERROR_SUCCESS);
        return OZMERROR_SUCCESS;
    }

    OZMDBHandle* database_ = nullptr;
    OZMDBTable* table_ = nullptr;
};

class SqliteStore {
public:
    // SQLite takes a negative cache_size as a number of KiB, so 268,435,456 bytes become -262144.
    // The BEGIN puts all insertions into one transaction, which closing the connection rolls back.
    SqliteStore() {
        const std::string setUp =
            "PRAGMA cache_size = -" + std::to_string(kCacheBytes / 1024) +
            "; CREATE TABLE records (key INTEGER PRIMARY KEY, rest BLOB) WITHOUT ROWID; BEGIN";
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        require(sqlite3_open_v2("db", out(database_), flags, nullptr) == SQLITE_OK);
        // The table must exist before the statements are prepared, since SQLite resolves its name
        // at that point.
        require(sqlite3_exec(database_.get(), setUp.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK);
        prepare("INSERT INTO records VALUES (?, ?)", insert_);
        prepare("SELECT rest FROM records WHERE key = ?", select_);
    }

    void insert(Record& record) {
        sqlite3_bind_int64(insert_.get(), 1, record.key);
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the bytes, so the record
        // must stay unchanged until the step is done.
        sqlite3_bind_blob(insert_.get(), 2, restOf(record), kRestSize, SQLITE_STATIC);
        require(sqlite3_step(insert_.get()) == SQLITE_DONE);
        // A statement that has been stepped takes no new bindings until it is reset.
        sqlite3_reset(insert_.get());
    }

    void read(Record& record) {
        sqlite3_bind_int64(select_.get(), 1, record.key);
        require(sqlite3_step(select_.get()) == SQLITE_ROW);
        // The blob belongs to the statement and is gone after the reset, so it is copied out
        // first.
        std::memcpy(restOf(record), sqlite3_column_blob(select_.get(), 0), kRestSize);
        sqlite3_reset(select_.get());
    }

private:
    using Statement = Owned<sqlite3_stmt, sqlite3_finalize>;

    // 168 - 8 = 160 bytes.
    static constexpr int kRestSize = sizeof(Record) - sizeof(Record::key);
    static char* restOf(Record& record) { return reinterpret_cast<char*>(&record) + sizeof(Record::key); }

    void prepare(const char* sql, Statement& statement) {
        require(sqlite3_prepare_v2(database_.get(), sql, -1, out(statement), nullptr) == SQLITE_OK);
    }

    // Declared before the statements so that it is destroyed after them: sqlite3_close refuses to
    // close a connection that still has unfinalized statements.
    Owned<sqlite3, sqlite3_close> database_;
    Statement insert_;
    Statement select_;
};

enum class Operation { Insert, Read };

/// Fills a new store and times either that or reading every record back.
template <typename Store>
void measure(benchmark::State& state, Operation operation, bool random, int64_t count) {
    std::vector<int64_t> keys(count);
    std::iota(keys.begin(), keys.end(), 0);
    // The fixed seed gives each store the same sequence of keys.
    std::mt19937 generator(1);
    // Declared before the store, so that the directory is there when the store opens its file and
    // outlasts its closing.
    const test::WorkingDir folder;
    Store store;
    const auto forEachKey = [&](void (Store::*action)(Record&)) {
        for (const int64_t key : keys) {
            // A fresh record for each key, with everything but the key zeroed, so nothing carries
            // over from the record before.
            Record record = {key};
            (store.*action)(record);
        }
    };

    if (random) std::shuffle(keys.begin(), keys.end(), generator);
    if (operation == Operation::Read) {
        forEachKey(&Store::insert);
        // Shuffled a second time, so that records are not read back in the order in which they
        // were inserted.
        if (random) std::shuffle(keys.begin(), keys.end(), generator);
    }
    while (state.KeepRunning()) forEachKey(operation == Operation::Insert ? &Store::insert : &Store::read);
    // The count alone is right because addCase asks for a single iteration. A second one would
    // insert the same keys again.
    state.SetItemsProcessed(count);
}

void addCase(Operation operation, bool random) {
    const std::string task =
        std::string(operation == Operation::Insert ? "insert" : "read") + (random ? "Random" : "Ascending");
    // Registers one case and returns its name, for example insertRandom/ozmdb/200000, by which a
    // Ratio refers to it.
    const auto add = [&](const char* store, auto* function, int64_t count) {
        std::string name = task + "/" + store + "/" + std::to_string(count);
        benchmark::RegisterBenchmark(name.c_str(), function, operation, random, count)
            ->Iterations(1)
            ->Repetitions(3)
            ->Unit(benchmark::kMillisecond);
        return name;
    };

    // Kept in a variable because two ratios use this result: one against SQLite, one against the
    // smaller size.
    const std::string many = add("ozmdb", measure<PagedStore<0>>, kMany);
    const Ratio speed(task + ", against SQLite", many, add("sqlite", measure<SqliteStore>, kMany),
                      atMost(1.5));
    add("sqlite", measure<SqliteStore>, kFew);  // Shows how much of the growth is the machine's.
    const Ratio growth(task + ", 200,000 records against 20,000", many,
                       add("ozmdb", measure<PagedStore<0>>, kFew), atMost(2));
    const Ratio longGrowth(task + " with long values, 200,000 against 20,000",
                           add("long", measure<PagedStore<200>>, kMany),
                           add("long", measure<PagedStore<200>>, kFew), atMost(2));
}

// The initializer is run for its effect: it registers the cases during static initialization,
// ahead of the benchmark run. Two operations in two orders with six cases each make 24 benchmarks.
const bool kRegistered = [] {
    for (const Operation operation : {Operation::Insert, Operation::Read}) {
        for (const bool random : {false, true}) addCase(operation, random);
    }
    return true;
}();

}  // namespace
}  // namespace kelvor::bench
