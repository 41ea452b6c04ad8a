// A chained hash table from byte strings to pointers, with a fixed number of buckets. Keys are not
// copied, so each must outlive its entry; a key inserted twice gives two entries. It takes no lock.
#pragma once

#include <cstdint>

#include "ozmlib/enumerator.h"
#include "ozmlib/errors.h"

struct OZMHASHTABLE;

/// The last argument is always 1.
using OZMHASHFUNC = OZMERROR (*)(const void* key, uint32_t keyLength, uint32_t* hash, uint32_t one);

/// name may be NULL; a NULL hashFunction selects ozmHashTableGetHash, and bucketCount 0 selects 64.
OZM_API OZMERROR ozmHashTableCreate(const char16_t* name, OZMHASHFUNC hashFunction, uint32_t bucketCount,
                                    OZMHASHTABLE** table);
OZM_API OZMERROR ozmHashTableDestroy(OZMHASHTABLE* table);
OZM_API OZMERROR ozmHashTableInsert(OZMHASHTABLE* table, const void* key, uint32_t keyLength, void* value);
/// These two answer OZMERROR_NOT_FOUND for an absent key.
OZM_API OZMERROR ozmHashTableRetrieve(OZMHASHTABLE* table, const void* key, uint32_t keyLength, void** value);
OZM_API OZMERROR ozmHashTableDelete(OZMHASHTABLE* table, const void* key, uint32_t keyLength);
OZM_API OZMERROR ozmHashTableDeleteAll(OZMHASHTABLE* table);
OZM_API OZMERROR ozmHashTableGetCount(OZMHASHTABLE* table, uint32_t* count);
OZM_API OZMERROR ozmHashTableGetHash(const void* key, uint32_t keyLength, uint32_t* hash);
/// The items are the values, bucket by bucket. OZMERROR_NOT_FOUND when the table is empty.
OZM_API OZMERROR ozmHashTableEnumerate(OZMHASHTABLE* table, OZMENUMERATOR** enumerator);
