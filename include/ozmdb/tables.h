// Tables. The engine never looks inside a record: its order, its constraints and its side effects
// come from the callbacks with which the table is opened. Keys and buffers are whole records.
//
// Page locks never wait. A change to a page that a read-only enumerator or a walk stands on answers
// OZMERROR_OBJECT_IN_USE: collect first, then change. A damaged page gives OZMERROR_OBJECT_INVALID.
// A failure in the middle of a change that spans pages makes every later operation and checkpoint fail
// with OZMERROR_IO_ERROR, so that the next start goes back to the last checkpoint.
#pragma once

#include <cstdint>

#include "ozmdb/database.h"
#include "ozmdb/identifiers.h"
#include "ozmlib/enumerator.h"
#include "ozmlib/errors.h"
#include "ozmlib/guards.h"

struct OZMDBTable;

/// The table holds blocks, found by location, in place of records.
inline constexpr uint32_t OZMDB_TABLE_BLOCKS = 0x4;
inline constexpr uint32_t OZMDB_TABLE_SYSTEM = 0x1000;
/// Every record begins with an OZMDBID, which the engine writes and by which it can be found.
inline constexpr uint32_t OZMDB_TABLE_IDENTIFIED = 0x2000;

inline constexpr uint32_t OZMDB_MAX_RECORD_SIZE = 273;

struct OZMDBTableInfo {
    char16_t name[32];  ///< At most 26 characters for an identified table.
    uint32_t recordSize;
    uint32_t flags;
    uint32_t fieldCount;  ///< Neither read nor stored.
    uint32_t reserved;    ///< Neither read nor stored.
};
static_assert(sizeof(OZMDBTableInfo) == 80);

// ---- Callbacks

/// Negative when key sorts before item, 0 when they are equal, else positive. Either may be a record
/// as it is stored, with its long values not loaded. A partial-key compare must order like a leading
/// part of the table's key compare.
using OZMDBCOMPAREFUNC = int (*)(const void* key, const void* item);

/// What a constraint check answers. All but OZMDB_FIELD_SUCCESS become the operation's result.
enum OZMDBFieldError : uint32_t {
    OZMDB_FIELD_SUCCESS = 0x02000000,
    OZMDB_FIELD_FAILURE,
    OZMDB_FIELD_OUT_OF_RANGE,
    OZMDB_FIELD_REQUIRED,
    OZMDB_FIELD_NULL,
    OZMDB_FIELD_INVALID_RELATIONSHIP,
    OZMDB_FIELD_INVALID_FORMAT,
    OZMDB_FIELD_TOO_SHORT,
    OZMDB_FIELD_TOO_LONG,
    OZMDB_FIELD_INVALID_VALUE,
};

/// The static name of a field error, or "Unknown".
OZM_API const char16_t* ozmdbGetErrorString(uint32_t code);

enum class OZMDBConstraintMode : uint32_t { InsertOrUpdate, UpdateCurrent };

using OZMDBCONSTRAINTFUNC = uint32_t (*)(OZMDBConstraintMode mode, const void* record, uint32_t* field);

/// Told when a record of an identified table moves to another page, or is deleted (`to` is then
/// OZMDB_NO_LOCATION). The context is the OZMDBTable.
using OZMDBINDEXUPDATEFUNC = OZMERROR (*)(const OZMDBIndexRecord* from, const OZMDBIndexRecord* to,
                                          void* context);

/// A failure of a "before" trigger cancels the operation and is its result. An "after" trigger gets
/// the result of the change itself, and its own answer is ignored.
enum class OZMDBTrigger : uint32_t {
    BeforeInsert,
    AfterInsert,
    BeforeDelete,  ///< With the caller's key, or for a delete by identifier the record in its page.
    AfterDelete,   ///< With the caller's key, or for a delete by identifier NULL.
    BeforeUpdate,
    AfterUpdate,
    AfterRead,  ///< With the caller's copy, which is not filled when the result is a failure.
};

using OZMDBTRIGGERFUNC = OZMERROR (*)(OZMDBTrigger operation, OZMERROR result, void* record);

/// An empty slot is skipped, but a table of records needs its compare.
struct OZMDBTableCallbacks {
    OZMDBCOMPAREFUNC compare;
    OZMDBCONSTRAINTFUNC checkConstraints;
    OZMDBINDEXUPDATEFUNC updateIndex;  ///< Empty stands for ozmdbDefaultIndexUpdate.
    OZMDBTRIGGERFUNC trigger;
    void* unused[4];
};
static_assert(sizeof(OZMDBTableCallbacks) == 8 * sizeof(void*));

/// Points the index entry of to->id at its new place.
OZM_API OZMERROR ozmdbDefaultIndexUpdate(const OZMDBIndexRecord* from, const OZMDBIndexRecord* to,
                                         void* table);

// ---- Tables

