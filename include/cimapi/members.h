// The operations on the pointer fields ("slots") of a record that all records share.
#pragma once

#include "cimapi/property.h"

using CIMListFreeFunction = void (*)(CIMList* list);
using CIMListCopyFunction = CIMList* (*)(const CIMList* list);

/// Each frees what the slot held and takes the new member. Where NULL is not allowed, a NULL string
/// or list is refused and a NULL value becomes a null value of the type.
OZM_API int setStringMember(CIMString** slot, CIMString* string, int allowNull);
OZM_API int setListMember(CIMList** slot, CIMList* list, int allowNull, CIMListFreeFunction freeFunction);
OZM_API int setValueMember(CIMValue** slot, CIMValue* value, CIMType type, int allowNull);

/// Each stores its argument or, for a NULL that is not allowed, a new empty member. The only lists
/// that it can make are those of methods, qualifiers and properties.
OZM_API int getValidStringMember(CIMString** result, CIMString* string, int allowNull);
OZM_API int getValidListMember(CIMList** slot, CIMList* list, CIMListType type, int allowNull);
OZM_API int getValidValueMember(CIMValue** result, CIMValue* value, int allowNull);

/// Each stores a copy, or NULL for NULL, without freeing what the slot held.
OZM_API int copyStringMember(CIMString** slot, const CIMString* string);
OZM_API int copyListMember(CIMList** slot, const CIMList* list, CIMListCopyFunction copyFunction);
OZM_API int copyValueMember(CIMValue** slot, const CIMValue* value);

/// Adding creates the list when the slot is NULL, and replaces a namesake in its place. Removing
/// frees the element, or answers CIM_ERR_NOT_FOUND. All three operations on methods create the list.
OZM_API CIMQualifier* elementGetQualifier(CIMList* const* slot, const CIMString* name);
OZM_API ReturnCode* elementAddQualifier(CIMList** slot, CIMQualifier* qualifier);
OZM_API ReturnCode* elementRemoveQualifier(CIMList** slot, const CIMString* name);
inline CIMProperty* elementGetProperty(CIMList* const* slot, const CIMString* name) {
    return getCIMPropertyByName(*slot, name);
}
OZM_API ReturnCode* elementAddProperty(CIMList** slot, CIMProperty* property);
OZM_API ReturnCode* elementRemoveProperty(CIMList** slot, const CIMString* name);
OZM_API CIMMethod* elementGetMethod(CIMList** slot, const CIMString* name);
OZM_API ReturnCode* elementAddMethod(CIMList** slot, CIMMethod* method);
OZM_API ReturnCode* elementRemoveMethod(CIMList** slot, const CIMString* name);
