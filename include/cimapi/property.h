// Properties, which also serve as the parameters of a method and the keys of a path.
#pragma once

#include "cimapi/list.h"

/// A NULL value becomes a null value of the type. Only the name is required.
OZM_API CIMProperty* newProperty(CIMString* name, CIMString* classOrigin, CIMValue* value, CIMType type,
                                 CIMList* qualifiers, uint32_t propagated);
/// Marked as a key and as propagated.
OZM_API CIMProperty* newPropertyKey(CIMString* name, CIMString* classOrigin, CIMValue* value);
OZM_API CIMProperty* copyProperty(const CIMProperty* property);
/// The copy of a key is still a key.
OZM_API CIMProperty* copyPropertyNoQualifierOrOrigin(const CIMProperty* property);
OZM_API void freeProperty(CIMProperty* property);
OZM_API int isValidCIMProperty(const CIMProperty* property);

OZM_API CIMString* getPropertyName(const CIMProperty* property);
OZM_API CIMString* getCIMPropertyNameVoid(const void* property);
OZM_API int setPropertyName(CIMProperty* property, CIMString* name);
OZM_API CIMString* getPropertyOrigin(const CIMProperty* property);
OZM_API ReturnCode* setPropertyOrigin(CIMProperty* property, CIMString* classOrigin);

OZM_API CIMValue* propertyGetValue(const CIMProperty* property);
/// Replaces the value, and with it the type.
OZM_API ReturnCode* propertyAddValue(CIMProperty* property, CIMValue* value);
/// kTypeInvalid without a value.
OZM_API CIMType propertyGetType(const CIMProperty* property);
OZM_API int propertyIsRefType(const CIMProperty* property);
/// The class name of the path that a reference holds, or NULL.
OZM_API CIMString* propertyGetRefType(const CIMProperty* property);
/// getCIMValue, or CIM_ERR_TYPE_MISMATCH.
OZM_API ReturnCode* getValueOfProperty(const CIMProperty* property, void** data, CIMType expected,
                                       uint32_t* count = nullptr);
/// Replaces the value by newCIMValue(type, data).
OZM_API ReturnCode* setValueOfProperty(CIMProperty* property, const void* data, CIMType type);

OZM_API CIMList* propertyGetQualifiers(const CIMProperty* property);
OZM_API CIMQualifier* propertyGetQualifier(const CIMProperty* property, const CIMString* name);
/// Adds or replaces by name. A true KEY makes the property a key; a false one does not undo that.
OZM_API ReturnCode* propertyAddQualifier(CIMProperty* property, CIMQualifier* qualifier);
/// Removing KEY ends its being a key.
OZM_API ReturnCode* propertyRemoveQualifer(CIMProperty* property, const CIMString* name);

/// 1 when it is marked, or has a true KEY qualifier, which then marks it.
OZM_API int propertyIsKey(const CIMProperty* property);
OZM_API void setPropertyKey(CIMProperty* property);
/// 1 when it is marked, or has an OVERRIDE qualifier of any value, which then marks it.
OZM_API int propertyIsOverride(const CIMProperty* property);
OZM_API CIMProperty* setPropertyOverride(CIMProperty* property);
OZM_API int isPropertyPropagated(const CIMProperty* property);
OZM_API CIMProperty* setPropertyPropagated(CIMProperty* property, uint32_t propagated);

/// "name=value"
OZM_API ReturnCode* getCIMPropertyAsString(const CIMProperty* property, CIMString** text);

// ---- List

CIM_DECLARE_LIST(CIMProperty);
OZM_API CIMList* copyCIMPropertyList(const CIMList* list);
OZM_API CIMList* copyCIMPropertyListNoQualifiersOrOrigin(const CIMList* list);
OZM_API int isEmptyCIMPropertyList(const CIMList* list);
OZM_API uint32_t getCIMPropertyListLength(const CIMList* list);
OZM_API int isValidCIMPropertyList(const CIMList* list);
OZM_API CIMProperty* getCIMPropertyByName(const CIMList* list, const CIMString* name);
OZM_API ReturnCode* replaceInCIMPropertyListByName(CIMList* list, const CIMString* name,
                                                   CIMProperty* element);
OZM_API ReturnCode* removeFromCIMPropertyList(CIMList* list, const CIMString* name);
/// Both hand the property to the caller.
OZM_API CIMProperty* pullFromCIMPropertyListByName(CIMList* list, const CIMString* name);
OZM_API CIMProperty* removeCurrentCIMProperty(CIMList* node);
/// Moves one property, which replaces its namesake; CIM_ERR_NOT_FOUND when the source lacks it.
OZM_API ReturnCode* movePropertyListToList(CIMList* destination, CIMList* source, const char16_t* name);
/// "a=1,b=2"
OZM_API ReturnCode* getCIMPropertyListAsString(const CIMList* list, CIMString** text);

// ---- Keys

/// Both make a list of copies of the keys. For NULL the first gives NULL, the second an empty list.
OZM_API CIMList* copyCIMPropertyListKeys(const CIMList* list);
OZM_API CIMList* getKeyProperties(const CIMList* list);
/// 1 when the list holds a property of the same name with an equal value.
OZM_API int compareKeyInPropertyList(const CIMProperty* property, const CIMList* list, int keysOnly);
/// Succeeds when the second list holds every key of the first with the same type and value and, if
/// strict, as a key. A different value is CIM_ERR_NOT_FOUND.
OZM_API ReturnCode* comparePropertyListKeys(const CIMList* classProperties, const CIMList* instanceProperties,
                                            uint32_t strict);
/// Marks the properties that are keys in the class. One that is missing fails only when strict is 1.
OZM_API ReturnCode* markPrimaryKeys(CIMList* instanceProperties, const CIMList* classProperties,
                                    uint32_t strict, const char16_t* className);
