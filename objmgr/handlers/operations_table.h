// The operations table and the handlers behind its slots, whose contracts kelvor/handle.h gives.
#pragma once

#include "kelvor/handle.h"

namespace kelvor::objmgr {

/// Static, as a module's thread may hold its address for longer than the run lasts.
extern KelvorHandle operationsTable;

// namespaces.cpp
ReturnCode* ozm_CreateNamespace(CIMInstance* description, CIMObjectPath** created);
ReturnCode* ozm_DeleteNamespace(CIMObjectPath* path);
ReturnCode* ozm_EnumNamespace(CIMObjectPath* path, int ignored, CIMList** paths);

// qualifier_types.cpp
ReturnCode* ozm_DeleteQualifierType(CIMObjectPath* path);
ReturnCode* ozm_GetQualifierType(CIMString* nameSpace, CIMString* name, CIMQualifierType** declaration);
ReturnCode* ozm_SetQualifierType(CIMObjectPath* path, CIMQualifierType* declaration);
ReturnCode* ozm_EnumQualTypes(CIMObjectPath* path, CIMList** declarations);

// classes.cpp
ReturnCode* ozm_EnumClassNames(CIMObjectPath* path, int deep, CIMList** paths);
ReturnCode* ozm_EnumClasses(CIMObjectPath* path, int deep, int localOnly, int includeQualifiers,
                            int includeClassOrigin, CIMList** classes);
ReturnCode* ozm_CreateClass(CIMObjectPath* path, CIMClass* newClass);
ReturnCode* ozm_DeleteClass(CIMObjectPath* path);
ReturnCode* ozm_GetClass(CIMObjectPath* path, int localOnly, int includeQualifiers, int includeClassOrigin,
                         CIMList* propertyNames, CIMClass** found);
ReturnCode* ozm_SetClass(CIMObjectPath* path, CIMClass* modified);

// properties.cpp
ReturnCode* ozm_GetProperty(CIMObjectPath* path, CIMString* name, CIMValue** value);
ReturnCode* ozm_SetProperty(CIMObjectPath* path, CIMString* name, CIMValue* value);

// instances.cpp
ReturnCode* ozm_SetInstance(CIMObjectPath* path, CIMInstance* modified, int includeQualifiers,
                            CIMList* propertyNames);
ReturnCode* ozm_CreateInstance(CIMObjectPath* path, CIMInstance* instance, CIMObjectPath** created);
ReturnCode* ozm_DeleteInstance(CIMObjectPath* path);
ReturnCode* ozm_GetInstance(CIMObjectPath* path, int localOnly, int includeQualifiers, int includeClassOrigin,
                            CIMList* propertyNames, CIMInstance** found);
ReturnCode* ozm_InvokeMethod(CIMObjectPath* path, CIMString* method, CIMList* inParameters,
                             CIMList* outParameters, CIMValue** returnValue);

// instance_enumerations.cpp
ReturnCode* ozm_EnumInstances(CIMObjectPath* path, int localOnly, int deep, int includeQualifiers,
                              int includeClassOrigin, CIMList* propertyNames, CIMList** instances);
ReturnCode* ozm_EnumInstanceNames(CIMObjectPath* path, CIMList** paths);

// query.cpp
ReturnCode* ozm_ExecQuery(CIMObjectPath* path, CIMString* query, CIMString* language, CIMList** instances);

// associations.cpp
ReturnCode* ozm_Associators(CIMObjectPath* path, CIMString* assocClass, CIMString* resultClass,
                            CIMString* role, CIMString* resultRole, int includeQualifiers,
                            int includeClassOrigin, CIMList* propertyNames, CIMList** objects);
ReturnCode* ozm_AssociatorNames(CIMObjectPath* path, CIMString* assocClass, CIMString* resultClass,
                                CIMString* role, CIMString* resultRole, CIMList** paths);
ReturnCode* ozm_References(CIMObjectPath* path, CIMString* resultClass, CIMString* role,
                           int includeQualifiers, int includeClassOrigin, CIMList* propertyNames,
                           CIMList** objects);
ReturnCode* ozm_ReferenceNames(CIMObjectPath* path, CIMString* resultClass, CIMString* role, CIMList** paths);

// thread_names.cpp
const char* ozm_getUserName();
void ozm_setUserName(const char* name);
const char* ozm_getRoleName();
void ozm_setRoleName(const char* name);

}  // namespace kelvor::objmgr
