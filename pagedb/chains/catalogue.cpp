#include "chains/catalogue.h"

#include <algorithm>
#include <iterator>

#include "chains/chain.h"
#include "chains/page_tree.h"
#include "ozmlib/text.h"

namespace kelvor::db {
namespace {

constexpr const char16_t* kCatalogueName = u"ROOT";
constexpr uint32_t kCatalogueFlags = OZMDB_TABLE_SYSTEM | OZMDB_TABLE_IDENTIFIED;
constexpr size_t kMaxNameLength = std::size(OZMDBRootRecord{}.name) - 1;

const OZMDBRootRecord& asRecord(const void* item) {
    return *static_cast<const OZMDBRootRecord*>(item);
}

/// Loads the page on which a record lies, without a lock.
OZMERROR findRecord(const OZMDBRootRecord& key, ChainPage& page, uint16_t& slot) {
    if (key.type == OZMDB_CHAIN_ROOT) {
        static const ChainState kCatalogueShape = {{.itemSize = sizeof(OZMDBRootRecord)}};
        if (storage.pages->startPage() == OZMDB_NO_PAGE) return OZMERROR_NOT_FOUND;
        OZM_TRY(page.load(kCatalogueShape, storage.pages->startPage()));
    } else {
        if (!storage.catalogue) return OZMERROR_NOT_INITIALIZED;
        OZM_TRY(dbchainFindSearchPage(*storage.catalogue, &key, page));
    }
    slot = page.items().find(&key, ozmdbRootCompare);
    return slot == OZMDB_NO_SLOT ? OZMERROR_NOT_FOUND : OZMERROR_SUCCESS;
}

OZMERROR storeRecord(ChainState& chain, const OZMDBRootRecord& record) {
    ChainPage page;
    uint16_t slot = OZMDB_NO_SLOT;
    const OZMERROR found = findRecord(chain.record, page, slot);
    OZM_TRY(found == OZMERROR_NOT_FOUND ? OZMERROR_OBJECT_INVALID : found);
    OZM_TRY(page.lock(OZMPAGELOCK_WRITE));
    page.items().overwrite(slot, &record);
    page.markDirty();
    chain.record = record;
    return OZMERROR_SUCCESS;
}

/// Runs the body of an export on the state of the chain that it names.
template <typename Body>
OZMERROR withChain(int32_t type, const char16_t* name, Body&& body) {
    ChainState* chain = nullptr;
    OZM_TRY(findChain(type, name, chain));
    return guarded([&] { return body(*chain); });
}

}  // namespace

bool isPlausible(const OZMDBRootRecord& record) {
    const auto hasShape = [&](uint32_t itemSize, uint32_t flags) {
        return record.itemSize == itemSize && record.flags == flags;
    };
    if (record.type == OZMDB_CHAIN_ROOT) return hasShape(sizeof(OZMDBRootRecord), kCatalogueFlags);
    if (record.type == OZMDB_CHAIN_INDEX) return hasShape(sizeof(OZMDBIndexRecord), OZMDB_TABLE_SYSTEM);
    return isValidItemSize(record.itemSize, record.flags);
}

OZMDBRootRecord catalogueKey(int32_t type, const char16_t* name) {
    OZMDBRootRecord key = {.id = OZMDB_NO_ID, .type = type};
    viewOf(type == OZMDB_CHAIN_ROOT ? kCatalogueName : name).copy(key.name, kMaxNameLength);
    return key;
}

bool holdsCatalogueRecord(PageImage& page) {
    const ItemTree items(areaOf(page));
    if (!items.isConsistent(kAreaBytes) || items.itemSize() != sizeof(OZMDBRootRecord)) return false;
    const OZMDBRootRecord key = catalogueKey(OZMDB_CHAIN_ROOT, nullptr);
    const uint16_t slot = items.find(&key, ozmdbRootCompare);
    return slot != OZMDB_NO_SLOT && isPlausible(asRecord(items.item(slot)));
}

OZMDBRootRecord catalogueRecordOn(PageImage& page) {
    const ItemTree items(areaOf(page));
    const OZMDBRootRecord key = catalogueKey(OZMDB_CHAIN_ROOT, nullptr);
    return asRecord(items.item(items.find(&key, ozmdbRootCompare)));
}

OZMERROR createCatalogue(ChainState& catalogue) {
    if (storage.pages->startPage() != OZMDB_NO_PAGE) return OZMERROR_ALREADY_EXISTS;
    OZMDBRootRecord& record = catalogue.record;
    record.itemSize = sizeof(record);
    record.flags = kCatalogueFlags;

    ChainPage first;
    OZM_TRY(first.create(catalogue));
    record.searchPage = record.sequencePage = first.number();
    OZMDBIndexRecord location = {OZMDB_NO_ID, first.number()};
    OZM_TRY(first.items().append(&record, location.slot));
    return ozmdbRootIndexUpdate(&OZMDB_NO_LOCATION, &location, nullptr);
}

OZMERROR findChain(int32_t type, const char16_t* name, ChainState*& chain) {
    if (!storage.pages) return OZMERROR_NOT_INITIALIZED;
    return guarded([&] {
        const OZMDBRootRecord key = catalogueKey(type, name);
        auto known = storage.chains.find({type, key.name});
        if (known == storage.chains.end()) {
            ChainPage page;
            uint16_t slot = OZMDB_NO_SLOT;
            OZM_TRY(findRecord(key, page, slot));
            const OZMDBRootRecord& record = asRecord(page.items().item(slot));
            if (!isPlausible(record)) return OZMERROR_OBJECT_INVALID;
            if (type == OZMDB_CHAIN_ROOT) storage.ownRecordLocation = {OZMDB_NO_ID, page.number(), slot};
            known = storage.chains.try_emplace({type, key.name}, ChainState{record}).first;
        }
        chain = &known->second;
        return OZMERROR_SUCCESS;
    });
}

OZMERROR checkRecordIsUnlocked(const ChainState& chain) {
    ChainPage page;
    uint16_t slot = OZMDB_NO_SLOT;
    OZM_TRY(findRecord(chain.record, page, slot));
    return page.lock(OZMPAGELOCK_WRITE);
}

OZMERROR checkCatalogueIsUnlocked() {
    // The record's page, a page that a split adds, and the page of the catalogue's own record.
    constexpr size_t kLocksOfAnInsertion = 3;
    if (!storage.catalogue) return OZMERROR_NOT_INITIALIZED;
    OZMPAGETRACKER& tracker = storage.pages->tracker();
    if (tracker.freeEntries() < kLocksOfAnInsertion) return OZMERROR_OBJECT_FULL;

    ChainState& catalogue = storage.catalogue->state;
    if (!catalogue.directory.isBuilt()) OZM_TRY(buildDirectory(catalogue));
    // An insertion takes write locks, which only a read lock refuses.
    const bool isHeld = std::ranges::any_of(tracker.entries(), [&](const OZMPAGETRACKER::Entry& entry) {
        return entry.type == OZMPAGELOCK_READ && entry.count > 0 && catalogue.directory.contains(entry.page);
    });
    return isHeld ? OZMERROR_OBJECT_IN_USE : OZMERROR_SUCCESS;
}

OZMERROR replaceNamedPage(ChainState& chain, uint32_t oldPage, uint32_t newPage) {
    OZMDBRootRecord record = chain.record;
    if (record.searchPage != oldPage && record.sequencePage != oldPage) return OZMERROR_SUCCESS;
    if (record.searchPage == oldPage) record.searchPage = newPage;
    if (record.sequencePage == oldPage) record.sequencePage = newPage;
    return storeRecord(chain, record);
}

OZMERROR takeNextId(ChainState& chain, OZMDBID& id) {
    OZMDBRootRecord record = chain.record;
    ozmdbIDCopy(&id, &record.nextId);
    ozmdbIDIncrement(&record.nextId);
    return storeRecord(chain, record);
}

}  // namespace kelvor::db

