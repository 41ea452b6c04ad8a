// The instances of a class and of all its subclasses, from their providers.

#include "handlers/instance_shapes.h"
#include "handlers/operations_table.h"
#include "handlers/providers.h"
#include "handlers/request.h"

namespace kelvor::objmgr {
namespace {

constexpr Operation kEnumerateInstances = {u"EnumerateInstances", Counter::EnumerateInstances};
constexpr Operation kEnumerateInstanceNames = {u"EnumerateInstanceNames", Counter::EnumerateInstanceNames};

// The first parameter is not used, but the function needs it to fit its field in kWalk.
void logOtherKindOfProvider(const char16_t*, const char16_t* className) {
    CIM_LOG(kLogWarning, u"No instance provider for class: %ls", className);
}

void logFailure(const char16_t* nameSpace, const char16_t* className) {
    CIM_LOG(kLogError, u"enumerateInstance (namespace '%ls', class '%ls') failed", nameSpace, className);
}

// Both enumerations share this walk, so its messages name neither of them.
constexpr FamilyWalk kWalk = {
    .name = "int_EnumInstance",
    .whenHalted = u"Halting instance enumeration: KELVOR shutting down",
    .whenPathNotCopied = u"Could not allocate duplicate object path",
    .logOtherKindOfProvider = logOtherKindOfProvider,
    .logFailure = logFailure,
};

// T sets the type of the result list and must fit what ask returns: paths for the names, instances
// for the objects.
template <typename T>
ReturnCode* int_EnumInstance(const Operation& operation, CIMObjectPath* path, const AskProvider& ask,
                             CIMList** results) {
    CIM_TRY(ensureHost(path));
    // Kept in a variable because collect gets only a pointer to its text, as in
    // "EnumerateInstances failed: no memory for the list of results".
    const std::u16string noList =
        std::u16string(operation.name) + u" failed: no memory for the list of results";
    return collect<T>(results, noList.c_str(),
                      [&](CIMList* list) { return askInstanceProviders(kWalk, path, path, ask, list); });
}

}  // namespace

ReturnCode* ozm_EnumInstanceNames(CIMObjectPath* path, CIMList** paths) {
    const auto ask = [](const Provider& provider, CIMObjectPath* classPath, CIMList** found) {
        ReturnCode* answer = forwardTo(kProvider, kEnumerateInstanceNames.name, [&] {
            return provider.call(&CMPIProviderIF::enumerateInstanceNames, classPath, nullptr, found);
        });
        // Paths from a provider are checked against the class that was asked for, which during the
        // walk may be a subclass of the one in the request.
        return checkNames(classPath, answer, *found);
    };
    return serveLogged(kEnumerateInstanceNames, path, [&] {
        logPath(u"Objectpath:", path);
        return int_EnumInstance<CIMObjectPath>(kEnumerateInstanceNames, path, ask, paths);
    });
}

ReturnCode* ozm_EnumInstances(CIMObjectPath* path, int localOnly, int deep, int includeQualifiers,
                              int includeClassOrigin, CIMList* propertyNames, CIMList** instances) {
    const auto ask = [&](const Provider& provider, CIMObjectPath* classPath, CIMList** found) {
        // The provider is told to leave out qualifiers whatever the client chose; that flag is
        // only logged.
        return between(u"Forwarding enumerate instances request to provider",
                       u"Returned EnumerateInstances request from provider", [&] {
                           return provider.call(
                               &CMPIProviderIF::enumerateInstances, classPath, localOnly, deep,
                               /*includeQualifiers=*/0, includeClassOrigin, propertyNames, nullptr, found);
                       });
    };
    return serveLogged(kEnumerateInstances, path, [&] {
        logPath(u"Objectpath:", path);
        logFlag(u"Local Only", localOnly);
        logFlag(u"Deep", deep);
        logFlag(u"Include Qualifiers", includeQualifiers);
        logFlag(u"Include class origin", includeClassOrigin);
        logPropertyNames(propertyNames);
        // The list stays here until the last step has succeeded. If reading the class fails, the
        // instances found are released and the caller's pointer is not set.
        OwnedList<CIMInstance> found;
        CIM_TRY(int_EnumInstance<CIMInstance>(kEnumerateInstances, path, ask, out(found)));
        // If the named class has A and B and a subclass adds C, an instance of the subclass is cut
        // down to A and B. The provider has received the deep flag too, but the result does not
        // depend on its heeding it.
        if (!deep) {
            // Without deep inheritance, each instance shows only what the named class knows of it.
            OwnedList<CIMString> classProperties;
            CIM_TRY(propertyNamesOf(path, classProperties));
            keepOnly(classProperties.get(), found.get());
        }
        *instances = found.release();
        return success();
    });
}

}  // namespace kelvor::objmgr
