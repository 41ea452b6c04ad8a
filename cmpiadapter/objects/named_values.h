// What properties, keys, arguments and context entries share: all are CIMProperty records in a list.
#pragma once

#include "cimapi.h"
#include "cmpi/cmpidt.h"

namespace kelvor::cmpi {

/// Ignores case. NULL when there is none.
CIMProperty* findNamed(const CIMList* list, const char* name);

/// A property for the list, or empty on failure. With CMPI_null it keeps the type of its namesake.
OwnedProperty newNamedValue(const CIMList* list, const char* name, const CMPIValue* value, CMPIType type);

/// The answer of an instance or a path that lacks what was asked for.
CMPIData notFound(CMPIStatus* status);

/// The answer of an instance or a path for a position. A trouble with the name is also logged when the
/// slot gives its own name.
CMPIData nameAndValue(const CIMProperty* property, CMPIString** name, CMPIStatus* status,
                      const char* loggingSlot = nullptr);

}  // namespace kelvor::cmpi
