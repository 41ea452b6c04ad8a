// What the repository remembers of its tables, so that the questions which every request asks cost a
// look into a hash table. Only what exists is remembered: adding to the tables never makes an answer
// wrong, and whatever removes or replaces forgets them all.
//
// The Memo lies under the repository's lock. It holds an entry for each element that was looked up, and
// so never more than the tables hold. The SharedMemo beside it answers without that lock, for the
// questions that every request to a provider asks; it forgets everything at each change to a table
// that describes classes. Its keys are the names of a request as the repository compares them, so that
// no spelling costs an entry of its own, and each of its maps forgets all it holds when it is full.
#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ozmdb.h"
#include "ozmlib/collector.h"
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

/// A name as the Elements table holds it.
struct StoredName {
    OZMDBID id;
    std::u16string text;
    uint32_t storedLength;  ///< In the table's bytes, which bounds the buffer that a copy needs.
};

using StoredNames = std::vector<StoredName>;

/// Answers about classes and qualifier types, by the names of a request, without regard to the case of
/// their ASCII letters. All of it is safe from any thread.
class SharedMemo {
public:
    /// The parts of a key, such as a namespace and a class name; none holds a NUL. A part that is not a
    /// name, such as a flags word, holds no ASCII letter.
    using Key = std::initializer_list<std::u16string_view>;

    /// Built objects take much room, and only those that clients ask for again are worth keeping.
    static constexpr size_t kMostBuilt = 128;
    /// The rest is small, and bounded only against a client that asks every question there is: many
    /// times the classes of a large schema, each with its providers and subclasses.
    static constexpr size_t kMostClasses = 1 << 14;
    static constexpr size_t kMostFacts = 1 << 16;
    static constexpr size_t kMostLists = 1 << 10;

    enum class Names { Children, Descendants };

    /// Empty when not known; else the provider's name, or none.
    std::optional<std::optional<std::u16string>> provider(Key key) const {
        const std::shared_lock reading(mutex_);
        const auto known = classes_.find(keyOf(key));
        return known == classes_.end() ? std::nullopt : known->second.provider;
    }

    /// NULL when not known. An empty class name stands for the namespace's top.
    std::shared_ptr<const StoredNames> subclasses(Key key, Names names) const {
        const std::shared_lock reading(mutex_);
        const auto known = classes_.find(keyOf(key));
        return known == classes_.end() ? nullptr : known->second.subclasses[static_cast<size_t>(names)];
    }

    /// A small answer, such as whether one class is derived from another.
    std::optional<uint32_t> fact(Key key) const {
        const std::shared_lock reading(mutex_);
        const auto known = facts_.find(keyOf(key));
        return known == facts_.end() ? std::nullopt : std::optional(known->second);
    }

    /// NULL when not known: a list of T, such as a query's answers.
    template <typename T>
    std::shared_ptr<const std::vector<T>> list(Key key) const {
        const std::shared_lock reading(mutex_);
        const auto known = lists_.find(keyOf(key));
        return known == lists_.end() ? nullptr
                                     : std::static_pointer_cast<const std::vector<T>>(known->second);
    }

    /// NULL when not known. The object is shared: copy it, and never change or free it.
    template <typename T>
    const T* built(Key key) const {
        const std::shared_lock reading(mutex_);
        const auto known = built_.find(keyOf(key));
        return known == built_.end() ? nullptr : static_cast<const T*>(known->second->object);
    }

    /// These only under the repository's lock, with nothing in its journal, which no change can then
    /// slip between reading the tables and remembering here.
    void rememberProvider(Key key, std::optional<std::u16string> provider) {
        std::u16string entry = keyOf(key);
        const std::unique_lock writing(mutex_);
        entryOf(classes_, std::move(entry), kMostClasses).provider = std::move(provider);
    }
    /// Answers what it remembers.
    std::shared_ptr<const StoredNames> rememberSubclasses(Key key, Names names, StoredNames found) {
        auto shared = std::make_shared<const StoredNames>(std::move(found));
        std::u16string entry = keyOf(key);
        const std::unique_lock writing(mutex_);
        return entryOf(classes_, std::move(entry), kMostClasses).subclasses[static_cast<size_t>(names)] =
                   shared;
    }
    /// Answers what it remembers.
    template <typename T>
    std::shared_ptr<const std::vector<T>> rememberList(Key key, std::vector<T> found) {
        auto shared = std::make_shared<const std::vector<T>>(std::move(found));
        std::u16string entry = keyOf(key);
        const std::unique_lock writing(mutex_);
        entryOf(lists_, std::move(entry), kMostLists) = shared;
        return shared;
    }
    void rememberFact(Key key, uint32_t answer) {
        std::u16string entry = keyOf(key);
        const std::unique_lock writing(mutex_);
        entryOf(facts_, std::move(entry), kMostFacts) = answer;
    }
    /// Keeps the object, a collector block, which nobody else may then change or free.
    void rememberBuilt(Key key, const void* object) {
        gc::Pinned<Built> pinned = gc::makePinned<Built>(object);
        std::u16string entry = keyOf(key);
        const std::unique_lock writing(mutex_);
        entryOf(built_, std::move(entry), kMostBuilt) = std::move(pinned);
    }

    /// The entries of each map.
    struct Sizes {
        size_t classes = 0;
        size_t facts = 0;
        size_t lists = 0;
        size_t built = 0;
        bool operator==(const Sizes&) const = default;
    };
    Sizes sizes() const {
        const std::shared_lock reading(mutex_);
        return {classes_.size(), facts_.size(), lists_.size(), built_.size()};
    }

    void forget() {
        ++changesOfThisThread();
        const std::unique_lock writing(mutex_);
        classes_.clear();
        facts_.clear();
        lists_.clear();
        built_.clear();  // A reader that still copies one keeps it alive from its stack.
    }

    /// Counts the calls of forget() on the calling thread, so that its enumerators can tell whether
    /// their thread has changed what they list.
    static uint64_t& changesOfThisThread() {
        thread_local uint64_t changes = 0;
        return changes;
    }

private:
    struct Known {
        std::optional<std::optional<std::u16string>> provider;
        std::shared_ptr<const StoredNames> subclasses[2];
    };

    struct Built {
        const void* object;
    };

    /// The parts with their ASCII letters in lower case, as the repository compares names.
    static std::u16string keyOf(Key parts) {
        size_t length = 0;
        for (const std::u16string_view part : parts) length += part.size() + 1;
        std::u16string key;
        key.reserve(length);
        for (const std::u16string_view part : parts) {
            for (const char16_t unit : part) key.push_back(asciiLower(unit));
            key.push_back(u'\0');
        }
        return key;
    }

    /// The entry of the key, made if need be in a map that holds fewer than `most`; a full one forgets
    /// everything first.
    template <typename Map>
    static typename Map::mapped_type& entryOf(Map& map, std::u16string key, size_t most) {
        if (map.size() >= most && !map.contains(key)) map.clear();
        return map[std::move(key)];
    }

    mutable std::shared_mutex mutex_;
    std::unordered_map<std::u16string, Known> classes_;
    std::unordered_map<std::u16string, uint32_t> facts_;
    std::unordered_map<std::u16string, std::shared_ptr<const void>> lists_;
    std::unordered_map<std::u16string, gc::Pinned<Built>> built_;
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
