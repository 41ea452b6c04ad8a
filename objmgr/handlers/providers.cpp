#include "handlers/providers.h"

#include "handlers/operations_table.h"
#include "kelvor.h"
#include "platform/adapters.h"
#include "platform/commonkit.h"

namespace kelvor::objmgr {
namespace {

/// The class first, then its subclasses in the repository's order.
ReturnCode* listFamily(const FamilyWalk& walk, CIMObjectPath* classPath, OwnedList<CIMObjectPath>& family) {
    const auto failed = [&](const char16_t* step, ReturnCode* result, int line) {
        CIM_LOG(kLogError, u"Failed to %ls %s %s,%d", step, walk.name, __FILE_NAME__, line);
        return result;
    };
    ReturnCode* listed = ozm_EnumClassNames(classPath, /*deep=*/1, out(family));
    if (!succeeded(listed)) return failed(u"enumerateClassNames:", listed, __LINE__);

    OwnedPath first = copyOf(classPath);
    if (!first) return failed(u"copy ObjectPath:", failure(CIM_ERR_FAILED, walk.whenPathNotCopied), __LINE__);
    ReturnCode* inserted = prependToCIMObjectPathList(family.get(), first.get());
    if (!succeeded(inserted)) return failed(u"copy instance", inserted, __LINE__);
    disown(first);
    return success();
}

bool hasKeys(const CIMObjectPath* name) {
    return name && !elements<CIMProperty>(name->keys).empty();
}

/// Whether the class of the name, or else the class that the provider serves, declares or inherits a
/// key. One that cannot be read counts as one that does.
bool classHasKeys(const CIMObjectPath* classPath, const CIMObjectPath* name) {
    const CIMString* className = name && hasText(name->className) ? name->className : classPath->className;
    const auto text = [](const CIMString* string) { return hasText(string) ? string->buffer : nullptr; };
    const OwnedPath path(newClassObjectPathFromWide(text(className), text(classPath->nameSpace), nullptr));
    OwnedClass cimClass;
    if (!path || !succeeded(own(ozm_GetClass(path.get(), /*localOnly=*/0, /*includeQualifiers=*/1,
                                             /*includeClassOrigin=*/0, nullptr, out(cimClass)))
                                .get()))
        return true;
    for (const CIMProperty* property : elements<CIMProperty>(cimClass->properties)) {
        if (propertyIsKey(property)) return true;
    }
    return false;
}

/// A name without keys names the one instance of a class that declares none, and nothing else.
bool isUnreadable(const CIMObjectPath* classPath, const CIMObjectPath* name) {
    return !name || (!hasKeys(name) && classHasKeys(classPath, name));
}

ReturnCode* keylessName(const CIMObjectPath* classPath) {
    OwnedString provider;
    askRepository(&OZMREPFT::ozmrepGetClassProvider, const_cast<CIMObjectPath*>(classPath), out(provider));
    const char16_t* providerName = hasText(provider.get()) ? provider->buffer : u"(unknown)";
    const char16_t* className = formatStringParam(classNameOf(classPath));
    CIM_LOG(kLogError, u"Provider '%ls' answered an instance name without keys for class '%ls'", providerName,
            className);
    return newReturnCodeFmt(CIM_ERR_FAILED,
                            u"Provider '%ls' answered an instance name without keys for class '%ls'",
                            providerName, className);
}

}  // namespace

ReturnCode* checkNames(const CIMObjectPath* classPath, ReturnCode* answer, const CIMList* names) {
    if (!succeeded(answer)) return answer;
    for (const CIMObjectPath* name : elements<CIMObjectPath>(names)) {
        if (isUnreadable(classPath, name)) return keylessName(classPath);
    }
    return answer;
}

ReturnCode* checkName(const CIMObjectPath* classPath, ReturnCode* answer, const CIMObjectPath* name) {
    return !succeeded(answer) || !isUnreadable(classPath, name) ? answer : keylessName(classPath);
}

ReturnCode* ensureHost(CIMObjectPath* path) {
    if (!path) return failure(CIM_ERR_INVALID_PARAMETER, u"Object path is NULL");
    if (!viewOf(path->host).empty()) return success();
    char* address = get_system_ip();
    if (!address) return failure(CIM_ERR_FAILED, u"Failed to get the host ip address");
    CIMString* host = createCIMStringFromChar(address);
    real_free(address);
    return host && setObjectPathHost(path, host) ? success() : outOfMemory();
}

std::optional<Provider> Provider::of(CIMObjectPath* path) {
    Provider provider;
    if (!af_HasProvider(path, &provider.handle_)) return std::nullopt;
    return provider;
}

bool Provider::servesInstances() const {
    return af_IsInstanceProvider(&handle_);
}

bool Provider::servesMethods() const {
    return af_IsMethodProvider(&handle_);
}

bool Provider::servesAssociations() const {
    return af_IsAssociationProvider(&handle_);
}

ReturnCode* askProviders(const CIMList* classPaths, const char16_t* whenHalted, const AskProvider& ask,
                         CIMList* results) {
    for (CIMObjectPath* classPath : elements<CIMObjectPath>(classPaths)) {
        if (ozm_ShouldStopEnumerations()) return failure(CIM_ERR_FAILED, whenHalted);
        const auto provider = Provider::of(classPath);
        if (!provider) continue;
        CIMList* found = nullptr;
        CIM_TRY(ask(*provider, classPath, &found));
        if (found) appendListToList(results, found);
    }
    return success();
}

ReturnCode* askInstanceProviders(const FamilyWalk& walk, CIMObjectPath* classPath,
                                 const CIMObjectPath* requestPath, const AskProvider& ask, CIMList* results) {
    const auto askIfItServes = [&](const Provider& provider, CIMObjectPath* member, CIMList** found) {
        const auto report = [&](auto log) {
            log(formatStringParam(member->nameSpace), formatStringParam(member->className));
        };
        if (!provider.servesInstances()) {
            report(walk.logOtherKindOfProvider);
            return success();
        }
        if (!setObjectPathHostFromObjectPath(member, requestPath)) return outOfMemory();
        ReturnCode* result = ask(provider, member, found);
        if (!succeeded(result)) report(walk.logFailure);
        return result;
    };
    OwnedList<CIMObjectPath> family;
    CIM_TRY(listFamily(walk, classPath, family));
    return askProviders(family.get(), walk.whenHalted, askIfItServes, results);
}

}  // namespace kelvor::objmgr
