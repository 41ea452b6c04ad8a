// The operations table, through which every module reaches the object manager without linking it.
#pragma once

#include <cstddef>

struct CIMClass;
struct CIMInstance;
struct CIMList;
struct CIMObjectPath;
struct CIMQualifierType;
struct CIMString;
struct CIMValue;
struct OZMREPFT;
struct ReturnCode;
struct SECURITYFT;

/// The caller owns the ReturnCode and what a slot stores in its out-parameter, which it does only on
/// success. Arguments stay the caller's, but a path that is bound for a provider and names no host
/// is given this machine's address. Flags are 0 or 1. A NULL list of property names means all of
/// them, and a NULL or empty filter none. Any thread may call, any number at once.
struct KelvorHandle {
    void* unused0;

    /// The instance's property "Name" names the namespace.
    ReturnCode* (*ozm_CreateNamespace)(CIMInstance* description, CIMObjectPath** created);
    ReturnCode* (*ozm_DeleteNamespace)(CIMObjectPath* path);
    ReturnCode* (*ozm_EnumNamespace)(CIMObjectPath* path, int ignored, CIMList** paths);

    /// What lies below the path's class, or in its namespace when it names no class.
    ReturnCode* (*ozm_EnumClassNames)(CIMObjectPath* path, int deep, CIMList** paths);
    ReturnCode* (*ozm_EnumClasses)(CIMObjectPath* path, int deep, int localOnly, int includeQualifiers,
                                   int includeClassOrigin, CIMList** classes);

    /// The path holds the qualifier type's name in the place of a class name.
    ReturnCode* (*ozm_DeleteQualifierType)(CIMObjectPath* path);
    ReturnCode* (*ozm_GetQualifierType)(CIMString* nameSpace, CIMString* name,
                                        CIMQualifierType** declaration);
    ReturnCode* (*ozm_SetQualifierType)(CIMObjectPath* path, CIMQualifierType* declaration);
    ReturnCode* (*ozm_EnumQualTypes)(CIMObjectPath* path, CIMList** declarations);

    /// The class must name its namespace, as the path does.
    ReturnCode* (*ozm_CreateClass)(CIMObjectPath* path, CIMClass* newClass);
    ReturnCode* (*ozm_DeleteClass)(CIMObjectPath* path);
    ReturnCode* (*ozm_GetClass)(CIMObjectPath* path, int localOnly, int includeQualifiers,
                                int includeClassOrigin, CIMList* propertyNames, CIMClass** found);
    /// Always fails: a stored class is never modified.
    ReturnCode* (*ozm_SetClass)(CIMObjectPath* path, CIMClass* modified);

    ReturnCode* (*ozm_GetProperty)(CIMObjectPath* path, CIMString* name, CIMValue** value);
    /// A NULL value sets the property to null.
    ReturnCode* (*ozm_SetProperty)(CIMObjectPath* path, CIMString* name, CIMValue* value);

    void* unused16;

    ReturnCode* (*ozm_SetInstance)(CIMObjectPath* path, CIMInstance* modified, int includeQualifiers,
                                   CIMList* propertyNames);
    ReturnCode* (*ozm_CreateInstance)(CIMObjectPath* path, CIMInstance* instance, CIMObjectPath** created);
    ReturnCode* (*ozm_DeleteInstance)(CIMObjectPath* path);
    ReturnCode* (*ozm_EnumInstances)(CIMObjectPath* path, int localOnly, int deep, int includeQualifiers,
                                     int includeClassOrigin, CIMList* propertyNames, CIMList** instances);
    ReturnCode* (*ozm_EnumInstanceNames)(CIMObjectPath* path, CIMList** paths);
    /// Succeeds with a NULL instance when the provider does.
    ReturnCode* (*ozm_GetInstance)(CIMObjectPath* path, int localOnly, int includeQualifiers,
                                   int includeClassOrigin, CIMList* propertyNames, CIMInstance** found);

    ReturnCode* (*ozm_ExecQuery)(CIMObjectPath* path, CIMString* query, CIMString* language,
                                 CIMList** instances);
    /// The parameters are property lists; the provider adds to outParameters. The return value may
    /// be NULL after a success.
    ReturnCode* (*ozm_InvokeMethod)(CIMObjectPath* path, CIMString* method, CIMList* inParameters,
                                    CIMList* outParameters, CIMValue** returnValue);

