// A database in a folder of its own, and the records that the tests keep in it.
#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "chains/chain_page.h"
#include "ozmdb.h"
#include "ozmlib/format.h"
#include "ozmlib/text.h"
#include "support/files.h"

#define ASSERT_OK(...) ASSERT_EQ(OZMERROR{__VA_ARGS__}, OZMERROR_SUCCESS)
#define EXPECT_OK(...) EXPECT_EQ(OZMERROR{__VA_ARGS__}, OZMERROR_SUCCESS)

namespace kelvor::db {

inline constexpr uint32_t kSmallestCache = 0;
inline constexpr uint32_t kLargeCache = 8 << 20;

/// Fits a table of any record size from 24 bytes on.
struct Row {
    OZMDBID id;
    uint32_t key;
    uint32_t value;
    char rest[OZMDB_MAX_RECORD_SIZE];
};

inline Row rowOf(uint32_t key, uint32_t value = 0) {
    return {OZMDB_NO_ID, key, value};
}

inline uint32_t keyOf(const void* row) {
    uint32_t key = 0;
    std::memcpy(&key, static_cast<const char*>(row) + offsetof(Row, key), sizeof(key));
    return key;
}

/// With a width of 1 this is the primary key; with a larger one, a partial key.
template <uint32_t Width>
int compareBands(const void* a, const void* b) {
    return static_cast<int>(keyOf(a) / Width) - static_cast<int>(keyOf(b) / Width);
}

inline constexpr OZMDBTableCallbacks kByKey = {.compare = compareBands<1>};

/// What the engine has told the host since it was last cleared.
inline std::string reports;

class DatabaseTest : public testing::Test {
protected:
    DatabaseTest() {
        const OZMOUTPUTFUNC keep = [](const char16_t* format, va_list arguments) {
            reports += narrow(vformatWide(format, arguments));
        };
        ozmSetOutputFuncs(keep, keep, nullptr);
    }

    ~DatabaseTest() override { close(); }

    OZMERROR open(uint32_t cacheBytes = kSmallestCache, const char16_t* name = u"db") {
        reports.clear();
        return ozmdbInitialize(name, cacheBytes, &open_->database, &created_);
    }

    OZMERROR close() {
        open_->tables.clear();
        return open_->database ? ozmdbDeinitialize(std::exchange(open_->database, nullptr))
                               : OZMERROR_SUCCESS;
    }

    static OZMERROR create(std::u16string_view name, uint32_t recordSize,
                           uint32_t flags = OZMDB_TABLE_IDENTIFIED) {
        OZMDBTableInfo info = {.recordSize = recordSize, .flags = flags};
        copyTerminated(name, info.name);
        return ozmdbTableCreate(nullptr, &info);
    }

    /// Stays open until close(). NULL on failure.
    OZMDBTable* openTable(const char16_t* name, const OZMDBTableCallbacks& callbacks = kByKey) {
        OZMDBTable* table = nullptr;
        if (ozmdbTableOpen(nullptr, name, &callbacks, &table) == OZMERROR_SUCCESS)
            open_->tables.emplace_back(table);
        return table;
    }

    /// A new database with the one table "T", whose pages hold 11 records of the usual size.
    OZMDBTable* openWithTable(const OZMDBTableCallbacks& callbacks = kByKey, uint32_t recordSize = 168) {
        EXPECT_OK(open());
        EXPECT_OK(create(u"T", recordSize));
        return openTable(u"T", callbacks);
    }

    static OZMERROR insert(OZMDBTable* table, uint32_t key, uint32_t value = 0) {
        Row row = rowOf(key, value);
        return ozmdbTableInsertRecord(table, &row, 0, nullptr);
    }

    static void insertAll(OZMDBTable* table, std::initializer_list<uint32_t> keys) {
        for (const uint32_t key : keys) ASSERT_OK(insert(table, key)) << key;
    }

    static OZMERROR erase(OZMDBTable* table, uint32_t key) {
        Row row = rowOf(key);
        return ozmdbTableDeleteRecord(table, &row, 0, nullptr);
    }

    static std::vector<uint32_t> keysIn(OZMDBTable* table) {
        std::vector<uint32_t> keys;
        const OZMERROR result = ozmdbTableEnumWithCallback(table, &keys, [](void* context, const void* row) {
            static_cast<std::vector<uint32_t>*>(context)->push_back(keyOf(row));
            return OZMERROR_SUCCESS;
        });
        EXPECT_EQ(result, keys.empty() ? OZMERROR_NOT_FOUND : OZMERROR_SUCCESS);
        return keys;
    }

    static uint32_t pageErrors(const char16_t* name = u"db") {
        uint32_t errors = 0;
        testing::internal::CaptureStdout();
        ozmdbValidatePages(name, 0, &errors);
        testing::internal::GetCapturedStdout();
        return errors;
    }

    static void expectNothingHeld() {
        EXPECT_EQ(storage.pages->tracker().freeEntries(), 20U);
        for (const PageImage& page : storage.pages->cache().slots()) ASSERT_EQ(page.header.references, 0U);
    }

    /// Where byte `offset` of a page lies in the file.
    static constexpr size_t inPage(uint32_t page, size_t offset) { return 92 + page * 2048 + offset; }

    static uint32_t wordAt(const std::string& bytes, size_t offset) {
        uint32_t word = 0;
        bytes.copy(reinterpret_cast<char*>(&word), sizeof(word), offset);
        return word;
    }

    static void patch(const char* file, size_t offset, uint32_t word) {
        std::string bytes = test::readFile(file);
        bytes.replace(offset, sizeof(word), reinterpret_cast<const char*>(&word), sizeof(word));
        test::writeFile(file, bytes);
    }

    uint32_t created_ = 0;

private:
    struct Handles {
        OZMDBHandle* database = nullptr;
        gc::Vector<OwnedTable> tables;
    };

    test::WorkingDir folder_;
    gc::Pinned<Handles> open_ = gc::makePinned<Handles>();
};

}  // namespace kelvor::db
