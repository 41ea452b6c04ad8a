// The layer beneath the tables. A chain is a named set of items over a binary tree of pages; every
// table, every identifier index and the catalogue of the chains is one. Results, locks and triggers
// are those that ozmdb/tables.h describes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ozmdb/identifiers.h"
#include "ozmdb/tables.h"

struct OZMDBChain;
struct OZMDBIndex;

/// A chain is known by its type and the first 31 characters of its name.
inline constexpr int32_t OZMDB_CHAIN_ROOT = 1;
inline constexpr int32_t OZMDB_CHAIN_TABLE = 3;
inline constexpr int32_t OZMDB_CHAIN_INDEX = 6;

/// What the catalogue holds for each chain, itself included.
struct OZMDBRootRecord {
    OZMDBID id;
    char16_t name[32];
    int32_t type;
    uint32_t searchPage;    ///< The root of the page tree.
    uint32_t sequencePage;  ///< Where the page list of a block chain starts.
    uint32_t reserved;
    OZMDBID nextId;
    uint32_t itemSize;
    uint32_t flags;  ///< OZMDB_TABLE_...
};
static_assert(sizeof(OZMDBRootRecord) == 120 && offsetof(OZMDBRootRecord, type) == 80 &&
              offsetof(OZMDBRootRecord, nextId) == 96);

// ---- Storage: ozmdbInitialize and ozmdbDeinitialize without the handle and the system tables

OZM_API OZMERROR ozmdbInitializeStorage(const char16_t* fileName, uint32_t cacheBytes, uint32_t* created);
OZM_API OZMERROR ozmdbDeinitializeStorage();
OZM_API void ozmdbTracePageManager();

// ---- Chains

OZM_API OZMERROR ozmdbCreateChain(int32_t type, const char16_t* name, uint32_t itemSize, uint32_t flags);
/// The context goes to the index update. Close every chain before the storage.
OZM_API OZMERROR ozmdbOpenChain(int32_t type, const char16_t* name, const OZMDBTableCallbacks* callbacks,
                                void* context, OZMDBChain** chain);
OZM_API OZMERROR ozmdbCloseChain(OZMDBChain* chain);
OZM_API OZMERROR ozmdbGetChainFlags(OZMDBChain* chain, uint32_t* flags);

// A call for items on a chain of blocks, or the reverse, gives OZMERROR_INAPPROPRIATE_CALL.

/// These two fill the location, which may be NULL, for an identified chain.
OZM_API OZMERROR ozmdbInsertChainRecord(OZMDBChain* chain, void* record, OZMDBIndexRecord* location);
OZM_API OZMERROR ozmdbDeleteChainRecord(OZMDBChain* chain, void* key, OZMDBIndexRecord* location);
OZM_API OZMERROR ozmdbUpdateChainRecord(OZMDBChain* chain, void* record);
OZM_API OZMERROR ozmdbQueryChainPrimaryKey(OZMDBChain* chain, const void* key, void* record);
/// Only tells whether the key lies between the ends of a page.
OZM_API OZMERROR ozmdbQueryChainRecords(OZMDBChain* chain, const void* key);

/// These two answer OZMERROR_NOT_FOUND when the slot is free or has another identifier.
OZM_API OZMERROR ozmdbDeleteChainRecordByID(OZMDBChain* chain, const OZMDBIndexRecord* location);
OZM_API OZMERROR ozmdbQueryChainID(OZMDBChain* chain, const OZMDBIndexRecord* location, void* record);

OZM_API OZMERROR ozmdbQueryChainPartialKey(OZMDBChain* chain, uint32_t readOnly, const void* key,
                                           OZMDBCOMPAREFUNC compare, OZMENUMERATOR** enumerator);
