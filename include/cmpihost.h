// The provider adapter: loads CMPI providers and carries the object manager's operations to them.
// It is loaded by name; ppa_initialize hands out everything else as tables.
#pragma once

#include <cstddef>

#include "ozmlib/export.h"

struct CIMInstance;
struct CIMList;
struct CIMObjectPath;
struct CIMSelectExp;
struct CIMString;
struct CIMValue;
struct KelvorHandle;
struct ReturnCode;

/// A loaded provider.
struct CMPIProvider;

/// The operations of a provider. They take no lock, and may run on many threads at once.
///
/// Arguments stay the caller's; the ReturnCode and what is stored through the last parameter become
/// the caller's. That variable must hold NULL, and is set only on success. A NULL or empty text means
/// none, and a NULL property list (of CIMStrings) means all properties. Of a class path only the name
/// is used. Parameters named `unused` are not read.
struct CMPIProviderIF {
    int (*isInstanceProvider)(CMPIProvider* provider);
    int (*isAssociationProvider)(CMPIProvider* provider);
    int (*isIndicationProvider)(CMPIProvider* provider);
    int (*isMethodProvider)(CMPIProvider* provider);
    ReturnCode* (*initialize)(CMPIProvider* provider);
    ReturnCode* (*cleanup)(CMPIProvider* provider);

    ReturnCode* (*createInstance)(CMPIProvider* provider, CIMObjectPath* path, CIMInstance* instance,
                                  CIMObjectPath** newPath);
    ReturnCode* (*deleteInstance)(CMPIProvider* provider, CIMObjectPath* path);
    ReturnCode* (*enumerateInstanceNames)(CMPIProvider* provider, CIMObjectPath* path, void* unused,
                                          CIMList** paths);
    ReturnCode* (*enumerateInstances)(CMPIProvider* provider, CIMObjectPath* path, int localOnly,
                                      int deepInheritance, int includeQualifiers, int includeClassOrigin,
                                      CIMList* propertyList, void* unused, CIMList** instances);
    ReturnCode* (*execQuery)(CMPIProvider* provider, CIMObjectPath* path, CIMString* query,
                             CIMString* language, void* unused, CIMList** instances);
    /// Succeeds without an instance when the provider returns none.
    ReturnCode* (*getInstance)(CMPIProvider* provider, CIMObjectPath* path, int localOnly,
                               int includeQualifiers, int includeClassOrigin, CIMList* propertyList,
                               void* unused, CIMInstance** instance);
    ReturnCode* (*setInstance)(CMPIProvider* provider, CIMObjectPath* path, CIMInstance* instance,
                               int includeQualifiers, CIMList* propertyList);

    ReturnCode* (*associators)(CMPIProvider* provider, CIMObjectPath* path, CIMObjectPath* assocClass,
                               CIMString* resultClass, CIMString* role, CIMString* resultRole,
                               int includeQualifiers, int includeClassOrigin, CIMList* propertyList,
                               CIMList** instances);
    ReturnCode* (*associatorNames)(CMPIProvider* provider, CIMObjectPath* path, CIMObjectPath* assocClass,
                                   CIMString* resultClass, CIMString* role, CIMString* resultRole,
                                   CIMList** paths);
    ReturnCode* (*references)(CMPIProvider* provider, CIMObjectPath* path, CIMObjectPath* resultClass,
                              CIMString* role, int includeQualifiers, int includeClassOrigin,
                              CIMList* propertyList, CIMList** instances);
    ReturnCode* (*referenceNames)(CMPIProvider* provider, CIMObjectPath* path, CIMObjectPath* resultClass,
                                  CIMString* role, CIMList** paths);

    /// in (or NULL) and out are property lists; the provider appends to out. Succeeds without a value
    /// when the provider returns none.
    ReturnCode* (*invokeMethod)(CMPIProvider* provider, CIMObjectPath* path, CIMString* method, CIMList* in,
                                CIMList* out, CIMValue** returnValue);
    /// Answers CIM_ERR_NOT_SUPPORTED.
    ReturnCode* (*notSupported)(CMPIProvider* provider);

    ReturnCode* (*authorizeIndicationFilter)(CMPIProvider* provider, void* unused, CIMSelectExp* filter,
                                             CIMObjectPath* indicationClass, CIMObjectPath* path,
                                             CIMString* owner);
    /// The first activation also enables the provider's indications, and the last deactivation
    /// disables them.
    ReturnCode* (*activateIndicationFilter)(CMPIProvider* provider, void* unused, CIMSelectExp* filter,
                                            CIMObjectPath* indicationClass, CIMObjectPath* path, int first);
    ReturnCode* (*deactivateIndicationFilter)(CMPIProvider* provider, void* unused, CIMSelectExp* filter,
                                              CIMObjectPath* indicationClass, CIMObjectPath* path, int last);
};
static_assert(sizeof(CMPIProviderIF) == 22 * sizeof(void*));
static_assert(offsetof(CMPIProviderIF, createInstance) == 6 * sizeof(void*));
static_assert(offsetof(CMPIProviderIF, associators) == 13 * sizeof(void*));
static_assert(offsetof(CMPIProviderIF, invokeMethod) == 17 * sizeof(void*));

/// Both are NULL after a failed load.
struct PPAProviderHandle {
    CMPIProvider* provider;
    const CMPIProviderIF* ops;
};
static_assert(sizeof(PPAProviderHandle) == 16);

/// The exports below, as a table.
struct PPAFT {
    int (*ppa_initialize)(PPAFT* table, KelvorHandle* kelvor, void* unused);
    void (*ppa_terminate)();
    int (*ppa_isReady)();
    PPAProviderHandle (*ppa_loadProvider)(CIMString* firstKeyName, CIMString* providerName, void* unused,
                                          CIMString* secondKeyName);
    void (*ppa_unloadProvider)(PPAProviderHandle* handle);
    CIMString* (*ppa_getVendor)();
    int (*ppa_getVersion)();
    CIMString* (*ppa_getDescription)();
};
static_assert(sizeof(PPAFT) == 8 * sizeof(void*));

/// Fills the table and answers 1, or 0 on failure. Providers reach kelvor until ppa_terminate.
OZM_API int ppa_initialize(PPAFT* table, KelvorHandle* kelvor, void* unused);
/// Unloads every provider. No operation may be running.
OZM_API void ppa_terminate();
OZM_API int ppa_isReady();

/// The provider that is kept under the key "<firstKeyName>:<secondKeyName>", loaded now if there is
/// none. providerName names both its library and its factories, and must not hold a slash. Two keys
/// for one library share its static data, and its factories and clean-ups run for each.
OZM_API PPAProviderHandle ppa_loadProvider(CIMString* firstKeyName, CIMString* providerName, void* unused,
                                           CIMString* secondKeyName);
/// No operation of the provider may be running.
OZM_API void ppa_unloadProvider(PPAProviderHandle* handle);

/// The caller owns the two texts.
OZM_API CIMString* ppa_getVendor();
OZM_API int ppa_getVersion();
OZM_API CIMString* ppa_getDescription();
