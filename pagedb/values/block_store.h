// A system table in which long values are stored, each as a list of blocks.
#pragma once

#include <cstdint>
#include <span>

#include "ozmdb/tables.h"

namespace kelvor::db {

/// Must lie where the collector looks. A list that does not add up to the value's size gives
/// OZMERROR_OBJECT_INVALID.
class BlockStore {
public:
    static constexpr uint32_t kMaxBlockSize = 128;

    constexpr BlockStore(const char16_t* tableName, uint32_t blockSize)
        : name_(tableName), blockSize_(blockSize) {}

    /// Creates the table if it is missing.
    OZMERROR open(OZMDBHandle* database);
    /// The table as it is created.
    OZMDBTableInfo info() const;
    OZMERROR close();

    /// Sets the head's page and slot. On failure the blocks stored so far are freed; if that fails too,
    /// the file is given up.
    OZMERROR store(std::span<const char> value, OZMDBIndexRecord& head) const;
    /// For a size from the file, before that much memory is taken.
    OZMERROR checkSize(uint64_t size) const;
    OZMERROR load(const OZMDBIndexRecord& head, std::span<char> value) const;
    /// A failure after the first block has gone gives the file up.
    OZMERROR erase(const OZMDBIndexRecord& head, uint64_t size) const;

private:
    /// Frees that many blocks of a list from its first.
    void discard(OZMDBIndexRecord location, uint32_t count) const;

    template <typename Visit>
    OZMERROR forEachBlock(const OZMDBIndexRecord& head, uint64_t size, Visit&& visit) const;

    const char16_t* name_;
    uint32_t blockSize_;
    OZMDBTable* table_ = nullptr;
};

/// The stores of long texts and of long binary values, which every database has.
const BlockStore& textStore();
const BlockStore& valueStore();

}  // namespace kelvor::db