/// An identified table is refused with OZMERROR_OBJECT_IN_USE while an enumerator of the tables is open.
OZM_API OZMERROR ozmdbTableCreate(OZMDBHandle* database, const OZMDBTableInfo* info);
OZM_API OZMERROR ozmdbTableExists(const char16_t* name, uint32_t* exists);
/// Copies the callbacks.
OZM_API OZMERROR ozmdbTableOpen(OZMDBHandle* database, const char16_t* name,
                                const OZMDBTableCallbacks* callbacks, OZMDBTable** table);
/// Its enumerators must have been freed.
OZM_API OZMERROR ozmdbTableClose(OZMDBTable* table);
/// The record size with which the table was created. It comes from the file: compare it with the size
/// of the buffers before the first read.
OZM_API OZMERROR ozmdbTableGetRecordSize(OZMDBTable* table, uint32_t* recordSize);
/// An OZMDBTableInfo for each table, by name. It locks the catalogue against some new tables.
OZM_API OZMERROR ozmdbTableEnumerate(OZMDBHandle* database, OZMENUMERATOR** enumerator);

// ---- Records. The sizes are not looked at, and an `id` may be NULL. What is not there is
// OZMERROR_NOT_FOUND.

/// Writes the new identifier into the record too. OZMERROR_ALREADY_EXISTS for a key that is stored.
OZM_API OZMERROR ozmdbTableInsertRecord(OZMDBTable* table, void* record, uint32_t size, OZMDBID* id);
/// Overwrites the record that has the same key. An identified one keeps its identifier.
OZM_API OZMERROR ozmdbTableUpdateRecord(OZMDBTable* table, void* record);
OZM_API OZMERROR ozmdbTableDeleteRecord(OZMDBTable* table, void* key, uint32_t size, OZMDBID* id);
OZM_API OZMERROR ozmdbTableDeleteRecordByID(OZMDBTable* table, const OZMDBID* id);
/// Fires no trigger, and succeeds also when nothing matches.
OZM_API OZMERROR ozmdbTableDeletePartialPK(OZMDBTable* table, const void* key, OZMDBCOMPAREFUNC compare);

OZM_API OZMERROR ozmdbTableQueryID(OZMDBTable* table, const OZMDBID* id, void* record, uint32_t size);
/// key and record may be the same buffer.
OZM_API OZMERROR ozmdbTableQueryPK(OZMDBTable* table, const void* key, void* record, uint32_t size);

/// The matching records in key order; it moves only forward. The key's bytes are copied, but a long
/// text in it must outlive the enumerator. The enumerator locks the page on which it stands, against
/// changes when it is read-only, and at most 20 pages can be locked at a time.
OZM_API OZMERROR ozmdbTableQueryPartialPK(OZMDBTable* table, uint32_t readOnly, const void* key,
                                          OZMDBCOMPAREFUNC compare, OZMENUMERATOR** enumerator);
/// Overwrites the record of the same key on the enumerator's page. Fires BeforeDelete and
/// BeforeInsert, then on success AfterInsert and AfterDelete.
OZM_API OZMERROR ozmdbTableUpdateCurrentRecord(OZMDBTable* table, OZMENUMERATOR* enumerator, void* record);

using OZMDBWALKFUNC = OZMERROR (*)(void* context, const void* record);

/// Visits every record in key order, as it lies in its page: no trigger fires. A failure of visit ends
/// the walk and is its result. OZMERROR_NOT_FOUND for an empty table.
OZM_API OZMERROR ozmdbTableEnumWithCallback(OZMDBTable* table, void* context, OZMDBWALKFUNC visit);

// ---- Block tables. Of a location they use page and slot.

/// One block of a long value.
struct OZMDBBinaryRecord {
    void* data;
    uint32_t totalLength;  ///< Of the whole value.
    uint32_t blockLength;
    uint32_t nextPage;
    uint16_t nextSlot;
};

OZM_API OZMERROR ozmdbBinaryTableInsertRecord(OZMDBTable* table, OZMDBBinaryRecord* block,
                                              OZMDBIndexRecord* location);
OZM_API OZMERROR ozmdbBinaryTableDeleteRecord(OZMDBTable* table, const OZMDBIndexRecord* location);
OZM_API OZMERROR ozmdbBinaryTableUpdateRecord(OZMDBTable* table, const OZMDBIndexRecord* location,
                                              const OZMDBBinaryRecord* block);
/// Copies the bytes to block->data, which has room for a whole block.
OZM_API OZMERROR ozmdbBinaryTableGetRecord(OZMDBTable* table, const OZMDBIndexRecord* location,
                                           OZMDBBinaryRecord* block);

// ---- Not offered

/// OZMERROR_NOT_IMPLEMENTED.
OZM_API OZMERROR ozmdbTableDrop();
OZM_API OZMERROR ozmdbTableDeleteCurrentRecord();
/// OZMERROR_FAILURE.
OZM_API OZMERROR ozmdbTableQuery();
/// Succeeds and tells nothing.
OZM_API OZMERROR ozmdbTableGetInfo();

namespace kelvor::db {
using OwnedTable = Owned<OZMDBTable, ozmdbTableClose>;
}
