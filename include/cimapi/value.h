// Typed values.
//
// The "data" that a value takes and gives depends on its type:
//   numbers, BOOLEAN (32 bits), CHAR16   the address of the number, which is copied
//   DATETIME                             the wide text, of which 25 characters at most are copied
//   STRING, REFERENCE, OBJECT, CLASS     the CIMString, path, instance or class, which the value takes
//   narrow text, arrays                  the text or the list of CIMValue, which the value takes
// NULL data makes a null value, and so does a CIMString without a buffer.
//
// Empty is not null. A STRING value whose CIMString has a buffer of length 0 is "", and an array whose
// list has no elements is [] unless its null flag is set (a null array holds an empty list too). Make
// "" with kelvor::newStringValue or newCIMValue(kTypeString, kelvor::newString(u"")), never with
// newCIMString(u"") or copyCIMString, which drop the buffer. Tell null from empty by the value's
// isNull alone, never by the length of its text or list. Copies keep the difference.
#pragma once

#include "cimapi/list.h"

/// A null value of type EMPTY.
OZM_API CIMValue* newCIMValueEmpty();
OZM_API CIMValue* newCIMValueNULL(CIMType type);
OZM_API CIMValue* newCIMValue(CIMType type, const void* data);
/// Keeps the null flag: an empty array copies to an empty array, a null one to a null one.
OZM_API CIMValue* copyCIMValue(const CIMValue* value);
/// Frees what the value holds. The record stays valid, as a null EMPTY value.
OZM_API void freeCIMValue(CIMValue* value);
OZM_API int isValidCIMValue(const CIMValue* value);

/// Frees the old data and keeps the reference class. A failure leaves the value EMPTY.
OZM_API ReturnCode* setCIMValue(CIMValue* value, CIMType type, const void* data);
/// The data is NULL for a null value, but a null array gives its empty list. count, which may be
/// NULL, receives the length of an array, else 0.
OZM_API ReturnCode* getCIMValue(const CIMValue* value, void** data, uint32_t* count = nullptr);
OZM_API void setCIMValueReferenceType(CIMValue* value, CIMString* className);
OZM_API CIMString* getCIMValueReferenceType(const CIMValue* value);

OZM_API CIMType getCIMValueType(const CIMValue* value);
/// The length of an array, the bytes of a number, and 4 for what is held by pointer.
OZM_API uint32_t getCIMValueTypeSize(const CIMValue* value);
OZM_API uint32_t getCIMValueNumElements(const CIMValue* value);
OZM_API int isCIMValueArray(const CIMValue* value);
/// Texts compare ignoring case, a null number equals 0, and instances and classes are never equal.
OZM_API int isCIMValueEqual(const CIMValue* a, const CIMValue* b);

/// The static name, such as "UINT8_ARRAY", or NULL.
OZM_API const char16_t* getTypeString(CIMType type);
OZM_API int isValidType(CIMType type);

/// The bare text of a number, BOOLEAN, CHAR16, STRING or DATETIME, reals with six decimals. NULL for
/// a null value and for the other types.
OZM_API char* getCharFromCIMValue(const CIMValue* value);
/// Reads the number or the CHAR16 with which the text starts; NULL when there is none, or when it
/// does not fit the type.
OZM_API CIMValue* getCIMValueFromChar(CIMType type, const char* text);
/// The text for messages: strings quoted and escaped, arrays in brackets, "(null)".
OZM_API ReturnCode* getCIMValueAsString(const CIMValue* value, CIMString** text);

CIM_DECLARE_LIST(CIMValue);
OZM_API CIMList* copyCIMValueList(const CIMList* list);
OZM_API int isEmptyCIMValueList(const CIMList* list);
OZM_API uint32_t getCIMValueListLength(const CIMList* list);
OZM_API ReturnCode* removeFromCIMValueList(CIMList* list, CIMValue* element);
OZM_API ReturnCode* getCIMValueListAsString(const CIMList* list, CIMString** text);
