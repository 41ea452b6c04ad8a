// Cutting properties and instances down to what a request asked for.

#include "cimapi.h"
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
    removeIf<CIMProperty>((*instance)->properties, [&](const CIMProperty* property) {
        return !findCIMString(propertyNames, property->name, /*ignoreCase=*/1, nullptr);
    });
}