using namespace kelvor::db;

// ---- Callbacks

int ozmdbRootTypeCompare(const void* a, const void* b) {
    const int32_t first = asRecord(a).type;
    const int32_t second = asRecord(b).type;
    return first < second ? -1 : (first > second ? 1 : 0);
}

int ozmdbRootCompare(const void* a, const void* b) {
    if (const int byType = ozmdbRootTypeCompare(a, b)) return byType;
    const char16_t* first = asRecord(a).name;
    const char16_t* second = asRecord(b).name;
    for (size_t i = 0; i < kMaxNameLength; ++i) {
        if (first[i] != second[i]) return first[i] < second[i] ? -1 : 1;
        if (first[i] == 0) break;
    }
    return 0;
}

OZMERROR ozmdbRootIndexUpdate(const OZMDBIndexRecord* from, const OZMDBIndexRecord* to, void*) {
    // The catalogue's own record sorts first, so it is the first to leave its page in a split.
    uint32_t sameId = 0;
    ozmdbIDIsEqual(&from->id, &storage.ownRecordLocation.id, &sameId);
    if (!sameId || from->page != storage.ownRecordLocation.page) return OZMERROR_SUCCESS;
    OZM_TRY(storage.pages->setStartPage(to->page));
    storage.ownRecordLocation = *to;
    return OZMERROR_SUCCESS;
}

