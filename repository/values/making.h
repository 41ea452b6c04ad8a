// The object model's constructors and lists, with failures as OZMERROR codes.
#pragma once

#include <type_traits>

#include "cimapi.h"
#include "ozmlib/errors.h"

namespace kelvor::repo {

/// Hands out what a constructor has made, and lets go of the parts that it has taken over.
template <typename T, typename... Owners>
OZMERROR deliver(T* made, std::type_identity_t<T**> result, Owners&... parts) {
    if (!made) return OZMERROR_OUT_OF_MEMORY;
    disown(parts...);
    *result = made;
    return OZMERROR_SUCCESS;
}

template <typename T>
OwnedList<T> newListOf() {
    return OwnedList<T>(newList(Record<T>::kListType));
}

/// Creates the list if there is none yet.
template <typename T>
OZMERROR ensureList(OwnedList<T>& list) {
    if (!list) list = newListOf<T>();
    return list ? OZMERROR_SUCCESS : OZMERROR_OUT_OF_MEMORY;
}

template <typename T>
OZMERROR addTo(OwnedList<T>& list, OwnedRecord<T> element) {
    OZM_TRY(ensureList<T>(list));
    return succeeded(append(list.get(), std::move(element))) ? OZMERROR_SUCCESS : OZMERROR_OUT_OF_MEMORY;
}

/// A value that takes over a string, a path, an instance or a list; without one it is null.
template <typename Owner>
OZMERROR deliverValue(CIMType type, Owner& data, CIMValue** value) {
    return deliver(newCIMValue(type, data.get()), value, data);
}

/// OZMERROR_INVALID_FORMAT for malformed text.
inline OZMERROR deliverString(std::string_view utf8, CIMString** string) {
    const OZMERROR made = deliver(newString(utf8), string);
    return made == OZMERROR_SUCCESS || convertedLength<char16_t>(utf8) ? made : OZMERROR_INVALID_FORMAT;
}

constexpr uint32_t flagIf(bool condition, uint32_t flag) {
    return condition ? flag : 0;
}

}  // namespace kelvor::repo
