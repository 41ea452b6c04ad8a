// Lists of property names between Java and C.
#pragma once

#include "ozmlib/guards.h"
#include "runtime/virtual_machine.h"

namespace kelvor::jni {

inline constexpr int kListCapacity = 10;

void freePropertyArray(const char** names);

/// A NULL-terminated array of texts on the C heap.
using PropertyArray = Owned<const char*, freePropertyArray>;

/// NULL, which means all properties, for a list that is null or empty.
PropertyArray propertiesFromArrayList(jobject list);

/// Null for NULL.
LocalRef convertPropertiesToArrayList(const char* const* names);

}  // namespace kelvor::jni
