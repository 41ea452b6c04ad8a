// The one list of the system, in three layers: generic operations on untyped elements, a base layer
// that adds results and names, and a typed family for each record.
//
// A list owns its elements. Reading a NULL list or node is like reading an empty list, but for
// isEmptyCIMList. Lengths, indexes and names cost a walk: iterate with kelvor::elements.
#pragma once

#include "cimapi/records.h"
#include "ozmlib/export.h"

/// kelvor::freeElement<T> and copyElement<T> serve as the first two.
using CIMFreeFunction = void (*)(void* element);
using CIMCopyFunction = void* (*)(const void* element);
using CIMNameFunction = CIMString* (*)(const void* element);
using CIMValidityFunction = int (*)(const void* element);
using CIMMatchFunction = int (*)(void* listElement, void* element, void* context);
using CIMTextFunction = ReturnCode* (*)(const void* element, CIMString** text);

// ---- Generic operations

OZM_API CIMList* newList(CIMListType type);
/// NULL unless it is given a head and a copy function.
OZM_API CIMList* copyList(const CIMList* list, CIMCopyFunction copyFunction, CIMFreeFunction freeFunction);
/// A NULL function leaves the elements alone.
OZM_API void freeList(CIMList* list, CIMFreeFunction freeFunction);

/// -1 for NULL.
OZM_API CIMListType getListType(const CIMList* node);
OZM_API int isSentinel(const CIMList* node);
/// 1 only for a head without nodes: 0 for NULL.
OZM_API int isEmptyCIMList(const CIMList* list);
/// Given an iterator, counts that node and those after it.
OZM_API uint32_t getLength(const CIMList* list);

OZM_API int appendToList(CIMList* list, void* element);
OZM_API int prependToList(CIMList* list, void* element);
/// Inserts before the node at the index, which must exist.
OZM_API int putInList(CIMList* list, void* element, uint32_t index);
/// Answers the first answer of match that is not 0 and adds nothing; else appends: 1, or -1 on failure.
OZM_API int appendUniqueToList(CIMList* list, void* element, CIMMatchFunction match, void* context);
/// Moves all nodes in one step and releases the head of the source.
OZM_API void appendListToList(CIMList* destination, CIMList* source);
OZM_API void swapData(CIMList* a, CIMList* b);

/// Both hand the element to the caller.
OZM_API void* removeFromList(CIMList* list, const void* element);
OZM_API void* removeFromListByNode(CIMList* node);

OZM_API void* getElementAt(const CIMList* list, uint32_t index);
OZM_API CIMList* findNodeByName(const CIMList* list, const CIMString* name, CIMNameFunction nameFunction);

/// These answer NULL in place of the head.
OZM_API CIMList* getFirst(const CIMList* list);
OZM_API CIMList* getLast(const CIMList* list);
OZM_API CIMList* getNext(const CIMList* node);
OZM_API CIMList* getPrev(const CIMList* node);
OZM_API void* getCurrentElement(const CIMList* node);
OZM_API int hasNext(const CIMList* node);
OZM_API int hasPrev(const CIMList* node);
/// These two go round the ring, the head included.
OZM_API CIMList* getNextIter(const CIMList* node);
OZM_API CIMList* getPrevIter(const CIMList* node);

OZM_API int isValidListSIMPLE(const CIMList* list);
OZM_API int isValidListSTRICT(const CIMList* list);
OZM_API int isValidListVERYSTRICT(const CIMList* list);
OZM_API int isValidListParam(const CIMList* list);

// ---- Base layer. Only newCIMBaseList uses its type, and none uses its validity function.

OZM_API CIMList* newCIMBaseList(CIMListType type);
OZM_API CIMList* copyCIMBaseList(const CIMList* list, CIMListType type, CIMCopyFunction copyFunction,
                                 CIMFreeFunction freeFunction);
OZM_API void freeCIMList(CIMList* list, CIMListType type, CIMFreeFunction freeFunction);

