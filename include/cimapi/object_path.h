// The name of a namespace, a class or an instance.
//
// Two spellings are rewritten. The namespace "root/cimv2/interop" becomes "/interop" when a path is
// made and when its namespace is set or read. A path made for the class "__Namespace" becomes one of
// "CIM_Namespace" in "/interop". The string that is replaced is freed, even if it is an argument.
#pragma once

#include "cimapi/list.h"

enum class CIMPathType : int32_t { Invalid, Class, Instance, Namespace };

/// Any member may be NULL.
OZM_API CIMObjectPath* newObjectPath(CIMString* className, CIMString* nameSpace, CIMString* host,
                                     const void* ignored, CIMList* keys);
OZM_API CIMObjectPath* newObjectPathWithName(CIMString* className);
/// Any text may be NULL.
OZM_API CIMObjectPath* newClassObjectPathFromWide(const char16_t* className, const char16_t* nameSpace,
                                                  const char16_t* host);
/// Both copy the class name and the namespace, and fail when either is missing.
OZM_API CIMObjectPath* newClassObjectPathFromInst(const CIMInstance* instance);
OZM_API CIMObjectPath* newObjectPathFromClass(const CIMClass* cimClass);
/// A copy of the instance's whole path.
OZM_API CIMObjectPath* newObjectPathFromInst(const CIMInstance* instance);
OZM_API CIMObjectPath* copyObjectPath(const CIMObjectPath* path);
OZM_API void freeCIMObjectPath(CIMObjectPath* path);
OZM_API int isValidCIMObjectPath(const CIMObjectPath* path);

/// Given a NULL path, these answer NULL or 0.
OZM_API CIMString* getObjectPathName(const CIMObjectPath* path);
OZM_API CIMString* getCIMObjectPathNameVoid(const void* path);
OZM_API int setObjectPathName(CIMObjectPath* path, CIMString* className);
OZM_API CIMString* getObjectPathNameSpace(const CIMObjectPath* path);
OZM_API int setObjectPathNameSpace(CIMObjectPath* path, CIMString* nameSpace);
OZM_API CIMString* getObjectPathHost(const CIMObjectPath* path);
OZM_API int setObjectPathHost(CIMObjectPath* path, CIMString* host);
/// Stores a copy.
OZM_API int setObjectPathHostFromObjectPath(CIMObjectPath* destination, const CIMObjectPath* source);
OZM_API CIMList* getObjectPathKeys(const CIMObjectPath* path);

OZM_API CIMProperty* objectPathGetKey(const CIMObjectPath* path, const CIMString* name);
/// Replaces a namesake.
OZM_API ReturnCode* objectPathAddKey(CIMObjectPath* path, CIMProperty* key);
OZM_API ReturnCode* objectPathRemoveKey(CIMObjectPath* path, const CIMString* name);
/// getValueOfProperty of a key, or CIM_ERR_NO_SUCH_PROPERTY.
OZM_API ReturnCode* getValueofPathProperty(const CIMObjectPath* path, const CIMString* name, void** data,
                                           CIMType expected, uint32_t* count = nullptr);

OZM_API CIMPathType getObjectPathType(const CIMObjectPath* path);
/// 1 when it has a class name and a namespace; the keys do not count.
OZM_API int isValidInstanceObjectPath(const CIMObjectPath* path);
/// Compares namespace, class name and keys, these in any order, as they are stored; never the host.
/// No key list differs from an empty one. ignoreOrigin leaves out the class origins of the keys.
OZM_API int isObjectPathEqual(const CIMObjectPath* a, const CIMObjectPath* b, int ignoreOrigin);
/// //host/namespace:Class.key="value"; CIM_ERR_INVALID_PARAMETER when its members make no path.
OZM_API ReturnCode* getCIMObjectPathAsString(const CIMObjectPath* path, CIMString** text);

CIM_DECLARE_LIST(CIMObjectPath);
OZM_API CIMList* copyCIMObjectPathList(const CIMList* list);
OZM_API int isEmptyCIMObjectPathList(const CIMList* list);
OZM_API uint32_t getCIMObjectPathListLength(const CIMList* list);
OZM_API int isValidCIMObjectPathList(const CIMList* list);
/// By class name.
OZM_API CIMObjectPath* getObjectPathByName(const CIMList* list, const CIMString* name);
