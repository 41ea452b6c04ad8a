// ozmrepository: namespaces, qualifier types, classes, instances and their associations, kept in the
// file "repository" of the working directory. The object manager binds the entry points by name.
//
// What holds for all of them, unless a comment says otherwise:
//   - A uint32_t result is a bare CIM status: 1 for a failure that has no status of its own, and 2
//     when the repository's lock cannot be taken. An OZMERROR result is a code of ozmlib.
//   - Arguments stay the caller's; what is handed out is new and becomes the caller's.
//   - A call that fails changes nothing. When a failing disk keeps it from undoing its work, the
//     repository gives up: every later call fails, and the next start goes back to the last backup.
//   - Names are compared without regard to case. A NULL property list admits every property.
//   - An enumerator stands on its first item. Status 0 with a NULL enumerator is an empty result.
//   - An enumerator holds the repository's one recursive lock until it is freed, which the thread
//     that made it must do. That thread may call the repository meanwhile: the enumerator does not
//     show what it adds, and steps over what it deletes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ozmlib/enumerator.h"
#include "ozmlib/errors.h"

struct CIMClass;
struct CIMInstance;
struct CIMList;
struct CIMObjectPath;
struct CIMQualifierType;
struct CIMString;
struct KelvorHandle;
struct OZMREPHANDLE;

// ---- Handles

/// One repository is open in a process at a time. memory is the size of the page cache in bytes, and
/// cache is not used. The object manager's table must outlive the handle; only its GetInstance slot
/// is called, and may be filled later.
OZM_API OZMERROR ozmrepOpen(KelvorHandle* objectManager, int32_t memory, int32_t cache,
                            OZMREPHANDLE** handle);
/// Writes everything out and renews the backup. No other thread may be using the handle, which is
/// gone even on failure.
OZM_API OZMERROR ozmrepClose(OZMREPHANDLE* handle);

/// A child handle serves wherever its parent does, until ozmrepCloseHandle.
OZM_API OZMERROR ozmrepGetHandle(OZMREPHANDLE* handle, OZMREPHANDLE** child);
OZM_API OZMERROR ozmrepCloseHandle(OZMREPHANDLE* child);
/// Always 1.
OZM_API uint32_t ozmrepIsValid(OZMREPHANDLE* handle);
/// The flags start as 1 in a root handle and 2 in a child, and have no effect.
OZM_API OZMERROR ozmrepSetHandleFlags(OZMREPHANDLE* handle, uint32_t flags, uint32_t* oldFlags);

// ---- Namespaces

/// 4 for an empty name, 11 when it exists.
OZM_API uint32_t ozmrepCreateNamespace(OZMREPHANDLE* handle, CIMObjectPath* path);
/// 6 when it does not exist, 20 while it holds classes.
OZM_API uint32_t ozmrepDeleteNamespace(OZMREPHANDLE* handle, CIMObjectPath* path);
/// An item is a name, copied into a wide buffer whose size counts characters; when it does not fit
/// (OZMERROR_BUFFER_TOO_SMALL) it can be read again into a larger one. 6 when there is no namespace.
OZM_API uint32_t ozmrepEnumerateNamespaces(OZMREPHANDLE* handle, CIMObjectPath* ignored,
                                           OZMENUMERATOR** names);

// ---- Qualifier types. Each answers 3 when the namespace does not exist.

/// Declares or replaces. 4 without a name; 1 when a stored qualifier uses the declaration.
OZM_API uint32_t ozmrepSetQualifierType(OZMREPHANDLE* handle, CIMObjectPath* namespacePath,
                                        CIMQualifierType* qualifierType);
/// The path's class name names the declaration. 6 when there is none; 1 when it is in use.
OZM_API uint32_t ozmrepDeleteQualifierType(OZMREPHANDLE* handle, CIMObjectPath* path);
/// Items are CIMQualifierType*, by name.
OZM_API uint32_t ozmrepEnumerateQualifierTypes(OZMREPHANDLE* handle, CIMObjectPath* namespacePath,
                                               OZMENUMERATOR** qualifierTypes);
/// 6 when there is none.
OZM_API uint32_t ozmrepGetQualifierType(OZMREPHANDLE* handle, CIMObjectPath* namespacePath,
                                        const char16_t* name, CIMQualifierType** qualifierType);

