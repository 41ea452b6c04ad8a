/*
 * Maps byte-string keys to pointers through a fixed number of chained buckets. Lookup and deletion
 * share find, which yields the link to an entry instead of the entry, so that remove can unlink it
 * without knowing what comes before. Keys are kept as views of the caller's bytes, which must
 * therefore stay in place and unchanged while the entry exists. Enumeration walks the live chains,
 * so the entry a cursor stands on must not be deleted.
 */
#include "ozmlib/hash_table.h"

#include <array>
#include <cstring>
#include <string_view>

#include "object_name.h"
#include "ozmlib/memory.h"

using namespace kelvor;

namespace {

constexpr uint32_t kDefaultBucketCount = 64;

/// In a bucket, entries of one hash lie together: the oldest, then the others from new to old.
struct Entry {
    uint32_t hash;
    std::string_view key;
    void* value;
    Entry* next;
};

std::string_view bytesOf(const void* key, uint32_t length) {
    return {static_cast<const char*>(key), length};
}

/// The mixing step of Bob Jenkins' lookup2.
void mix(uint32_t& a, uint32_t& b, uint32_t& c) {
    constexpr std::array<int, 3> kShifts[] = {{13, 8, 13}, {12, 16, 5}, {3, 10, 15}};
    // Each line uses the values that the lines before it have just changed, so their order is part
    // of the result.
    for (const auto& shifts : kShifts) {
        a = (a - b - c) ^ (c >> shifts[0]);
        b = (b - c - a) ^ (a << shifts[1]);
        c = (c - a - b) ^ (b >> shifts[2]);
    }
}

}  // namespace

struct OZMHASHTABLE {
    base::ObjectTag tag{"HSH"};
    base::ObjectName name{};
    OZMHASHFUNC hashFunction = nullptr;
    uint32_t count = 0;
    gc::Vector<Entry*> buckets;

    OZMERROR hashOf(std::string_view key, uint32_t& hash) const {
        const auto length = static_cast<uint32_t>(key.size());
        return hashFunction ? hashFunction(key.data(), length, &hash, 1)
                            : ozmHashTableGetHash(key.data(), length, &hash);
    }

    // The bucket count is never zero, because ozmHashTableCreate replaces zero with the default,
    // and it never changes afterwards, so an entry stays in its bucket.
    Entry*& bucketOf(uint32_t hash) { return buckets[hash % buckets.size()]; }

    /// Finds the link that points to the key's entry.
    OZMERROR find(std::string_view key, Entry**& link) {
        uint32_t hash = 0;
        OZM_TRY(hashOf(key, hash));
        for (link = &bucketOf(hash); *link; link = &(*link)->next) {
            // Comparing the hashes first spares most byte comparisons. The first match wins, so
            // among equal keys the one nearest the head is found.
            if ((*link)->hash == hash && (*link)->key == key) return OZMERROR_SUCCESS;
        }
        return OZMERROR_NOT_FOUND;
    }

    void remove(Entry*& link) {
        // The link lies in the bucket array or in the preceding entry, never in the entry being
        // destroyed, so it is updated first and remains valid.
        gc::destroy(std::exchange(link, link->next));
        --count;
    }
};

namespace {

struct EntryCursor {
    const OZMHASHTABLE* table;
    size_t bucket = 0;
    const Entry* entry = nullptr;

    // Leaves the cursor as it is when no filled bucket follows, so next keeps returning
    // OZMERROR_AT_END once it has done so.
    bool moveToBucketFrom(size_t start) {
        for (size_t i = start; i < table->buckets.size(); ++i) {
            if (!table->buckets[i]) continue;
            bucket = i;
            entry = table->buckets[i];
            return true;
        }
        return false;
    }

    OZMERROR first() { return moveToBucketFrom(0) ? OZMERROR_SUCCESS : OZMERROR_NOT_FOUND; }

    OZMERROR next() {
        if (!entry->next) return moveToBucketFrom(bucket + 1) ? OZMERROR_SUCCESS : OZMERROR_AT_END;
        entry = entry->next;
        return OZMERROR_SUCCESS;
    }