    /// The objects are classes for a class path and instances for an instance path.
    ReturnCode* (*ozm_Associators)(CIMObjectPath* path, CIMString* assocClass, CIMString* resultClass,
                                   CIMString* role, CIMString* resultRole, int includeQualifiers,
                                   int includeClassOrigin, CIMList* propertyNames, CIMList** objects);
    ReturnCode* (*ozm_AssociatorNames)(CIMObjectPath* path, CIMString* assocClass, CIMString* resultClass,
                                       CIMString* role, CIMString* resultRole, CIMList** paths);
    ReturnCode* (*ozm_References)(CIMObjectPath* path, CIMString* resultClass, CIMString* role,
                                  int includeQualifiers, int includeClassOrigin, CIMList* propertyNames,
                                  CIMList** objects);
    ReturnCode* (*ozm_ReferenceNames)(CIMObjectPath* path, CIMString* resultClass, CIMString* role,
                                      CIMList** paths);

    /// Both answer CIM_ERR_FAILED while no indication service runs.
    ReturnCode* (*ozm_DeliverIndication)(CIMString* nameSpace, CIMInstance* indication);
    ReturnCode* (*ozm_RemoveIndicationListener)(CIMString* listener);
    int (*ozm_IsIndicationServiceRunning)();

    OZMREPFT* repository;
    SECURITYFT* security;

    /// On whose behalf the calling thread works. A setter keeps a copy, and NULL clears it; a getter
    /// answers that copy, which lasts until the thread sets another or ends, or NULL.
    const char* (*ozm_getUserName)();
    void (*ozm_setUserName)(const char* name);
    const char* (*ozm_getRoleName)();
    void (*ozm_setRoleName)(const char* name);
};

// Modules outside the system call the table by position, so every word keeps its place.
#define KELVOR_CHECK_WORD(word, member) \
    static_assert(offsetof(KelvorHandle, member) == (word) * sizeof(void*), #member);
KELVOR_CHECK_WORD(0, unused0)
KELVOR_CHECK_WORD(1, ozm_CreateNamespace)
KELVOR_CHECK_WORD(2, ozm_DeleteNamespace)
KELVOR_CHECK_WORD(3, ozm_EnumNamespace)
KELVOR_CHECK_WORD(4, ozm_EnumClassNames)
KELVOR_CHECK_WORD(5, ozm_EnumClasses)
KELVOR_CHECK_WORD(6, ozm_DeleteQualifierType)
KELVOR_CHECK_WORD(7, ozm_GetQualifierType)
KELVOR_CHECK_WORD(8, ozm_SetQualifierType)
KELVOR_CHECK_WORD(9, ozm_EnumQualTypes)
KELVOR_CHECK_WORD(10, ozm_CreateClass)
KELVOR_CHECK_WORD(11, ozm_DeleteClass)
KELVOR_CHECK_WORD(12, ozm_GetClass)
KELVOR_CHECK_WORD(13, ozm_SetClass)
KELVOR_CHECK_WORD(14, ozm_GetProperty)
KELVOR_CHECK_WORD(15, ozm_SetProperty)
KELVOR_CHECK_WORD(16, unused16)
KELVOR_CHECK_WORD(17, ozm_SetInstance)
KELVOR_CHECK_WORD(18, ozm_CreateInstance)
KELVOR_CHECK_WORD(19, ozm_DeleteInstance)
KELVOR_CHECK_WORD(20, ozm_EnumInstances)
KELVOR_CHECK_WORD(21, ozm_EnumInstanceNames)
KELVOR_CHECK_WORD(22, ozm_GetInstance)
KELVOR_CHECK_WORD(23, ozm_ExecQuery)
KELVOR_CHECK_WORD(24, ozm_InvokeMethod)
KELVOR_CHECK_WORD(25, ozm_Associators)
KELVOR_CHECK_WORD(26, ozm_AssociatorNames)
KELVOR_CHECK_WORD(27, ozm_References)
KELVOR_CHECK_WORD(28, ozm_ReferenceNames)
KELVOR_CHECK_WORD(29, ozm_DeliverIndication)
KELVOR_CHECK_WORD(30, ozm_RemoveIndicationListener)
KELVOR_CHECK_WORD(31, ozm_IsIndicationServiceRunning)
KELVOR_CHECK_WORD(32, repository)
KELVOR_CHECK_WORD(33, security)
KELVOR_CHECK_WORD(34, ozm_getUserName)
KELVOR_CHECK_WORD(35, ozm_setUserName)
KELVOR_CHECK_WORD(36, ozm_getRoleName)
KELVOR_CHECK_WORD(37, ozm_setRoleName)
#undef KELVOR_CHECK_WORD
static_assert(sizeof(KelvorHandle) == 38 * sizeof(void*));
