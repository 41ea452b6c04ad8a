/*
 * Stores strings, lists and values in the slots of records, and finds, adds and removes named
 * elements in the lists those slots hold. The set functions free what a slot held before, while
 * the getValid and copy functions overwrite it without freeing, so their slot must hold nothing
 * that would be lost. The int results are 1 for success, and a failed step is reported through
 * failed(). A null list slot stands for a list with no elements yet, and adding an element creates
 * the list.
 */
#include "cimapi/members.h"

#include "cimapi/conveniences.h"
#include "runtime/failure.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

/// Storing what the slot holds already must not free it.
template <typename T, typename Free>
int replace(T** slot, T* member, Free freeOld) {
    // The slot has its new content before the old is freed, so it does not point at freed memory
    // in between.
    T* old = std::exchange(*slot, member);
    // A null free function leaves the old member alive, and the caller must then see to it.
    if (old && old != member && freeOld) freeOld(old);
    return 1;
}

// Stores what was just made, even when that is null, so after a failure the slot is null and does
// not keep an old pointer.
template <typename T>
int storeNew(T** slot, T* made, const char16_t* messageIfNull) {
    *slot = made;
    return made ? 1 : failed(messageIfNull);
}

template <typename T>
int storeAsIs(T** slot, T* member) {
    *slot = member;
    return 1;
}

template <typename T, typename Copy>
int storeCopy(T** slot, const T* member, Copy copy, const char16_t* failureMessage) {
    // A null source is a success that leaves the slot null, so optional members can be copied
    // without a test beforehand. T is spelled out because it cannot be deduced from nullptr.
    return member ? storeNew(slot, copy(member), failureMessage) : storeAsIs<T>(slot, nullptr);
}

template <typename T>
bool createList(CIMList** slot) {
    // Passes the slot's own content back in: a list that exists is stored again unchanged, and a
    // null one is replaced with a new list of the element's type.
    return getValidListMember(slot, *slot, Record<T>::kListType, /*allowNull=*/0);
}

template <typename T>
ReturnCode* addElement(CIMList** slot, T* element, std::u16string_view messageWithoutList) {
    // Refused before the list is made, so a null element does not leave an empty list behind.
    if (!element) return logged(failure(CIM_ERR_INVALID_PARAMETER));
    if (!createList<T>(slot)) return logged(failure(CIM_ERR_FAILED, messageWithoutList));
    // The element's own name is the key for the replacement, so it must be set before the element
    // is added.
    return replaceInCIMBaseListByName(*slot, Record<T>::kListType, element->name, element, nullptr,
                                      freeElement<T>, Record<T>::kName);
}

}  // namespace

int setStringMember(CIMString** slot, CIMString* string, int allowNull) {
    // Refused before the slot is touched, so the old string stays in place.
    if (!string && !allowNull) return failed(u"setStringMember - Illegal CCIMString member value passed");
    return replace(slot, string, freeCIMString);
}

int setListMember(CIMList** slot, CIMList* list, int allowNull, CIMListFreeFunction freeFunction) {
    if (!list && !allowNull) return failed(u"setListMember - Illegal CCIMList member value passed");
    return replace(slot, list, freeFunction);
}

int setValueMember(CIMValue** slot, CIMValue* value, CIMType type, int allowNull) {
    // The old value goes first, even if the replacement below cannot be made; the slot is null in
    // that case.
    replace(slot, value, freeCIMValue);
    if (value || allowNull) return 1;
    // The type is used just here, to make a null value of the right type for a slot that must not
    // be null.
    return storeNew(slot, newCIMValueNULL(type), u"setValueMember: Could not create Zero Object");
}

int getValidStringMember(CIMString** result, CIMString* string, int allowNull) {
    // A null that is not allowed is replaced with a new empty string, which then belongs to
    // whoever holds the result.
    if (string || allowNull) return storeAsIs(result, string);
    return storeNew(result, newCIMStringEmpty(),
                    u"getValidStringMember - Could not allocate CCIMString member");
}

int getValidListMember(CIMList** slot, CIMList* list, CIMListType type, int allowNull) {
    if (list || allowNull) return storeAsIs(slot, list);
    // Lists of these three types can be made here. For another type, a null list that is not
    // allowed ends in a failure with the slot null.
    const bool creatable = type == kListMethod || type == kListQualifier || type == kListProperty;
    return storeNew(slot, creatable ? newList(type) : nullptr,
                    u"getValidListMember - Could not allocate CCIMList member");
}

int getValidValueMember(CIMValue** result, CIMValue* value, int allowNull) {
    if (value || allowNull) return storeAsIs(result, value);
    return storeNew(result, newCIMValueEmpty(), u"getValidValueMember - Could not allocate CCIMValue member");
}

int copyStringMember(CIMString** slot, const CIMString* string) {
    return storeCopy(slot, string, copyCIMString,
                     u"copyStringMember - Could not copy CCIMString type member");
}

int copyListMember(CIMList** slot, const CIMList* list, CIMListCopyFunction copyFunction) {
    // The copy function decides how deep the copy goes and signals failure by returning null.
    return storeCopy(slot, list, copyFunction, u"copyListMember - could not copy CCIMList member");
}

int copyValueMember(CIMValue** slot, const CIMValue* value) {
    return storeCopy(slot, value, copyCIMValue, u"copyListMember - could not copy CCIMValue member");
}

// ---- Elements

CIMQualifier* elementGetQualifier(CIMList* const* slot, const CIMString* name) {
    return getQualifierByName(*slot, name);
}

ReturnCode* elementAddQualifier(CIMList** slot, CIMQualifier* qualifier) {
    return addElement(slot, qualifier, u"elementAddQualifier: Could not allocate new CCIMQualifierList");
}

ReturnCode* elementRemoveQualifier(CIMList** slot, const CIMString* name) {
    return logged(removeFromCIMQualifierList(*slot, name));
}

ReturnCode* elementAddProperty(CIMList** slot, CIMProperty* property) {
    return addElement(slot, property, u"elementAddProperty - Could not allocate new CCIMPropertyList");
}

ReturnCode* elementRemoveProperty(CIMList** slot, const CIMString* name) {
    return removeFromCIMPropertyList(*slot, name);
}

CIMMethod* elementGetMethod(CIMList** slot, const CIMString* name) {
    // Takes a slot it can write to, unlike elementGetQualifier, because a lookup in a null slot
    // first creates the method list.
    if (!createList<CIMMethod>(slot))
        return failed(u"elementGetMethod: Could not retrieve valid CCIMMethodList");
    return getMethodByName(*slot, name);
}

ReturnCode* elementAddMethod(CIMList** slot, CIMMethod* method) {
    return addElement(slot, method, u"elementAddMethod:Could not allocate new CCIMMethodList type");
}

ReturnCode* elementRemoveMethod(CIMList** slot, const CIMString* name) {
    // Gives the removal a list to search where the slot was null.
    createList<CIMMethod>(slot);
    return logged(removeFromCIMMethodList(*slot, name));
}
