// CMPIArray, over a list of values. The array has no type of its own: an element is EMPTY until it is
// set, and keeps that type from then on.
#include <utility>

#include "objects/conversion.h"
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

CIMValue* elementAt(const CMPIArray* self, CMPICount position) {
    return recordOf(self).state.at(contentOf(self), position);
}

CMPICount getSize(const CMPIArray* self, CMPIStatus* status) {
    const CIMList* list = contentOf(self);
    if (!list) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return recordOf(self).state.size(list);
}

CMPIType getSimpleType(const CMPIArray* self, CMPIStatus* status) {
    if (!contentOf(self)) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMValue* first = elementAt(self, 0);
    return first ? toCMPIType(first->type) : CMPI_null;
}

CMPIData getElementAt(const CMPIArray* self, CMPICount position, CMPIStatus* status) {
    if (!contentOf(self)) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMValue* element = elementAt(self, position);
    if (!element) return fail(status, CMPI_RC_ERR_NO_SUCH_PROPERTY);
    return toData(element, status);
}

CMPIStatus setElementAt(const CMPIArray* self, CMPICount position, const CMPIValue* value, CMPIType type) {
    if (!contentOf(self)) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    const CIMType cimType = toCIMType(type, Chars::StayNarrow);
    if (cimType == kTypeInvalid) return statusOf(CMPI_RC_ERR_TYPE_MISMATCH);
    CIMValue* element = elementAt(self, position);
    if (!element) return statusOf(CMPI_RC_ERR_NO_SUCH_PROPERTY);
    if (cimType != kTypeNull && element->type != kTypeEmpty && element->type != cimType)
        return statusOf(CMPI_RC_ERR_TYPE_MISMATCH);

    const OwnedValue converted = toValue(value, type, element->type, Chars::StayNarrow);
    if (converted) std::swap(*element, *converted);
    return okIf(converted != nullptr);
}

}  // namespace

const CMPIArrayFT kArrayTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<release<CMPIArray>>,
    .clone = entry<cloneWith<CMPIArray, copyCIMValueList>>,
    .getSize = entry<getSize>,
    .getSimpleType = entry<getSimpleType>,
    .getElementAt = entry<getElementAt>,
    .setElementAt = entry<setElementAt>,
};

}  // namespace kelvor::cmpi
