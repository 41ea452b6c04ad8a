// The layer between the ring and the typed families: results, messages and names.
#include "cimapi/conveniences.h"
#include "runtime/failure.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

ReturnCode* freeRemoved(void* element, CIMFreeFunction freeFunction) {
    if (freeFunction) freeFunction(element);
    return success();
}

}  // namespace

CIMList* newCIMBaseList(CIMListType type) {
    return newList(type);
}

CIMList* copyCIMBaseList(const CIMList* list, CIMListType, CIMCopyFunction copyFunction,
                         CIMFreeFunction freeFunction) {
    CIMList* copy = copyList(list, copyFunction, freeFunction);
    return copy ? copy : failed(u"copyCIMBaseList: Copy List failed");
}

void freeCIMList(CIMList* list, CIMListType, CIMFreeFunction freeFunction) {
    freeList(list, freeFunction);
}

ReturnCode* appendToCIMBaseList(CIMList* list, CIMListType, void* element, CIMValidityFunction) {
    if (appendToList(list, element)) return success();
    return logged(failure(CIM_ERR_FAILED, u"appendToCIMBaseList: could not add element to list"));
}

ReturnCode* prependToCIMBaseList(CIMList* list, CIMListType, void* element, CIMValidityFunction) {
    if (prependToList(list, element)) return success();
    return failure(CIM_ERR_FAILED, u"prependToCIMBaseList: could not add prepend element");
}

ReturnCode* putInCIMBaseList(CIMList* list, CIMListType, void* element, uint32_t index, CIMValidityFunction) {
    if (putInList(list, element, index)) return success();
    if (index >= getLength(list))
        return failure(CIM_ERR_INVALID_PARAMETER, u"putInCIMBaseList: Index out of Range");
    return failure(CIM_ERR_FAILED, u"putInCIMBaseList: could not add insert element");
}

ReturnCode* replaceInCIMBaseListByName(CIMList* list, CIMListType type, const CIMString* name, void* element,
                                       CIMValidityFunction isValid, CIMFreeFunction freeFunction,
                                       CIMNameFunction nameFunction) {
    CIMList* node = findNodeByName(list, name, nameFunction);
    if (!node) return appendToCIMBaseList(list, type, element, isValid);
    if (node->element == element) return success();
    return freeRemoved(std::exchange(node->element, element), freeFunction);
}

ReturnCode* removeFromCIMBaseList(CIMList* list, CIMListType, void* element, CIMFreeFunction freeFunction) {
    return removeFromList(list, element) ? freeRemoved(element, freeFunction) : failure(CIM_ERR_NOT_FOUND);
}

ReturnCode* removeFromCIMBaseListByIter(CIMList* list, CIMListType type, CIMList* node,
                                        CIMFreeFunction freeFunction) {
    return removeFromCIMBaseList(list, type, getCurrentElement(node), freeFunction);
}

ReturnCode* removeFromCIMBaseListByName(CIMList* list, CIMListType, const CIMString* name,
                                        CIMFreeFunction freeFunction, CIMNameFunction nameFunction) {
    CIMList* node = findNodeByName(list, name, nameFunction);
    if (!node) return failure(CIM_ERR_NOT_FOUND);
    if (void* element = removeFromListByNode(node)) return freeRemoved(element, freeFunction);
    return failure(CIM_ERR_FAILED, u"removeFromCIMBaseListByName: could not remove element");
}

void* pullFromCIMBaseListByName(CIMList* list, CIMListType, const CIMString* name,
                                CIMNameFunction nameFunction, const void* /*ignored*/) {
    return removeFromListByNode(findNodeByName(list, name, nameFunction));
}

void* removeCurrentCIMBase(CIMList* node) {
    return removeFromListByNode(node);
}

void* getBaseByName(const CIMList* list, CIMListType, const CIMString* name, CIMNameFunction nameFunction) {
    return getCurrentElement(findNodeByName(list, name, nameFunction));
}

void* getCIMBaseAt(const CIMList* list, CIMListType, uint32_t index) {
    return getElementAt(list, index);
}

void* getCurrentCIMBase(const CIMList* node) {
    return node ? node->element : nullptr;
}

int isEmptyCIMBaseList(const CIMList* list) {
    return isEmptyCIMList(list);
}

uint32_t getCIMBaseListLength(const CIMList* list) {
    return getLength(list);
}

int hasNextCIMBase(const CIMList* node) {
    return hasNext(node);
}

CIMList* getNextCIMBase(const CIMList* node) {
    return getNext(node);
}
