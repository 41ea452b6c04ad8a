// What each type code means for a value: its name, its size, and how it holds its data.
#pragma once

#include "cimapi/list.h"

namespace kelvor::cim {

enum class Storage {
    None,     ///< No value can have the type.
    Inline,   ///< The number lies in the value.
    Pointer,  ///< The value owns an object, or is null.
    Array,    ///< The value owns a list, even when it is null.
    Opaque,   ///< EMPTY: the value may carry a pointer that it knows nothing of.
};

/// For the object behind the pointer, which is never NULL here.
struct HeldOperations {
    CIMCopyFunction copy;
    const char16_t* copyFailure;
    CIMFreeFunction free;
    bool (*equal)(const void* a, const void* b);  ///< NULL when no two values are equal.
};

struct ValueType {
    const char16_t* name;
    const char16_t* arrayName;
    uint32_t size;
    Storage storage;
    const HeldOperations* held;  ///< For Pointer and Array.
};

/// NULL for an unknown code. All arrays share one description.
const ValueType* describe(CIMType type);

inline Storage storageOf(CIMType type) {
    const ValueType* description = describe(type);
    return description ? description->storage : Storage::None;
}

}  // namespace kelvor::cim