// ---- Classes. Each answers 3 when the namespace does not exist.

/// Qualifiers that the namespace does not declare are dropped. A declared reference may be a null
/// value that names its class. 10 when the superclass is missing, 11 when the class exists.
OZM_API uint32_t ozmrepCreateClass(OZMREPHANDLE* handle, CIMObjectPath* namespacePath, CIMClass* cimClass);
/// 6 when there is none, 8 while it has subclasses, 9 while it has stored instances.
OZM_API uint32_t ozmrepDeleteClass(OZMREPHANDLE* handle, CIMObjectPath* classPath);
/// The members of each class in the line of descent come by name, and never with a class origin. With
/// a property list the class has no methods. 6 when there is none.
OZM_API uint32_t ozmrepGetClass(OZMREPHANDLE* handle, CIMObjectPath* classPath, uint32_t localOnly,
                                uint32_t includeQualifiers, uint32_t includeClassOrigin,
                                CIMList* propertyList, CIMClass** cimClass);
/// The subclasses of the path's class (5 when it does not exist), or without a class name the classes
/// of the namespace. Items are names, read like those of ozmrepEnumerateNamespaces.
OZM_API uint32_t ozmrepEnumerateClassNames(OZMREPHANDLE* handle, CIMObjectPath* path,
                                           uint32_t deepInheritance, OZMENUMERATOR** names);
/// The same with items of CIMClass*.
OZM_API uint32_t ozmrepEnumerateClasses(OZMREPHANDLE* handle, CIMObjectPath* path, uint32_t deepInheritance,
                                        uint32_t localOnly, uint32_t includeQualifiers,
                                        uint32_t includeClassOrigin, OZMENUMERATOR** classes);
/// Answers 1: to change a class, delete it and create it again.
OZM_API uint32_t ozmrepModifyClass(OZMREPHANDLE* handle, CIMObjectPath* classPath);

/// Stores 1 when `derived` is `base` or descends from it, else 0. OZMERROR_NOT_FOUND when the path's
/// namespace or either class does not exist, OZMERROR_FAILURE when the path names no namespace.
OZM_API OZMERROR ozmrepIsSuperclassOf(OZMREPHANDLE* handle, CIMObjectPath* namespacePath,
                                      const char16_t* derived, const char16_t* base, uint32_t* result);
/// The same test with the names the other way round.
OZM_API OZMERROR ozmrepIsSubclassOf(OZMREPHANDLE* handle, CIMObjectPath* namespacePath, const char16_t* base,
                                    const char16_t* derived, uint32_t* result);

/// The text of the class's own PROVIDER qualifier, or else of its property of that name.
/// OZMERROR_NOT_FOUND when it has neither, or when the namespace or the class does not exist. Cheap
/// enough to call for every request: a repeated question is answered from memory.
OZM_API OZMERROR ozmrepGetClassProvider(OZMREPHANDLE* handle, CIMObjectPath* classPath, CIMString** provider);

// ---- Stored instances. The keys of a path must be marked as keys and have their declared types.

/// 3 without a namespace, 5 when the class does not exist, 4 when a key is missing, 11 when the
/// instance exists.
OZM_API uint32_t ozmrepCreateInstance(OZMREPHANDLE* handle, CIMInstance* instance, CIMObjectPath** path);
/// 6 when it is not stored.
OZM_API uint32_t ozmrepDeleteInstance(OZMREPHANDLE* handle, CIMObjectPath* path);
/// Items are CIMInstance*, of exactly that class whatever the two flags say. 5 when it does not exist.
OZM_API uint32_t ozmrepEnumerateInstances(OZMREPHANDLE* handle, CIMObjectPath* classPath,
                                          uint32_t deepInheritance, uint32_t localOnly, CIMList* propertyList,
                                          OZMENUMERATOR** instances);
/// The same with items of CIMObjectPath*.
OZM_API uint32_t ozmrepEnumerateInstanceNames(OZMREPHANDLE* handle, CIMObjectPath* classPath,
                                              OZMENUMERATOR** paths);
