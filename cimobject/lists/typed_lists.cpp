// The typed list families. Each macro defines one group of exports for a record T, from the base
// layer and from what Record<T> knows; the table at the end says which record has which group.
#include "cimapi/conveniences.h"

using namespace kelvor;

// clang-format off
#define DEFINE_LIST(T) \
    CIMList* new##T##List() { return newList(Record<T>::kListType); } \
    void free##T##List(CIMList* list) { freeListOf<T>(list); } \
    T* get##T##At(const CIMList* list, uint32_t index) { return static_cast<T*>(getElementAt(list, index)); } \
    T* getCurrent##T(const CIMList* node) { return static_cast<T*>(getCurrentElement(node)); } \
    CIMList* getFirst##T(const CIMList* list) { return getFirst(list); } \
    CIMList* getLast##T(const CIMList* list) { return getLast(list); } \
    CIMList* getNext##T(const CIMList* node) { return getNext(node); } \
    CIMList* getPrev##T(const CIMList* node) { return getPrev(node); } \
    int hasNext##T(const CIMList* node) { return hasNext(node); } \
    int hasPrev##T(const CIMList* node) { return hasPrev(node); } \
    ReturnCode* appendTo##T##List(CIMList* list, T* element) { \
        return appendToCIMBaseList(list, Record<T>::kListType, element, nullptr); \
    } \
    ReturnCode* prependTo##T##List(CIMList* list, T* element) { \
        return prependToCIMBaseList(list, Record<T>::kListType, element, nullptr); \
    } \
    ReturnCode* putIn##T##List(CIMList* list, T* element, uint32_t index) { \
        return putInCIMBaseList(list, Record<T>::kListType, element, index, nullptr); \
    }

// The NULL test is needed because isEmptyCIMList answers 0 for NULL, which would make a list that
// does not exist look filled. A node other than the head is not taken for an empty list.
#define DEFINE_IS_EMPTY(T) \
    int isEmpty##T##List(const CIMList* list) { return !list || isEmptyCIMList(list); }

// Goes straight to getLength, which walks the ring on each call, so a loop should not ask again at
// every step. NULL has length 0.
#define DEFINE_LENGTH(T) \
    uint32_t get##T##ListLength(const CIMList* list) { return getLength(list); }

// The free function travels with the copy function because a copy can fail halfway, and the
// elements copied up to then have to be disposed of, as copyList does.
#define DEFINE_COPY(T) \
    CIMList* copy##T##List(const CIMList* list) { \
        return copyCIMBaseList(list, Record<T>::kListType, copyElement<T>, freeElement<T>); \
    }

// For records that are removed by the element itself rather than by a name. DEFINE_EDIT_BY_NAME
// generates a function called removeFrom...List as well, but with a name as its argument; no
// record in the table has both groups.
#define DEFINE_REMOVE_BY_ELEMENT(T) \
    ReturnCode* removeFrom##T##List(CIMList* list, T* element) { \
        return removeFromCIMBaseList(list, Record<T>::kListType, element, freeElement<T>); \
    }

// Needs Record<T>::kName, so it compiles only for a record that has one.
// DEFINE_EDIT_BY_NAME(CIMProperty) yields replaceInCIMPropertyListByName and
// removeFromCIMPropertyList; the latter takes a name although its own name does not say so.
#define DEFINE_EDIT_BY_NAME(T) \
    ReturnCode* replaceIn##T##ListByName(CIMList* list, const CIMString* name, T* element) { \
        return replaceInCIMBaseListByName(list, Record<T>::kListType, name, element, nullptr, freeElement<T>, \
                                          Record<T>::kName); \
    } \
    ReturnCode* removeFrom##T##List(CIMList* list, const CIMString* name) { \
        return removeFromCIMBaseListByName(list, Record<T>::kListType, name, freeElement<T>, Record<T>::kName); \
    }

// The function name is an argument because the exports follow no single pattern: CIMClass has
// getCIMClassByName, but CIMMethod has getMethodByName.
#define DEFINE_GET_BY_NAME(T, function) \
    T* function(const CIMList* list, const CIMString* name) { \
        return static_cast<T*>(getBaseByName(list, Record<T>::kListType, name, Record<T>::kName)); \
    }

// Each line here creates exported functions whose full names appear nowhere in this source:
// DEFINE_LENGTH(CIMMethod) is getCIMMethodListLength. Dropping a line takes those functions away
// from callers. The groups differ on purpose of the table alone: CIMClass has no length or copy,
// and ReturnCode has only the basic group.
DEFINE_LIST(CIMClass)
DEFINE_IS_EMPTY(CIMClass)
DEFINE_EDIT_BY_NAME(CIMClass)
DEFINE_GET_BY_NAME(CIMClass, getCIMClassByName)

DEFINE_LIST(CIMInstance)
DEFINE_IS_EMPTY(CIMInstance)
DEFINE_COPY(CIMInstance)
DEFINE_EDIT_BY_NAME(CIMInstance)

DEFINE_LIST(CIMMethod)
DEFINE_IS_EMPTY(CIMMethod)
DEFINE_LENGTH(CIMMethod)
DEFINE_COPY(CIMMethod)
DEFINE_EDIT_BY_NAME(CIMMethod)
DEFINE_GET_BY_NAME(CIMMethod, getMethodByName)

DEFINE_LIST(CIMObjectPath)
DEFINE_IS_EMPTY(CIMObjectPath)
DEFINE_LENGTH(CIMObjectPath)
DEFINE_COPY(CIMObjectPath)
DEFINE_GET_BY_NAME(CIMObjectPath, getObjectPathByName)

DEFINE_LIST(CIMProperty)
DEFINE_IS_EMPTY(CIMProperty)
DEFINE_LENGTH(CIMProperty)
DEFINE_COPY(CIMProperty)
DEFINE_EDIT_BY_NAME(CIMProperty)
DEFINE_GET_BY_NAME(CIMProperty, getCIMPropertyByName)

DEFINE_LIST(CIMQualifier)
DEFINE_IS_EMPTY(CIMQualifier)
DEFINE_LENGTH(CIMQualifier)
DEFINE_COPY(CIMQualifier)
DEFINE_EDIT_BY_NAME(CIMQualifier)
DEFINE_GET_BY_NAME(CIMQualifier, getQualifierByName)

DEFINE_LIST(CIMQualifierType)
DEFINE_IS_EMPTY(CIMQualifierType)
DEFINE_LENGTH(CIMQualifierType)
DEFINE_COPY(CIMQualifierType)
DEFINE_EDIT_BY_NAME(CIMQualifierType)
DEFINE_GET_BY_NAME(CIMQualifierType, getQualifierTypeByName)

DEFINE_LIST(CIMString)
DEFINE_IS_EMPTY(CIMString)
DEFINE_LENGTH(CIMString)
DEFINE_COPY(CIMString)
DEFINE_REMOVE_BY_ELEMENT(CIMString)

DEFINE_LIST(CIMValue)
DEFINE_IS_EMPTY(CIMValue)
DEFINE_LENGTH(CIMValue)
DEFINE_COPY(CIMValue)
DEFINE_REMOVE_BY_ELEMENT(CIMValue)

DEFINE_LIST(ReturnCode)
// clang-format on