// ---- The catalogue as a chain

OZMERROR ozmdbCreateRoot() {
    return ozmdbCreateChain(OZMDB_CHAIN_ROOT, kCatalogueName, sizeof(OZMDBRootRecord), kCatalogueFlags);
}

OZMERROR ozmdbOpenRoot() {
    const OZMDBTableCallbacks callbacks = {.compare = ozmdbRootCompare, .updateIndex = ozmdbRootIndexUpdate};
    return ozmdbOpenChain(OZMDB_CHAIN_ROOT, kCatalogueName, &callbacks, nullptr, &storage.catalogue);
}

OZMERROR ozmdbCloseRoot() {
    return ozmdbCloseChain(std::exchange(storage.catalogue, nullptr));
}

OZMERROR ozmdbRootExists(uint32_t* exists) {
    OZMDBRootRecord record;
    *exists = ozmdbGetRootEntry(&record) == OZMERROR_SUCCESS;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbGetRootChain(OZMDBChain** catalogue) {
    if (!storage.catalogue) return OZMERROR_NOT_INITIALIZED;
    *catalogue = storage.catalogue;
    return OZMERROR_SUCCESS;
}

// ---- Its records

OZMERROR ozmdbGetRootEntry(OZMDBRootRecord* record) {
    return ozmdbGetRootObject(OZMDB_CHAIN_ROOT, kCatalogueName, record);
}

OZMERROR ozmdbUpdatePhysicalRootElement(const OZMDBRootRecord* record) {
    return record->type == OZMDB_CHAIN_ROOT ? ozmdbUpdateRootObject(record) : OZMERROR_NOT_FOUND;
}

OZMERROR ozmdbUpdateRootElement(uint32_t oldPage, uint32_t newPage) {
    return withChain(OZMDB_CHAIN_ROOT, kCatalogueName,
                     [&](ChainState& catalogue) { return replaceNamedPage(catalogue, oldPage, newPage); });
}

OZMERROR ozmdbGetRootObject(int32_t type, const char16_t* name, OZMDBRootRecord* record) {
    ChainState* chain = nullptr;
    OZM_TRY(findChain(type, name, chain));
    *record = chain->record;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbInsertRootObject(OZMDBRootRecord* record) {
    if (!storage.catalogue) return OZMERROR_NOT_INITIALIZED;
    return ozmdbInsertChainRecord(storage.catalogue, record, nullptr);
}

OZMERROR ozmdbUpdateRootObject(const OZMDBRootRecord* record) {
    if (!isPlausible(*record)) return OZMERROR_INVALID_PARAMETER;
    return withChain(record->type, record->name,
                     [&](ChainState& chain) { return storeRecord(chain, *record); });
}

OZMERROR ozmdbGetSearchPage(int32_t type, const char16_t* name, uint32_t* page) {
    OZMDBRootRecord record;
    OZM_TRY(ozmdbGetRootObject(type, name, &record));
    *page = record.searchPage;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbGetSequencePage(int32_t type, const char16_t* name, uint32_t* page) {
    OZMDBRootRecord record;
    OZM_TRY(ozmdbGetRootObject(type, name, &record));
    *page = record.sequencePage;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbGetNextObjectID(int32_t type, const char16_t* name, OZMDBID* id) {
    return withChain(type, name, [&](ChainState& chain) { return takeNextId(chain, *id); });
}
