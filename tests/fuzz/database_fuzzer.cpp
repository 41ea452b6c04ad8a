// Damages a sound database file and then uses it in every way. The input is a list of edits: a
// 24-bit offset and the byte to put there. One byte left over cuts the file short.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ozmdb.h"
#include "support/files.h"

namespace kelvor::test {
namespace {

constexpr uint32_t kRecords = 48;

struct Record {
    OZMDBID id;
    OZMDBVarStringField<32> name;
    OZMDBVariantField<32> value;

    explicit Record(uint32_t number = 0) : id{}, name{}, value{} {
        std::u16string text(number % 5 == 0 ? 140 : 3, u'n');
        text[0] = static_cast<char16_t>(u'a' + number % 4);
        text[1] = static_cast<char16_t>(u'!' + number * 7 % 31);
        ozmdbVarStringCreate(name.kRoom, &name.string, text.c_str());
        ozmdbVariantInitialize(value.kRoom, &value.variant);
        ozmdbVariantSetString(&value.variant, OZMDB_VARIANT_UTF8_STRING, text.c_str());
    }
    Record(const Record&) = delete;
    ~Record() {
        if (name.fits()) ozmdbVarStringDelete(&name.string);
        if (value.fits()) ozmdbVariantDeinitialize(&value.variant);
    }
};

int compareNames(const void* a, const void* b) {
    int order = 0;
    ozmdbVarStringICompare(&static_cast<const Record*>(a)->name.string,
                           &static_cast<const Record*>(b)->name.string, &order);
    return order;
}

int compareInitials(const void* a, const void* b) {
    const auto initial = [](const void* record) {
        char16_t text[256] = {};
        ozmdbVarStringCopy(&static_cast<const Record*>(record)->name.string, text, std::size(text));
        return text[0];
    };
    return initial(a) - initial(b);
}

OZMERROR keepLongValues(OZMDBTrigger operation, OZMERROR result, void* item) {
    auto* record = static_cast<Record*>(item);
    if (result != OZMERROR_SUCCESS || !record || !record->name.fits() || !record->value.fits())
        return OZMERROR_FAILURE;
    if (operation == OZMDBTrigger::BeforeInsert || operation == OZMDBTrigger::BeforeUpdate) {
        ozmdbVarStringInsertRecord(&record->name.string);
        ozmdbVariantInsertRecord(&record->value.variant);
    } else if (operation == OZMDBTrigger::BeforeDelete) {
        ozmdbVariantDeleteRecord(&record->value.variant);
    } else if (operation == OZMDBTrigger::AfterRead) {
        char16_t text[512];
        uint32_t size = sizeof(text);
        ozmdbVarStringGetRecord(&record->name.string);
        ozmdbVariantGetRecord(&record->value.variant);
        ozmdbVariantGetData(&record->value.variant, text, &size);
    }
    return OZMERROR_SUCCESS;
}

void insertRecords(OZMDBTable* table, uint32_t first, uint32_t end) {
    for (uint32_t number = first; number < end; ++number) {
        Record record(number);
        ozmdbTableInsertRecord(table, &record, sizeof(record), nullptr);
    }
}

OZMERROR readInto(OZMENUMERATOR* records) {
    Record record;
    ozmdbVarStringDelete(&record.name.string);
    ozmdbVariantDeinitialize(&record.value.variant);
    return ozmEnumeratorGetItem(records, &record, sizeof(record));
}

void exercise(OZMDBTable* table) {
    ozmdbTableEnumWithCallback(table, nullptr, [](void*, const void*) { return OZMERROR_SUCCESS; });
    for (uint32_t initial = 0; initial < 4; ++initial) {
        const Record key(initial);
        OwnedEnumerator records;
        if (ozmdbTableQueryPartialPK(table, initial % 2, &key, compareInitials, out(records)) !=
            OZMERROR_SUCCESS)
            continue;
        forEachPosition(records.get(), [&] { return readInto(records.get()); });
    }

    insertRecords(table, kRecords, kRecords + 24);
    for (uint32_t number = 0; number < kRecords; ++number) {
        Record record(number);
        const OZMDBID id = {.counter = number};
        switch (number % 3) {
            case 0: ozmdbTableUpdateRecord(table, &record); break;
            case 1: ozmdbTableDeleteRecord(table, &record, sizeof(record), nullptr); break;
            default: ozmdbTableDeleteRecordByID(table, &id); break;
        }
    }
    for (uint32_t initial = 0; initial < 4; ++initial) {
        const Record key(initial);
        ozmdbTableDeletePartialPK(table, &key, compareInitials);
    }
}

void withTable(void (*use)(OZMDBTable*)) {
    Owned<OZMDBHandle, ozmdbDeinitialize> database;
    uint32_t created = 0;
    if (ozmdbInitialize(u"db", 0, out(database), &created) != OZMERROR_SUCCESS) return;
    const OZMDBTableInfo info = {u"T", sizeof(Record), OZMDB_TABLE_IDENTIFIED};
    ozmdbTableCreate(database.get(), &info);

    const OZMDBTableCallbacks callbacks = {.compare = compareNames, .trigger = keepLongValues};
    db::OwnedTable table;
    if (ozmdbTableOpen(database.get(), info.name, &callbacks, out(table)) != OZMERROR_SUCCESS) return;
    uint32_t recordSize = 0;
    ozmdbTableGetRecordSize(table.get(), &recordSize);
    if (recordSize == sizeof(Record)) use(table.get());
}

std::string makeSoundFile() {
    withTable([](OZMDBTable* table) { insertRecords(table, 0, kRecords); });
    return readFile("db");
}

}  // namespace
}  // namespace kelvor::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvor::test;
    const WorkingDir folder;
    static const std::string kSoundFile = makeSoundFile();
    static const bool kListingIsDropped = std::freopen("/dev/null", "w", stdout) != nullptr;

    std::string file = kSoundFile;
    for (; size >= 4; data += 4, size -= 4)
        file[(data[0] | data[1] << 8 | data[2] << 16) % file.size()] = static_cast<char>(data[3]);
    if (size == 1) file.resize(file.size() * data[0] / 256);
    writeFile("db", file);
    std::filesystem::remove("db.backup");

    uint32_t errors = 0;
    if (kListingIsDropped) ozmdbValidatePages(u"db", 0, &errors);
    withTable(exercise);
    return 0;
}
