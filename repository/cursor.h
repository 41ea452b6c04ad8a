// The one kind of enumerator that the repository hands out. It holds the IDs of what was found, and
// reads an item when it is asked for. So it keeps the repository's lock, but none on any page.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "entry.h"
#include "store/elements.h"

namespace kelvor::repo {

enum class Rewind { Refused, Allowed };

template <typename ReadItem>
class Cursor {
public:
    Cursor(Lock held, IDs ids, ReadItem readItem, Rewind rewind)
        : held_(std::move(held)), ids_(std::move(ids)), readItem_(std::move(readItem)), rewind_(rewind) {}

    OZMERROR first() {
        if (rewind_ == Rewind::Refused) return OZMERROR_NOT_IMPLEMENTED;
        position_ = 0;
        return OZMERROR_SUCCESS;
    }

    OZMERROR next() {
        if (position_ + 1 == ids_.size()) return OZMERROR_AT_END;
        ++position_;
        return OZMERROR_SUCCESS;
    }

    /// Steps over what has been deleted in the meantime.
    OZMERROR getItem(void* buffer, uint32_t size) {
        for (;;) {
            const OZMERROR read = readItem_(ids_[position_], buffer, size);
            if (read != OZMERROR_NOT_FOUND) return read;
            OZM_TRY(next());
        }
    }

private:
    Lock held_;
    IDs ids_;
    ReadItem readItem_;
    Rewind rewind_;
    size_t position_ = 0;
};

/// An enumerator of what the shared memo lists, which takes no lock. A Cursor would hold the lock, so
/// that only its own thread could change what it lists; here changes of other threads come after it.
/// After a change of its own thread it reads each item by ID under the lock, and steps over what has
/// been deleted, as a Cursor does. Entry has an id; Items has
///     static OZMERROR copy(const Entry&, void* buffer, uint32_t size);
///     static OZMERROR read(OZMREPHANDLE*, const OZMDBID&, void* buffer, uint32_t size);
template <typename Entry, typename Items, Rewind rewind>
class SharedCursor {
public:
    SharedCursor(OZMREPHANDLE* handle, std::shared_ptr<const std::vector<Entry>> entries)
        : handle_(handle),
          entries_(std::move(entries)),
          thread_(std::this_thread::get_id()),
          changes_(SharedMemo::changesOfThisThread()) {}

    OZMERROR first() requires(rewind == Rewind::Allowed) {
        position_ = 0;
        return OZMERROR_SUCCESS;
    }

    OZMERROR next() {
        if (position_ + 1 == entries_->size()) return OZMERROR_AT_END;
        ++position_;
        return OZMERROR_SUCCESS;
    }

    OZMERROR getItem(void* buffer, uint32_t size) {
        if (std::this_thread::get_id() == thread_ && SharedMemo::changesOfThisThread() != changes_)
            return readChanged(buffer, size);
        return Items::copy((*entries_)[position_], buffer, size);
    }

private:
    OZMERROR readChanged(void* buffer, uint32_t size) {
        const Lock held = lock(handle_);
        if (!held) return kLockFailed;
        for (;;) {
            const OZMERROR read = Items::read(handle_, (*entries_)[position_].id, buffer, size);
            if (read != OZMERROR_NOT_FOUND) return read;
            OZM_TRY(next());
        }
    }

    OZMREPHANDLE* handle_;
    std::shared_ptr<const std::vector<Entry>> entries_;
    std::thread::id thread_;
    uint64_t changes_;
    size_t position_ = 0;
};

/// Hands out an enumerator of the entries, or NULL when there are none.
template <typename Items, Rewind rewind = Rewind::Refused, typename Entry>
Status enumerateShared(OZMREPHANDLE* handle, std::shared_ptr<const std::vector<Entry>> entries,
                       OZMENUMERATOR** enumerator) {
    *enumerator = nullptr;
    if (entries->empty()) return CIM_ERR_SUCCESS;
    return statusOf(
        makeEnumerator(SharedCursor<Entry, Items, rewind>(handle, std::move(entries)), enumerator));
}

/// Names, which are copied as the Elements table would: a size is of characters.
struct NameItems {
    static OZMERROR copy(const StoredName& name, void* buffer, uint32_t characters) {
        if (name.storedLength >= characters) return OZMERROR_BUFFER_TOO_SMALL;
        *std::copy(name.text.begin(), name.text.end(), static_cast<char16_t*>(buffer)) = u'\0';
        return OZMERROR_SUCCESS;
    }
    static OZMERROR read(OZMREPHANDLE* handle, const OZMDBID& id, void* buffer, uint32_t characters) {
        return copyElementName(handle, id, buffer, characters);
    }
};

inline Status enumerateNames(OZMREPHANDLE* handle, std::shared_ptr<const StoredNames> names,
                             OZMENUMERATOR** enumerator) {
    return enumerateShared<NameItems>(handle, std::move(names), enumerator);
}

/// Hands out an enumerator whose items readItem(id, buffer, size) makes, or NULL when there are no IDs.
template <typename ReadItem>
Status enumerate(OZMREPHANDLE* handle, IDs ids, ReadItem readItem, OZMENUMERATOR** enumerator,
                 Rewind rewind = Rewind::Refused) {
    *enumerator = nullptr;
    if (ids.empty()) return CIM_ERR_SUCCESS;
    Lock held = lock(handle);
    if (!held) return kLockFailed;
    return statusOf(
        makeEnumerator(Cursor(std::move(held), std::move(ids), std::move(readItem), rewind), enumerator));
}

/// The reader for items that are pointers to what make(id, T**) creates.
template <typename T, typename Make>
auto pointersTo(Make make) {
    return [make = std::move(make)](const OZMDBID& id, void* buffer, uint32_t) {
        T* item = nullptr;
        OZM_TRY(make(id, &item));
        std::memcpy(buffer, &item, sizeof(item));
        return OZMERROR_SUCCESS;
    };
}

/// An enumerator's own copy of a property list, as the caller may free the one it gave.
inline OZMERROR copyNames(const CIMList* names, OwnedList<CIMString>& copy) {
    if (!names) return OZMERROR_SUCCESS;
    copy.reset(copyCIMStringList(names));
    return copy ? OZMERROR_SUCCESS : OZMERROR_OUT_OF_MEMORY;
}

}  // namespace kelvor::repo
