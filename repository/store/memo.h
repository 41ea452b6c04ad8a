// What the repository remembers of its tables, so that the questions which every request asks cost a
// look into a hash table. Only what exists is remembered: adding to the tables never makes an answer
// wrong, and whatever removes or replaces forgets them all.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ozmdb.h"
#include "ozmlib/text.h"

namespace kelvor::repo {

using IDs = std::vector<OZMDBID>;

inline bool sameID(const OZMDBID& a, const OZMDBID& b) {
    return db::compareIds(a, b) == 0;
}

/// The counter, by value: inside a record it may be misaligned.
inline uint64_t numberOf(const OZMDBID& id) {
    return id.counter;
}

struct KnownClass {
    std::u16string name;
    OZMDBID namespaceID;
    std::u16string namespaceName;
    IDs lineage;  ///< The class itself, then its ancestors from the nearest to the top.
};

struct KnownQualifierType {
    std::u16string name;
    int32_t type;
    uint32_t flavors;
};

struct Memo {
    template <typename Value>
    using ByID = std::unordered_map<uint64_t, Value>;
    using IDsByName = std::unordered_map<std::u16string, OZMDBID, CaseBlindHash, CaseBlindEqual>;

    ByID<IDsByName> elementIDs;  ///< By scope: the namespaces, and the classes of each.
    ByID<KnownClass> classes;
    ByID<KnownQualifierType> qualifierTypes;
    ByID<std::optional<std::u16string>> providers;  ///< By class.
};

/// Lends the value of a key until the memo is next cleared. load(Value&) fetches one that is not known.
template <typename Map, typename Key, typename Load>
OZMERROR recall(Map& map, const Key& key, const typename Map::mapped_type*& value, Load&& load) {
    return guarded([&] {
        auto entry = map.find(key);
        if (entry == map.end()) {
            typename Map::mapped_type loaded{};
            OZM_TRY(load(loaded));
            entry = map.emplace(key, std::move(loaded)).first;
        }
        value = &entry->second;
        return OZMERROR_SUCCESS;
    });
}

}  // namespace kelvor::repo
