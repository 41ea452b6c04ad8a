// Instances. A key lives twice, among the properties and as a copy in the path; the operations that
// add or mark a key keep the two in step.
#pragma once

#include "cimapi/list.h"

/// With a path whose members are all NULL.
OZM_API CIMInstance* newInstanceEmpty();
/// Copies the keys among the properties into the path.
OZM_API CIMInstance* newInstance(CIMString* className, CIMString* nameSpace, CIMList* properties);
OZM_API CIMInstance* copyCIMInstance(const CIMInstance* instance);
OZM_API void freeCIMInstance(CIMInstance* instance);
OZM_API int isValidCIMInstance(const CIMInstance* instance);

OZM_API CIMObjectPath* getInstanceObjectPath(const CIMInstance* instance);
OZM_API int setInstanceObjectPath(CIMInstance* instance, CIMObjectPath* path);
/// The "name" of an instance is that of its class.
OZM_API CIMString* getInstanceName(const CIMInstance* instance);
OZM_API CIMString* getCIMInstanceNameVoid(const void* instance);
OZM_API int setInstanceName(CIMInstance* instance, CIMString* className);
OZM_API CIMString* getInstanceNameSpace(const CIMInstance* instance);
OZM_API int setInstanceNameSpace(CIMInstance* instance, CIMString* nameSpace);
OZM_API int setInstanceHostFromObjectPath(CIMInstance* instance, const CIMObjectPath* source);
/// The keys of the path, and a copy of them; NULL when it has no key list.
OZM_API CIMList* getCIMInstanceKeys(const CIMInstance* instance);
OZM_API CIMList* copyCIMInstanceKeys(const CIMInstance* instance);

OZM_API CIMList* instanceGetPropertyList(const CIMInstance* instance);
OZM_API CIMProperty* instanceGetProperty(const CIMInstance* instance, const CIMString* name);
/// Replaces a namesake. A key is also copied into the path; any other property leaves the path alone.
OZM_API ReturnCode* instanceAddProperty(CIMInstance* instance, CIMProperty* property);
/// Makes a property a key and copies it into the path; 0 when there is none of that name.
OZM_API int markInstancePrimaryKey(CIMInstance* instance, const CIMString* name);
/// getValueOfProperty, or CIM_ERR_NO_SUCH_PROPERTY.
OZM_API ReturnCode* getValueOfInstProperty(const CIMInstance* instance, const CIMString* name, void** data,
                                           CIMType expected, uint32_t* count = nullptr);
/// Adds a propagated property of a copy of the name and newCIMValue(type, data). When it replaces a
/// key, it is a key.
OZM_API ReturnCode* setValueOfInstProperty(CIMInstance* instance, const CIMString* name, const void* data,
                                           CIMType type);

/// "Instance of //namespace/Class { a=1,b=2 }"
OZM_API ReturnCode* getCIMInstanceAsString(const CIMInstance* instance, CIMString** text);

CIM_DECLARE_LIST(CIMInstance);
OZM_API CIMList* copyCIMInstanceList(const CIMList* list);
OZM_API int isEmptyCIMInstanceList(const CIMList* list);
OZM_API int isValidCIMInstanceList(const CIMList* list);
/// Both act on the first instance of that class.
OZM_API ReturnCode* replaceInCIMInstanceListByName(CIMList* list, const CIMString* name,
                                                   CIMInstance* element);
OZM_API ReturnCode* removeFromCIMInstanceList(CIMList* list, const CIMString* name);
