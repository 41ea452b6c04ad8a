#include "schema/propagation.h"

namespace kelvor::repo {

void markPropagated(CIMList* qualifiers, bool inherited) {
    for (CIMQualifier* qualifier : elements<CIMQualifier>(qualifiers)) qualifier->propagated = inherited;
}

void markPropagated(CIMProperty& property, bool inherited) {
    setPropertyPropagated(&property, inherited);
    markPropagated(property.qualifiers, inherited);
}

void markPropagated(CIMMethod& method, bool inherited) {
    method.propagated = inherited;
    markPropagated(method.qualifiers, inherited);
    for (CIMProperty* parameter : elements<CIMProperty>(method.parameters)) {
        markPropagated(parameter->qualifiers, inherited);
    }
}

void dropRestricted(CIMList* qualifiers) {
    removeIf<CIMQualifier>(
        qualifiers, [](const CIMQualifier* qualifier) { return qualifier->flavors & kFlavorRestricted; });
}

void dropRestricted(CIMMethod& method) {
    dropRestricted(method.qualifiers);
    for (CIMProperty* parameter : elements<CIMProperty>(method.parameters))
        dropRestricted(parameter->qualifiers);
}

void mergeQualifiers(CIMList*& nearer, CIMList* farther) {
    if (!farther) return;
    removeIf<CIMQualifier>(farther, [&](const CIMQualifier* qualifier) {
        return findByName<CIMQualifier>(nearer, nameOf(qualifier));
    });
    if (elements<CIMQualifier>(farther).empty()) {
        freeListOf<CIMQualifier>(farther);
    } else if (nearer) {
        appendListToList(nearer, farther);
    } else {
        nearer = farther;
    }
}

void mergeQualifiers(CIMMethod& overriding, CIMMethod& overridden) {
    mergeQualifiers(overriding.qualifiers, std::exchange(overridden.qualifiers, nullptr));
    for (CIMProperty* parameter : elements<CIMProperty>(overriding.parameters)) {
        CIMProperty* namesake = findByName<CIMProperty>(overridden.parameters, nameOf(parameter));
        if (namesake) mergeQualifiers(parameter->qualifiers, std::exchange(namesake->qualifiers, nullptr));
    }
}

}  // namespace kelvor::repo