OZM_API ReturnCode* appendToCIMBaseList(CIMList* list, CIMListType type, void* element,
                                        CIMValidityFunction isValid);
OZM_API ReturnCode* prependToCIMBaseList(CIMList* list, CIMListType type, void* element,
                                         CIMValidityFunction isValid);
/// CIM_ERR_INVALID_PARAMETER when there is no node at the index.
OZM_API ReturnCode* putInCIMBaseList(CIMList* list, CIMListType type, void* element, uint32_t index,
                                     CIMValidityFunction isValid);
/// Frees the element of that name and takes its place, or appends when there is none.
OZM_API ReturnCode* replaceInCIMBaseListByName(CIMList* list, CIMListType type, const CIMString* name,
                                               void* element, CIMValidityFunction isValid,
                                               CIMFreeFunction freeFunction, CIMNameFunction nameFunction);

/// These free the element; CIM_ERR_NOT_FOUND when the list does not hold it.
OZM_API ReturnCode* removeFromCIMBaseList(CIMList* list, CIMListType type, void* element,
                                          CIMFreeFunction freeFunction);
OZM_API ReturnCode* removeFromCIMBaseListByIter(CIMList* list, CIMListType type, CIMList* node,
                                                CIMFreeFunction freeFunction);
OZM_API ReturnCode* removeFromCIMBaseListByName(CIMList* list, CIMListType type, const CIMString* name,
                                                CIMFreeFunction freeFunction, CIMNameFunction nameFunction);
/// These hand the element to the caller.
OZM_API void* pullFromCIMBaseListByName(CIMList* list, CIMListType type, const CIMString* name,
                                        CIMNameFunction nameFunction, const void* ignored = nullptr);
OZM_API void* removeCurrentCIMBase(CIMList* node);

OZM_API void* getBaseByName(const CIMList* list, CIMListType type, const CIMString* name,
                            CIMNameFunction nameFunction);
OZM_API void* getCIMBaseAt(const CIMList* list, CIMListType type, uint32_t index);
/// Given a head, answers the head.
OZM_API void* getCurrentCIMBase(const CIMList* node);
OZM_API int isEmptyCIMBaseList(const CIMList* list);
OZM_API uint32_t getCIMBaseListLength(const CIMList* list);
OZM_API int hasNextCIMBase(const CIMList* node);
OZM_API CIMList* getNextCIMBase(const CIMList* node);

/// The prefix, the texts of the elements with commas between them, and the suffix.
OZM_API ReturnCode* getCIMBaseListAsString(const CIMList* list, CIMTextFunction textFunction,
                                           const char16_t* prefix, const char16_t* suffix, CIMString** text);

// ---- Typed families

/// What the list of every record has. The header of the record declares the rest of its family:
/// there "remove" frees the element, "pull" hands it over, and isEmpty<T>List(NULL) is 1.
#define CIM_DECLARE_LIST(T)                                                        \
    OZM_API CIMList* new##T##List();                                               \
    OZM_API void free##T##List(CIMList* list);                                     \
    OZM_API ReturnCode* appendTo##T##List(CIMList* list, T* element);              \
    OZM_API ReturnCode* prependTo##T##List(CIMList* list, T* element);             \
    OZM_API ReturnCode* putIn##T##List(CIMList* list, T* element, uint32_t index); \
    OZM_API T* get##T##At(const CIMList* list, uint32_t index);                    \
    OZM_API T* getCurrent##T(const CIMList* node);                                 \
    OZM_API CIMList* getFirst##T(const CIMList* list);                             \
    OZM_API CIMList* getLast##T(const CIMList* list);                              \
    OZM_API CIMList* getNext##T(const CIMList* node);                              \
    OZM_API CIMList* getPrev##T(const CIMList* node);                              \
    OZM_API int hasNext##T(const CIMList* node);                                   \
    OZM_API int hasPrev##T(const CIMList* node)
