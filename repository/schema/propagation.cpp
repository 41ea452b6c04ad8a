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

}  // namespace kelvor::repo
