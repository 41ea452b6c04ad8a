// Cutting properties and instances down to what a request asked for.

#include <optional>

#include "cimapi.h"
#include "cimapi/property_filter.h"
#include "platform/commonkit.h"

using namespace kelvor;

namespace {

void dropQualifiers(CIMList* properties) {
    for (CIMProperty* property : elements<CIMProperty>(properties)) {
        if (!property->qualifiers) continue;
        if (propertyIsKey(property)) setPropertyKey(property);  // The mark outlives the KEY qualifier.
        freeCIMQualifierList(std::exchange(property->qualifiers, nullptr));
    }
}

}  // namespace

void applyIncludeQualifiersFilter(CIMList** properties) {
    if (properties) dropQualifiers(*properties);
}

void applyInstIncludeQualifiersFilter(CIMInstance** instance) {
    if (!instance || !*instance) return;
    dropQualifiers((*instance)->properties);
    dropQualifiers(getCIMInstanceKeys(*instance));
}

void applyInstPropertyListFilter(CIMList* propertyNames, CIMInstance** instance) {
    if (!propertyNames || !instance || !*instance) return;
    const auto filter = guardedOr(std::optional<PropertyFilter>(),
                                  [&] { return std::optional(PropertyFilter(propertyNames)); });
    removeIf<CIMProperty>((*instance)->properties, [&](const CIMProperty* property) {
        // The plain search is slow for a long list, but it needs no memory.
        return filter ? !filter->admits(nameOf(property))
                      : !findCIMString(propertyNames, property->name, /*ignoreCase=*/1, nullptr);
    });
}