/// A property that was never stored has its class's default. 6 when the instance is not stored.
OZM_API uint32_t ozmrepGetInstance(OZMREPHANDLE* handle, CIMObjectPath* path, uint32_t ignored,
                                   CIMList* propertyList, CIMInstance** instance);
/// Key values never change. 5 when the instance's class does not exist, 6 when the path's instance is
/// not stored.
OZM_API uint32_t ozmrepModifyInstance(OZMREPHANDLE* handle, CIMObjectPath* path, CIMInstance* instance,
                                      CIMList* propertyList);

// ---- Associations
//
// A NULL filter admits everything. An unknown object or filter class gives an empty result, an
// unknown namespace 3. The queries about a class include what refers to its ancestors. The reference
// queries, and the associator queries about a class, are free of duplicates; each item comes where it
// is first met. Items are CIMObjectPath* where the name ends in "Names", else CIMClass* or CIMInstance*.
//
// Whole instances come through the object manager's GetInstance slot, which is called under the lock:
// a provider that then waits for another thread to call the repository waits for ever.

OZM_API uint32_t ozmrepGetAssociatorInstances(OZMREPHANDLE* handle, CIMObjectPath* path,
                                              const char16_t* assocClass, const char16_t* resultClass,
                                              const char16_t* role, const char16_t* resultRole,
                                              CIMList* propertyList, OZMENUMERATOR** instances);
OZM_API uint32_t ozmrepGetAssociatorClasses(OZMREPHANDLE* handle, CIMObjectPath* path,
                                            const char16_t* assocClass, const char16_t* resultClass,
                                            const char16_t* role, const char16_t* resultRole,
                                            uint32_t includeQualifiers, uint32_t includeClassOrigin,
                                            CIMList* propertyList, OZMENUMERATOR** classes);
OZM_API uint32_t ozmrepGetAssociatorInstanceNames(OZMREPHANDLE* handle, CIMObjectPath* path,
                                                  const char16_t* assocClass, const char16_t* resultClass,
                                                  const char16_t* role, const char16_t* resultRole,
                                                  OZMENUMERATOR** paths);
OZM_API uint32_t ozmrepGetAssociatorClassNames(OZMREPHANDLE* handle, CIMObjectPath* path,
                                               const char16_t* assocClass, const char16_t* resultClass,
                                               const char16_t* role, const char16_t* resultRole,
                                               OZMENUMERATOR** paths);

/// In these four, resultClass filters the association.
OZM_API uint32_t ozmrepGetReferenceClasses(OZMREPHANDLE* handle, CIMObjectPath* path,
                                           const char16_t* resultClass, const char16_t* role,
                                           uint32_t includeQualifiers, uint32_t includeClassOrigin,
                                           CIMList* propertyList, OZMENUMERATOR** classes);
OZM_API uint32_t ozmrepGetReferenceInstances(OZMREPHANDLE* handle, CIMObjectPath* path,
                                             const char16_t* resultClass, const char16_t* role,
                                             CIMList* propertyList, OZMENUMERATOR** instances);
OZM_API uint32_t ozmrepGetReferenceClassNames(OZMREPHANDLE* handle, CIMObjectPath* path,
                                              const char16_t* resultClass, const char16_t* role,
                                              OZMENUMERATOR** paths);
OZM_API uint32_t ozmrepGetReferenceInstanceNames(OZMREPHANDLE* handle, CIMObjectPath* path,
                                                 const char16_t* resultClass, const char16_t* role,
                                                 OZMENUMERATOR** paths);

/// The association classes whose instances could link an instance of the path's class to one of
/// resultClass: the far end may be that class, an ancestor of it or a descendant.
OZM_API uint32_t ozmrepGetAssociationClassNames(OZMREPHANDLE* handle, CIMObjectPath* classPath,
                                                const char16_t* assocClass, const char16_t* role,
                                                const char16_t* resultClass, OZMENUMERATOR** paths);

// ---- Not offered

