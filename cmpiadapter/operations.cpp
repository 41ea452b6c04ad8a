// The operations through which the object manager reaches a provider.
#include "operations.h"

#include "indication_filters.h"
#include "provider_call.h"

namespace kelvor::cmpi {
namespace {

constexpr auto kNoPathList = "OZM_newCIMObjectPathList() failed";
constexpr auto kNoInstanceList = "OZM_newCIMInstanceList() failed";
constexpr auto kNoEnumerationList = "OZM_newCIMInsatnceList() failed";

// clang-format off
constexpr Operation kCreateInstance  = {"cmpi_createInstance",         MIKind::Instance,    kListObjectPath, kNoPathList};
constexpr Operation kDeleteInstance  = {"cmpi_deleteInstance",         MIKind::Instance};
constexpr Operation kEnumerateNames  = {"cmpi_enumerateInstanceNames", MIKind::Instance,    kListObjectPath, kNoPathList};
constexpr Operation kEnumerate       = {"cmpi_enumerateInstances",     MIKind::Instance,    kListInstance,   kNoEnumerationList};
constexpr Operation kExecQuery       = {"cmpi_execQuery",              MIKind::Instance,    kListInstance,   kNoEnumerationList};
constexpr Operation kGetInstance     = {"cmpi_getInstance",            MIKind::Instance,    kListInstance,   kNoInstanceList};
constexpr Operation kSetInstance     = {"cmpi_setInstance",            MIKind::Instance};
constexpr Operation kAssociators     = {"cmpi_associators",            MIKind::Association, kListInstance,   kNoInstanceList, "associators"};
constexpr Operation kAssociatorNames = {"cmpi_associatorNames",        MIKind::Association, kListObjectPath, kNoPathList,     "associatorNames"};
constexpr Operation kReferences      = {"cmpi_references",             MIKind::Association, kListInstance,   kNoInstanceList, "references"};
constexpr Operation kReferenceNames  = {"cmpi_referenceNames",         MIKind::Association, kListObjectPath, kNoPathList};
constexpr Operation kInvokeMethod    = {"cmpi_invokeMethod",           MIKind::Method,      kListValue,      "insufficient memory"};
// clang-format on

CMPIFlags flagsOf(int localOnly, int deepInheritance, int includeQualifiers, int includeClassOrigin) {
    return (localOnly ? CMPI_FLAG_LocalOnly : 0) | (deepInheritance ? CMPI_FLAG_DeepInheritance : 0) |
           (includeQualifiers ? CMPI_FLAG_IncludeQualifiers : 0) |
           (includeClassOrigin ? CMPI_FLAG_IncludeClassOrigin : 0);
}

template <MIKind kind>
int serves(CMPIProvider* provider) {
    return provider && provider->serves(kind);
}

/// The factories have done all that there is to do.
ReturnCode* initialize(CMPIProvider*) {
    return success();
}

ReturnCode* cmpi_cleanup(CMPIProvider* provider) {
    return cleanUpMIs(*provider) ? success() : failure(CIM_ERR_FAILED, u"cmpi_cleanup: cleanup failed");
}

ReturnCode* notSupported(CMPIProvider*) {
    return failure(CIM_ERR_NOT_SUPPORTED, u"Operation not supported");
}

// ---- Instances

ReturnCode* cmpi_createInstance(CMPIProvider* provider, CIMObjectPath* path, CIMInstance* instance,
                                CIMObjectPath** newPath) {
    ProviderCall call(kCreateInstance, *provider, path, *newPath);
    ReturnCode* outcome = call.collectFirst(newPath, provider->instanceMI, &CMPIInstanceMIFT::createInstance,
                                            call.instance(instance));
    if (succeeded(outcome) && !*newPath)
        return failure(CIM_ERR_FAILED, u"cmpi_createInstance: NULL object path returned ");
    return outcome;
}

ReturnCode* cmpi_deleteInstance(CMPIProvider* provider, CIMObjectPath* path) {
    ProviderCall call(kDeleteInstance, *provider, path);
    return call.run(provider->instanceMI, &CMPIInstanceMIFT::deleteInstance);
}

ReturnCode* cmpi_enumerateInstanceNames(CMPIProvider* provider, CIMObjectPath* path, void*, CIMList** paths) {
    ProviderCall call(kEnumerateNames, *provider, path, *paths);
    return call.collectAll(paths, provider->instanceMI, &CMPIInstanceMIFT::enumInstanceNames);
}

ReturnCode* cmpi_enumerateInstances(CMPIProvider* provider, CIMObjectPath* path, int localOnly,
                                    int deepInheritance, int includeQualifiers, int includeClassOrigin,
                                    CIMList* propertyList, void*, CIMList** instances) {
    ProviderCall call(kEnumerate, *provider, path, *instances,
                      flagsOf(localOnly, deepInheritance, includeQualifiers, includeClassOrigin));
    return call.collectAll(
        instances, provider->instanceMI, &CMPIInstanceMIFT::enumInstances,
        call.names(propertyList, u"cmpi_enumerateInstances: Could not allocate property list"));
}

ReturnCode* cmpi_execQuery(CMPIProvider* provider, CIMObjectPath* path, CIMString* query, CIMString* language,
                           void*, CIMList** instances) {
    ProviderCall call(kExecQuery, *provider, path, *instances);
    const char* narrowQuery =
        call.requiredText(query, u"cmpi_execQuery failed: Could not allocate query string");
    const char* narrowLanguage =
        call.requiredText(language, u"cmpi_execQuery failed: Could not allocate query language string");
    return call.collectAll(instances, provider->instanceMI, &CMPIInstanceMIFT::execQuery, narrowQuery,
                           narrowLanguage);
}

ReturnCode* cmpi_getInstance(CMPIProvider* provider, CIMObjectPath* path, int localOnly,
                             int includeQualifiers, int includeClassOrigin, CIMList* propertyList, void*,
                             CIMInstance** instance) {
    ProviderCall call(kGetInstance, *provider, path, *instance,
                      flagsOf(localOnly, 0, includeQualifiers, includeClassOrigin));
    return call.collectFirst(instance, provider->instanceMI, &CMPIInstanceMIFT::getInstance,
                             call.names(propertyList));
}

ReturnCode* cmpi_setInstance(CMPIProvider* provider, CIMObjectPath* path, CIMInstance* instance,
                             int includeQualifiers, CIMList* propertyList) {
    ProviderCall call(kSetInstance, *provider, path, nullptr, flagsOf(0, 0, includeQualifiers, 0));
    return call.run(provider->instanceMI, &CMPIInstanceMIFT::modifyInstance, call.instance(instance),
                    call.names(propertyList));
}

// ---- Associations

ReturnCode* cmpi_associators(CMPIProvider* provider, CIMObjectPath* path, CIMObjectPath* assocClass,
                             CIMString* resultClass, CIMString* role, CIMString* resultRole,
                             int includeQualifiers, int includeClassOrigin, CIMList* propertyList,
                             CIMList** instances) {
    ProviderCall call(kAssociators, *provider, path, *instances,
                      flagsOf(0, 0, includeQualifiers, includeClassOrigin));
    return call.collectAll(instances, provider->associationMI, &CMPIAssociationMIFT::associators,
                           call.className(assocClass), call.optionalText(resultClass),
                           call.optionalText(role), call.optionalText(resultRole), call.names(propertyList));
}

ReturnCode* cmpi_associatorNames(CMPIProvider* provider, CIMObjectPath* path, CIMObjectPath* assocClass,
                                 CIMString* resultClass, CIMString* role, CIMString* resultRole,
                                 CIMList** paths) {
    ProviderCall call(kAssociatorNames, *provider, path, *paths);
    return call.collectAll(paths, provider->associationMI, &CMPIAssociationMIFT::associatorNames,
                           call.className(assocClass), call.optionalText(resultClass),
                           call.optionalText(role), call.optionalText(resultRole));
}

ReturnCode* cmpi_references(CMPIProvider* provider, CIMObjectPath* path, CIMObjectPath* resultClass,
                            CIMString* role, int includeQualifiers, int includeClassOrigin,
                            CIMList* propertyList, CIMList** instances) {
    ProviderCall call(kReferences, *provider, path, *instances,
                      flagsOf(0, 0, includeQualifiers, includeClassOrigin));
    return call.collectAll(instances, provider->associationMI, &CMPIAssociationMIFT::references,
                           call.className(resultClass), call.optionalText(role), call.names(propertyList));
}

ReturnCode* cmpi_referenceNames(CMPIProvider* provider, CIMObjectPath* path, CIMObjectPath* resultClass,
                                CIMString* role, CIMList** paths) {
    ProviderCall call(kReferenceNames, *provider, path, *paths);
    return call.collectAll(paths, provider->associationMI, &CMPIAssociationMIFT::referenceNames,
                           call.className(resultClass), call.optionalText(role));
}

// ---- Methods

ReturnCode* cmpi_invokeMethod(CMPIProvider* provider, CIMObjectPath* path, CIMString* method, CIMList* in,
                              CIMList* out, CIMValue** returnValue) {
    ProviderCall call(kInvokeMethod, *provider, path, *returnValue);
    return call.collectFirst(returnValue, provider->methodMI, &CMPIMethodMIFT::invokeMethod,
                             call.optionalText(method), call.copiedArguments(in), call.lentArguments(out));
}

}  // namespace

const CMPIProviderIF kProviderOperations = {
    .isInstanceProvider = serves<MIKind::Instance>,
    .isAssociationProvider = serves<MIKind::Association>,
    .isIndicationProvider = serves<MIKind::Indication>,
    .isMethodProvider = serves<MIKind::Method>,
    .initialize = initialize,
    .cleanup = cmpi_cleanup,
    .createInstance = cmpi_createInstance,
    .deleteInstance = cmpi_deleteInstance,
    .enumerateInstanceNames = cmpi_enumerateInstanceNames,
    .enumerateInstances = cmpi_enumerateInstances,
    .execQuery = cmpi_execQuery,
    .getInstance = cmpi_getInstance,
    .setInstance = cmpi_setInstance,
    .associators = cmpi_associators,
    .associatorNames = cmpi_associatorNames,
    .references = cmpi_references,
    .referenceNames = cmpi_referenceNames,
    .invokeMethod = cmpi_invokeMethod,
    .notSupported = notSupported,
    .authorizeIndicationFilter = cmpi_authorizeIndicationFilter,
    .activateIndicationFilter = cmpi_activateIndicationFilter,
    .deactivateIndicationFilter = cmpi_deactivateIndicationFilter,
};

}  // namespace kelvor::cmpi
