// The requests that go to the one provider of the path's class.

#include "handlers/operations_table.h"
#include "handlers/providers.h"
#include "handlers/request.h"
#include "platform/commonkit.h"

namespace kelvor::objmgr {
namespace {

constexpr Operation kCreateInstance = {u"CreateInstance", Counter::CreateInstance};
constexpr Operation kDeleteInstance = {u"DeleteInstance", Counter::DeleteInstance};
constexpr Operation kGetInstance = {u"GetInstance", Counter::GetInstance};
constexpr Operation kSetInstance = {u"SetInstance", Counter::SetInstance};
constexpr Operation kInvokeMethod = {u"InvokeMethod", Counter::InvokeMethod};

std::optional<Provider> instanceProviderOf(CIMObjectPath* path) {
    const auto provider = Provider::of(path);
    return provider && provider->servesInstances() ? provider : std::nullopt;
}

/// Why no provider of the kind that a request needs serves the path: its namespace or its class does
/// not exist (missingClass is the code for the latter), or else the class has no such provider. The
/// repository is asked only here, so that a request that a provider serves never waits for its lock,
/// and for the class without its members, which this does not need.
ReturnCode* unserved(CIMObjectPath* path, uint32_t missingClass, const char16_t* noProvider) {
    const OwnedList<CIMString> noMembers(newCIMStringList());
    if (!noMembers) return outOfMemory();
    OwnedClass cimClass;
    const uint32_t status =
        askRepository(&OZMREPFT::ozmrepGetClass, path, /*localOnly=*/1,
                      /*includeQualifiers=*/0, /*includeClassOrigin=*/0, noMembers.get(), out(cimClass));
    if (status == CIM_ERR_INVALID_NAMESPACE) return noSuchNamespace(path);
    if (status == CIM_ERR_NOT_FOUND) return noSuchClass(missingClass, path);
    return failure(CIM_ERR_NOT_SUPPORTED, noProvider);
}

ReturnCode* noInstanceProvider(CIMObjectPath* path) {
    return unserved(path, CIM_ERR_INVALID_CLASS, u"Unable to get Instance provider");
}

ReturnCode* noInstance() {
    return failure(CIM_ERR_INVALID_PARAMETER, u"Instance is NULL");
}

/// A copy, as the instance may be a live object of the provider that makes the request.
OwnedInstance filteredCopy(const CIMInstance& instance, bool includeQualifiers, CIMList* propertyNames) {
    CIMInstance* copy = copyInstance(&instance);
    if (!copy) return nullptr;
    applyInstPropertyListFilter(propertyNames, &copy);
    if (!includeQualifiers) applyInstIncludeQualifiersFilter(&copy);
    return own(copy);
}

ReturnCode* invokeMethod(CIMObjectPath* path, CIMString* method, CIMList* inParameters,
                         CIMList* outParameters, CIMValue** returnValue) {
    CIM_TRY(ensureHost(path));
    const auto provider = Provider::of(path);
    // Of a class that does not exist, as of an instance, what a method is called on is not found.
    if (!provider || !provider->servesMethods())
        return unserved(path, CIM_ERR_NOT_FOUND, u"Unable to get Method provider");
    return forwardTo(kProvider, kInvokeMethod.name, [&] {
        return provider->fetch(returnValue, &CMPIProviderIF::invokeMethod, path, method, inParameters,
                               outParameters);
    });
}

}  // namespace

ReturnCode* ozm_CreateInstance(CIMObjectPath* path, CIMInstance* instance, CIMObjectPath** created) {
    return serveLogged(kCreateInstance, path, [&] {
        logPath(u"ObjectPath:", path);
        logInstance(instance);
        CIM_TRY(ensureHost(path));
        if (!instance) return noInstance();

        if (const auto provider = instanceProviderOf(path)) {
            CIMObjectPath* name = nullptr;
            ReturnCode* answer = forwardTo(kProvider, kCreateInstance.name, [&] {
                return provider->call(&CMPIProviderIF::createInstance, path, instance, &name);
            });
            answer = checkName(path, answer, name);
            if (succeeded(answer)) *created = name;
            return answer;
        }
        if (equalsIgnoringCase(viewOf(path->className), u"CIM_Namespace"))
            return ozm_CreateNamespace(instance, created);
        return noInstanceProvider(path);
    });
}

ReturnCode* ozm_DeleteInstance(CIMObjectPath* path) {
    return serveLogged(kDeleteInstance, path, [&] {
        logPath(u"ObjectPath:", path);
        CIM_TRY(ensureHost(path));

        const auto provider = instanceProviderOf(path);
        if (!provider) return noInstanceProvider(path);
        return forwardTo(kProvider, kDeleteInstance.name,
                         [&] { return provider->call(&CMPIProviderIF::deleteInstance, path); });
    });
}

ReturnCode* ozm_GetInstance(CIMObjectPath* path, int localOnly, int includeQualifiers, int includeClassOrigin,
                            CIMList* propertyNames, CIMInstance** found) {
    return serveLogged(kGetInstance, path, [&] {
        logPath(u"Objectpath:", path);
        logFlag(u"Local Only", localOnly);
        logFlag(u"Include Qualifiers", includeQualifiers);
        logFlag(u"Include class origin", includeClassOrigin);
        logPropertyNames(propertyNames);
        CIM_TRY(ensureHost(path));

        const auto provider = instanceProviderOf(path);
        if (!provider) return noInstanceProvider(path);
        return between(u"Forwarded GetInstance request to provider",
                       u"Returned GetInstance request from provider", [&] {
                           return provider->fetch(found, &CMPIProviderIF::getInstance, path, /*localOnly=*/0,
                                                  /*includeQualifiers=*/0, /*includeClassOrigin=*/0,
                                                  propertyNames, nullptr);
                       });
    });
}

ReturnCode* ozm_SetInstance(CIMObjectPath* path, CIMInstance* modified, int includeQualifiers,
                            CIMList* propertyNames) {
    return serveLogged(kSetInstance, path, [&] {
        logPath(u"Objectpath:", path);
        logInstance(modified);
        logFlag(u"Include Qualifiers", includeQualifiers);
        logPropertyNames(propertyNames);
        CIM_TRY(ensureHost(path));
        if (!modified) return noInstance();

        const auto provider = instanceProviderOf(path);
        if (!provider) return noInstanceProvider(path);
        const OwnedInstance filtered = filteredCopy(*modified, includeQualifiers, propertyNames);
        if (!filtered) return outOfMemory();
        return between(u"Forwarded SetInstance request to provider",
                       u"Returned SetInstance request from provider", [&] {
                           return provider->call(&CMPIProviderIF::setInstance, path, filtered.get(),
                                                 includeQualifiers, propertyNames);
                       });
    });
}

ReturnCode* ozm_InvokeMethod(CIMObjectPath* path, CIMString* method, CIMList* inParameters,
                             CIMList* outParameters, CIMValue** returnValue) {
    return serve(kInvokeMethod, [&] {
        logReceived(kInvokeMethod.name);
        CIM_LOG(kLogDebug, u"     Class: %ls", formatStringParam(classNameOf(path)));
        CIM_LOG(kLogDebug, u"     Method: %ls", formatStringParam(method));
        logInParameters(inParameters);

        ReturnCode* result = invokeMethod(path, method, inParameters, outParameters, returnValue);
        const uint32_t code = getErrorFromRetCode(result);
        CIM_LOG(kLogDebug, u"Response to InvokeMethod request %ls.%ls [%ld] %ls",
                formatStringParam(classNameOf(path)), formatStringParam(method), code,
                getCIMErrorStringW(code));
        return result;
    });
}

}  // namespace kelvor::objmgr
