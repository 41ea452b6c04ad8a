#include "values/block_store.h"

#include <algorithm>
#include <cstring>

#include "chains/storage.h"
#include "ozmlib/text.h"

namespace kelvor::db {

OZMDBTableInfo BlockStore::info() const {
    OZMDBTableInfo info = {
        .recordSize = blockSize_, .flags = OZMDB_TABLE_SYSTEM | OZMDB_TABLE_BLOCKS, .fieldCount = 1};
    copyTerminated(viewOf(name_), info.name);
    return info;
}

OZMERROR BlockStore::open(OZMDBHandle* database) {
    if (table_) return OZMERROR_ALREADY_INITIALIZED;
    uint32_t exists = 0;
    OZM_TRY(ozmdbTableExists(name_, &exists));
    if (!exists) {
        const OZMDBTableInfo created = info();
        OZM_TRY(ozmdbTableCreate(database, &created));
    }

    OwnedTable table;
    OZM_TRY(ozmdbTableOpen(database, name_, nullptr, out(table)));
    uint32_t storedBlockSize = 0;
    OZM_TRY(ozmdbTableGetRecordSize(table.get(), &storedBlockSize));
    if (storedBlockSize != blockSize_) return OZMERROR_OBJECT_INVALID;
    table_ = table.release();
    return OZMERROR_SUCCESS;
}

OZMERROR BlockStore::close() {
    return table_ ? ozmdbTableClose(std::exchange(table_, nullptr)) : OZMERROR_NOT_INITIALIZED;
}

OZMERROR BlockStore::store(std::span<const char> value, OZMDBIndexRecord& head) const {
    if (!table_) return OZMERROR_NOT_INITIALIZED;
    // From the back, so that each block can name its follower.
    OZMDBIndexRecord follower = OZMDB_NO_LOCATION;
    uint32_t stored = 0;
    for (size_t end = value.size(); end > 0;) {
        const size_t start = (end - 1) / blockSize_ * blockSize_;
        OZMDBBinaryRecord block = {const_cast<char*>(&value[start]), static_cast<uint32_t>(value.size()),
                                   static_cast<uint32_t>(end - start), follower.page, follower.slot};
        OZMDBIndexRecord location = OZMDB_NO_LOCATION;
        const OZMERROR inserted = ozmdbBinaryTableInsertRecord(table_, &block, &location);
        if (inserted != OZMERROR_SUCCESS) {
            discard(follower, stored);
            return inserted;
        }
        follower = location;
        ++stored;
        end = start;
    }
    head.page = follower.page;
    head.slot = follower.slot;
    return OZMERROR_SUCCESS;
}

/// The back of a value without its front is a list that does not add up to its length, which the
/// start refuses as damage. So it goes, or else the file is given up.
void BlockStore::discard(OZMDBIndexRecord location, uint32_t count) const {
    for (; count > 0; --count) {
        char bytes[kMaxBlockSize];
        OZMDBBinaryRecord block = {bytes};
        if (ozmdbBinaryTableGetRecord(table_, &location, &block) != OZMERROR_SUCCESS ||
            ozmdbBinaryTableDeleteRecord(table_, &location) != OZMERROR_SUCCESS) {
            storage.pages->markDamaged();
            return;
        }
        location.page = block.nextPage;
        location.slot = block.nextSlot;
    }
}

OZMERROR BlockStore::checkSize(uint64_t size) const {
    if (!table_) return OZMERROR_NOT_INITIALIZED;
    return size <= uint64_t{storage.pages->pageCount()} * kPageSize ? OZMERROR_SUCCESS
                                                                    : OZMERROR_OBJECT_INVALID;
}

/// Every block brings the end nearer, so a ring of links cannot keep this going.
template <typename Visit>
OZMERROR BlockStore::forEachBlock(const OZMDBIndexRecord& head, uint64_t size, Visit&& visit) const {
    OZM_TRY(checkSize(size));
    OZMDBIndexRecord location = head;
    for (uint64_t offset = 0; offset < size;) {
        char bytes[kMaxBlockSize];
        OZMDBBinaryRecord block = {bytes};
        const OZMERROR read = ozmdbBinaryTableGetRecord(table_, &location, &block);
        OZM_TRY(read == OZMERROR_NOT_IN_RANGE ? OZMERROR_OBJECT_INVALID : read);

        const uint64_t left = size - offset;
        const bool endsInTime = (block.blockLength == left) == (block.nextPage == OZMDB_NO_PAGE);
        if (block.totalLength != size || block.blockLength == 0 || block.blockLength > left || !endsInTime)
            return OZMERROR_OBJECT_INVALID;

        OZM_TRY(visit(location, block, offset));
        offset += block.blockLength;
        location.page = block.nextPage;
        location.slot = block.nextSlot;
    }
    return OZMERROR_SUCCESS;
}

OZMERROR BlockStore::load(const OZMDBIndexRecord& head, std::span<char> value) const {
    return forEachBlock(head, value.size(),
                        [&](const auto&, const OZMDBBinaryRecord& block, uint64_t offset) {
                            std::memcpy(&value[offset], block.data, block.blockLength);
                            return OZMERROR_SUCCESS;
                        });
}

OZMERROR BlockStore::erase(const OZMDBIndexRecord& head, uint64_t size) const {
    bool hasErased = false;
    const OZMERROR result =
        forEachBlock(head, size, [&](const OZMDBIndexRecord& location, const auto&, uint64_t) {
            OZM_TRY(ozmdbBinaryTableDeleteRecord(table_, &location));
            hasErased = true;
            return OZMERROR_SUCCESS;
        });
    // What is left of the list no longer adds up to its length.
    if (result != OZMERROR_SUCCESS && hasErased) storage.pages->markDamaged();
    return result;
}

}  // namespace kelvor::db