    // Copies out the stored pointer, not what it points to, so the buffer needs room for one
    // pointer.
    OZMERROR getItem(void* buffer, uint32_t) const {
        std::memcpy(buffer, &entry->value, sizeof entry->value);
        return OZMERROR_SUCCESS;
    }
};

}  // namespace

OZMERROR ozmHashTableCreate(const char16_t* name, OZMHASHFUNC hashFunction, uint32_t bucketCount,
                            OZMHASHTABLE** table) {
    if (bucketCount * sizeof(Entry*) > UINT32_MAX) return OZMERROR_OUT_OF_MEMORY;
    return guarded([&] {
        OZMHASHTABLE empty{.name = base::objectName(name), .hashFunction = hashFunction};
        empty.buckets.resize(bucketCount > 0 ? bucketCount : kDefaultBucketCount);
        return createHandle(table, std::move(empty));
    });
}

OZMERROR ozmHashTableDestroy(OZMHASHTABLE* table) {
    deleteHandle(table);  // The entries are left to the collector.
    return OZMERROR_SUCCESS;
}

// Does not look for an equal key: a second insertion adds a second entry, hidden from retrieval
// until the first is deleted. Entries A, B and C of one hash, inserted in that order, lie as A C
// B; once A is deleted, C is found next.
OZMERROR ozmHashTableInsert(OZMHASHTABLE* table, const void* key, uint32_t keyLength, void* value) {
    uint32_t hash = 0;
    OZM_TRY(table->hashOf(bytesOf(key, keyLength), hash));
    Entry* oldest = table->bucketOf(hash);
    while (oldest && oldest->hash != hash) oldest = oldest->next;

    // Without an entry of this hash, the new one goes to the head of the bucket; otherwise right
    // behind the first of its hash.
    Entry*& link = oldest ? oldest->next : table->bucketOf(hash);
    auto* entry = gc::make<Entry>(hash, bytesOf(key, keyLength), value, link);
    if (!entry) return OZMERROR_OUT_OF_MEMORY;
    link = entry;
    ++table->count;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmHashTableRetrieve(OZMHASHTABLE* table, const void* key, uint32_t keyLength, void** value) {
    Entry** link = nullptr;
    OZM_TRY(table->find(bytesOf(key, keyLength), link));
    *value = (*link)->value;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmHashTableDelete(OZMHASHTABLE* table, const void* key, uint32_t keyLength) {
    Entry** link = nullptr;
    OZM_TRY(table->find(bytesOf(key, keyLength), link));
    table->remove(*link);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmHashTableDeleteAll(OZMHASHTABLE* table) {
    for (Entry*& head : table->buckets) {
        while (head) table->remove(head);
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmHashTableGetCount(OZMHASHTABLE* table, uint32_t* count) {
    *count = table->count;
    return OZMERROR_SUCCESS;
}

// lookup2, but with the length of the tail where that has the length of the whole key.
OZMERROR ozmHashTableGetHash(const void* key, uint32_t keyLength, uint32_t* hash) {
    constexpr uint32_t kGoldenRatio = 0x9E3779B9;
    uint32_t a = kGoldenRatio;
    uint32_t b = kGoldenRatio;
    uint32_t c = 0xBEEFF00D;

    for (std::string_view rest = bytesOf(key, keyLength);;) {
        std::array<uint32_t, 3> words{};
        const auto taken =
            static_cast<uint32_t>(rest.copy(reinterpret_cast<char*>(words.data()), sizeof words));
        rest.remove_prefix(taken);
        const bool isTail = taken < sizeof words;
        a += words[0];
        b += words[1];
        // The tail has at most 11 bytes, so the third word uses at most three of its four, and the
        // shift frees the low byte for the length without losing any. A 14-byte key takes a round
        // of 12 and a tail with length 2; a 12-byte key still gets a second round, with length 0.
        c += isTail ? words[2] << 8 | taken : words[2];
        mix(a, b, c);
        if (isTail) break;
    }
    *hash = c;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmHashTableEnumerate(OZMHASHTABLE* table, OZMENUMERATOR** enumerator) {
    EntryCursor cursor{table};
    // An empty table gives OZMERROR_NOT_FOUND here and no enumerator.
    OZM_TRY(cursor.first());
    return makeEnumerator(cursor, enumerator);
}
