/*
 * Creates a table unless it exists, and opens it only for rows of the expected size.
 */
#include "store/table.h"

namespace kelvor::repo {

OZMERROR AnyTable::create(OZMDBHandle* database) const {
    uint32_t exists = 0;
    OZM_TRY(ozmdbTableExists(info_.name, &exists));
    if (exists) return OZMERROR_SUCCESS;
    // A table that appeared since the check above counts as created.
    return ignoringDuplicate(ozmdbTableCreate(database, &info_));
}

OZMERROR AnyTable::open(OZMDBHandle* database) {
    OZM_TRY(ozmdbTableOpen(database, info_.name, &callbacks_, out(table_)));
    uint32_t recordSize = 0;
    OZM_TRY(ozmdbTableGetRecordSize(table(), &recordSize));
    // Rows are copied as raw structs of sizeof(Row) bytes, so another record size means another
    // layout.
    return recordSize == info_.recordSize ? OZMERROR_SUCCESS : OZMERROR_INVALID_FORMAT;
}

}  // namespace kelvor::repo
