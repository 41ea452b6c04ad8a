// Record identifiers and record locations.
//
// Records lie at 4 mod 8 in their pages, so every stored type has an alignment of at most 4. Read a
// counter by value: a reference to one may be misaligned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ozmlib/errors.h"

#pragma pack(push, 4)
/// Each table hands out the counters 0, 1, 2, ... with the tag 0xFFFF, and never one twice.
struct OZMDBID {
    uint16_t tag;
    uint16_t spare;    ///< Neither copied nor compared.
    uint32_t padding;  ///< Neither copied nor compared.
    uint64_t counter;
};
#pragma pack(pop)
static_assert(sizeof(OZMDBID) == 16 && alignof(OZMDBID) == 4 && offsetof(OZMDBID, counter) == 8);

/// Where a record, or the first block of a long value, lies.
struct OZMDBIndexRecord {
    OZMDBID id;
    uint32_t page;
    uint16_t slot;
    uint16_t padding;
};
static_assert(sizeof(OZMDBIndexRecord) == 24 && offsetof(OZMDBIndexRecord, page) == 16 &&
              offsetof(OZMDBIndexRecord, slot) == 20);

/// Sorts after every identifier that is handed out.
inline constexpr OZMDBID OZMDB_NO_ID = {0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF};
inline constexpr uint32_t OZMDB_NO_PAGE = 0xFFFFFFFF;
inline constexpr uint16_t OZMDB_NO_SLOT = 0xFFFF;
inline constexpr OZMDBIndexRecord OZMDB_NO_LOCATION = {OZMDB_NO_ID, OZMDB_NO_PAGE, OZMDB_NO_SLOT, 0};

// These always succeed.

/// Stores OZMDB_NO_ID.
OZM_API OZMERROR ozmdbIDZero(OZMDBID* id);
OZM_API OZMERROR ozmdbIDIncrement(OZMDBID* id);
/// -1, 0 or 1, by the counters alone.
OZM_API OZMERROR ozmdbIDCompare(const OZMDBID* a, const OZMDBID* b, int* result);
/// 1 when tags and counters are equal.
OZM_API OZMERROR ozmdbIDIsEqual(const OZMDBID* a, const OZMDBID* b, uint32_t* equal);
/// Copies tag and counter.
OZM_API OZMERROR ozmdbIDCopy(OZMDBID* destination, const OZMDBID* source);

namespace kelvor::db {

/// ozmdbIDCompare for key compares, which run too often to afford a call.
constexpr int compareIds(const OZMDBID& a, const OZMDBID& b) {
    return a.counter < b.counter ? -1 : (a.counter > b.counter ? 1 : 0);
}

}  // namespace kelvor::db