/// These answer OZMERROR_NOT_IMPLEMENTED.
OZM_API OZMERROR ozmrepSetDefaultHost(OZMREPHANDLE* handle);
OZM_API OZMERROR ozmrepRegisterCallback(OZMREPHANDLE* handle);
OZM_API OZMERROR ozmrepUnregisterCallback(OZMREPHANDLE* handle);
OZM_API OZMERROR ozmrepCancelAsync(OZMREPHANDLE* handle);
/// Answers OZMERROR_NOT_SUPPORTED.
OZM_API OZMERROR ozmrepExecQuery(OZMREPHANDLE* handle);
/// These answer 1.
OZM_API uint32_t ozmrepCanHandleFilter(OZMREPHANDLE* handle);
OZM_API uint32_t ozmrepActivateSubscription(OZMREPHANDLE* handle);

// ---- The table

/// Calls ENTRY(slot, name) for each entry point, in the order of the table.
#define OZMREP_ENTRY_POINTS(ENTRY)              \
    ENTRY(0, ozmrepOpen)                        \
    ENTRY(1, ozmrepClose)                       \
    ENTRY(2, ozmrepGetHandle)                   \
    ENTRY(3, ozmrepCloseHandle)                 \
    ENTRY(4, ozmrepIsValid)                     \
    ENTRY(5, ozmrepSetHandleFlags)              \
    ENTRY(6, ozmrepSetDefaultHost)              \
    ENTRY(7, ozmrepRegisterCallback)            \
    ENTRY(8, ozmrepUnregisterCallback)          \
    ENTRY(9, ozmrepCancelAsync)                 \
    ENTRY(10, ozmrepCreateNamespace)            \
    ENTRY(11, ozmrepDeleteNamespace)            \
    ENTRY(12, ozmrepEnumerateNamespaces)        \
    ENTRY(13, ozmrepSetQualifierType)           \
    ENTRY(14, ozmrepDeleteQualifierType)        \
    ENTRY(15, ozmrepEnumerateQualifierTypes)    \
    ENTRY(16, ozmrepGetQualifierType)           \
    ENTRY(17, ozmrepCreateClass)                \
    ENTRY(18, ozmrepDeleteClass)                \
    ENTRY(19, ozmrepGetClass)                   \
    ENTRY(20, ozmrepEnumerateClassNames)        \
    ENTRY(21, ozmrepEnumerateClasses)           \
    ENTRY(22, ozmrepModifyClass)                \
    ENTRY(23, ozmrepCreateInstance)             \
    ENTRY(24, ozmrepDeleteInstance)             \
    ENTRY(25, ozmrepEnumerateInstances)         \
    ENTRY(26, ozmrepEnumerateInstanceNames)     \
    ENTRY(27, ozmrepGetInstance)                \
    ENTRY(28, ozmrepModifyInstance)             \
    ENTRY(29, ozmrepGetAssociatorInstances)     \
    ENTRY(30, ozmrepGetAssociatorClasses)       \
    ENTRY(31, ozmrepGetAssociatorInstanceNames) \
    ENTRY(32, ozmrepGetAssociatorClassNames)    \
    ENTRY(33, ozmrepGetReferenceClasses)        \
    ENTRY(34, ozmrepGetReferenceInstances)      \
    ENTRY(35, ozmrepGetReferenceClassNames)     \
    ENTRY(36, ozmrepGetReferenceInstanceNames)  \
    ENTRY(37, ozmrepExecQuery)                  \
    ENTRY(38, ozmrepIsSuperclassOf)             \
    ENTRY(39, ozmrepIsSubclassOf)               \
    ENTRY(40, ozmrepCanHandleFilter)            \
    ENTRY(41, ozmrepActivateSubscription)       \
    ENTRY(42, ozmrepGetClassProvider)           \
    ENTRY(43, ozmrepGetAssociationClassNames)

/// Each slot has the name of its entry point: table.ozmrepGetClass(table.handle, path, ...).
struct OZMREPFT {
#define OZMREP_SLOT(slot, name) decltype(&::name) name;
    OZMREP_ENTRY_POINTS(OZMREP_SLOT)
#undef OZMREP_SLOT
    OZMREPHANDLE* handle;
};

#define OZMREP_CHECK_SLOT(slot, name) static_assert(offsetof(OZMREPFT, name) == (slot) * sizeof(void*));
OZMREP_ENTRY_POINTS(OZMREP_CHECK_SLOT)
#undef OZMREP_CHECK_SLOT
static_assert(offsetof(OZMREPFT, handle) == 44 * sizeof(void*) && sizeof(OZMREPFT) == 45 * sizeof(void*));
