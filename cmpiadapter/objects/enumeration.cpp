// CMPIEnumeration, over the list that answered an up-call. A list of classes, which CMPI has no type
// for, can be neither read nor copied.
#include <optional>

#include "objects/conversion.h"
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

/// The element as a value that only borrows it; nothing for a class.
std::optional<CIMValue> asValue(const CIMList* node) {
    const uint32_t absent = node->element == nullptr;
    switch (node->type) {
        case kListInstance: return CIMValue{kTypeObject, absent, {.pointer = node->element}};
        case kListObjectPath: return CIMValue{kTypeReference, absent, {.pointer = node->element}};
        case kListValue: return *static_cast<const CIMValue*>(node->element);
        default: return std::nullopt;
    }
}

const CIMList* nextNode(const CMPIEnumeration* self) {
    const CIMList* lastRead = recordOf(self).state.lastRead;
    return lastRead ? ::getNext(lastRead) : getFirst(contentOf(self));
}

CMPIStatus releaseEnumeration(CMPIEnumeration* self) {
    const CIMList* list = contentOf(self);
    if (!list) return {CMPI_RC_ERR_INVALID_HANDLE, nullptr};
    release(self);
    return okIf(list->type != kListClass);
}

CMPIData getNext(const CMPIEnumeration* self, CMPIStatus* status) {
    if (!contentOf(self)) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMList* node = nextNode(self);
    if (!node) return fail(status, CMPI_RC_ERR_FAILED);
    recordOf(self).state.lastRead = node;

    const std::optional<CIMValue> value = asValue(node);
    if (!value) return fail(status, CMPI_RC_ERR_FAILED);
    return toData(&*value, status);
}

CMPIBoolean hasNext(const CMPIEnumeration* self, CMPIStatus* status) {
    if (!contentOf(self)) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return nextNode(self) != nullptr;
}

CMPIArray* toArray(const CMPIEnumeration* self, CMPIStatus* status) {
    const CIMList* list = contentOf(self);
    if (!list) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);

    OwnedList<CIMValue> values(newCIMValueList());
    for (const CIMList* node = getFirst(list); node; node = ::getNext(node)) {
        const std::optional<CIMValue> value = asValue(node);
        if (!value || !succeeded(append(values.get(), copyOf(&*value))))
            return fail(status, CMPI_RC_ERR_FAILED);
    }
    return made(wrap<CMPIArray>(values.release()), status);
}

}  // namespace

CIMList* copyObjectList(const CIMList* list) {
    switch (getListType(list)) {
        case kListInstance: return copyCIMInstanceList(list);
        case kListObjectPath: return copyCIMObjectPathList(list);
        case kListValue: return copyCIMValueList(list);
        default: return nullptr;
    }
}

const CMPIEnumerationFT kEnumerationTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<releaseEnumeration>,
    .clone = entry<cloneWith<CMPIEnumeration, copyObjectList>>,
    .getNext = entry<getNext>,
    .hasNext = entry<hasNext>,
    .toArray = entry<toArray>,
};

}  // namespace kelvor::cmpi