OZM_API OZMERROR ozmdbUpdateCurrentChainRecord(OZMDBChain* chain, OZMENUMERATOR* enumerator, void* record);
OZM_API OZMERROR ozmdbDeleteChainPartialKey(OZMDBChain* chain, const void* key, OZMDBCOMPAREFUNC compare);
OZM_API OZMERROR ozmdbEnumChainWithCallback(OZMDBChain* chain, void* context, OZMDBWALKFUNC visit);

OZM_API OZMERROR ozmdbInsertBinaryChainRecord(OZMDBChain* chain, OZMDBBinaryRecord* block,
                                              OZMDBIndexRecord* location);
OZM_API OZMERROR ozmdbDeleteBinaryChainRecord(OZMDBChain* chain, const OZMDBIndexRecord* location);
OZM_API OZMERROR ozmdbUpdateBinaryChainRecord(OZMDBChain* chain, const OZMDBIndexRecord* location,
                                              const OZMDBBinaryRecord* block);
OZM_API OZMERROR ozmdbGetBinaryChainRecord(OZMDBChain* chain, const OZMDBIndexRecord* location,
                                           OZMDBBinaryRecord* block);

// ---- The catalogue: the chain "ROOT"

OZM_API OZMERROR ozmdbCreateRoot();
OZM_API OZMERROR ozmdbOpenRoot();
OZM_API OZMERROR ozmdbCloseRoot();
OZM_API OZMERROR ozmdbRootExists(uint32_t* exists);
OZM_API OZMERROR ozmdbGetRootChain(OZMDBChain** catalogue);

/// The catalogue's own record.
OZM_API OZMERROR ozmdbGetRootEntry(OZMDBRootRecord* record);
OZM_API OZMERROR ozmdbUpdatePhysicalRootElement(const OZMDBRootRecord* record);
/// Replaces a page in its searchPage and sequencePage.
OZM_API OZMERROR ozmdbUpdateRootElement(uint32_t oldPage, uint32_t newPage);

OZM_API OZMERROR ozmdbGetRootObject(int32_t type, const char16_t* name, OZMDBRootRecord* record);
OZM_API OZMERROR ozmdbInsertRootObject(OZMDBRootRecord* record);
OZM_API OZMERROR ozmdbUpdateRootObject(const OZMDBRootRecord* record);
OZM_API OZMERROR ozmdbGetSearchPage(int32_t type, const char16_t* name, uint32_t* page);
OZM_API OZMERROR ozmdbGetSequencePage(int32_t type, const char16_t* name, uint32_t* page);
OZM_API OZMERROR ozmdbGetNextObjectID(int32_t type, const char16_t* name, OZMDBID* id);

/// Its callbacks: the order by type and then name, the order by type alone, and the index update that
/// keeps the file's start page on its own record.
OZM_API int ozmdbRootCompare(const void* a, const void* b);
OZM_API int ozmdbRootTypeCompare(const void* a, const void* b);
OZM_API OZMERROR ozmdbRootIndexUpdate(const OZMDBIndexRecord* from, const OZMDBIndexRecord* to,
                                      void* context);

// ---- Identifier indexes: chains of OZMDBIndexRecord in the order of their counters

OZM_API OZMERROR ozmdbindexCreate(OZMDBHandle* database, const char16_t* name);
OZM_API OZMERROR ozmdbIndexOpen(OZMDBHandle* database, const char16_t* name, OZMDBIndex** index);
OZM_API OZMERROR ozmdbIndexClose(OZMDBIndex* index);
OZM_API OZMERROR ozmdbIndexInsertRecord(OZMDBIndex* index, const OZMDBIndexRecord* entry);
OZM_API OZMERROR ozmdbIndexUpdateRecord(OZMDBIndex* index, const OZMDBIndexRecord* entry);
OZM_API OZMERROR ozmdbIndexDeleteRecord(OZMDBIndex* index, const OZMDBIndexRecord* entry);
OZM_API OZMERROR ozmdbIndexGetRecord(OZMDBIndex* index, const OZMDBID* id, OZMDBIndexRecord* entry);
OZM_API int ozmdbIndexCompare(const void* a, const void* b);
