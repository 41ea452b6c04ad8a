// How a request reaches the providers of one class or of many.
#pragma once

#include <functional>
#include <optional>

#include "cmpihost.h"
#include "handlers/request.h"
#include "ozmlib/request_hook.h"

namespace kelvor::objmgr {

/// Gives a path that names no host this machine's address.
ReturnCode* ensureHost(CIMObjectPath* path);

class Provider {
public:
    /// The provider of the path's class, if it has one.
    static std::optional<Provider> of(CIMObjectPath* path);

    bool servesInstances() const;
    bool servesMethods() const;
    bool servesAssociations() const;

    /// provider.call(&CMPIProviderIF::deleteInstance, path)
    template <typename Slot, typename... Arguments>
    ReturnCode* call(Slot CMPIProviderIF::*slot, Arguments... arguments) const {
        // A request that has been dropped calls no provider; one that calls a provider is never dropped
        // again, as what a provider does cannot be taken back.
        if (!ozmRequestWanted(0)) return failure(CIM_ERR_FAILED, u"The request is no longer wanted");
        ozmRequestBegins();
        return (handle_.ops->*slot)(handle_.provider, arguments...);
    }

    /// The same for a slot whose last parameter receives the result.
    template <typename T, typename Slot, typename... Arguments>
    ReturnCode* fetch(T** result, Slot CMPIProviderIF::*slot, Arguments... arguments) const {
        return receive(result, [&](T** received) { return call(slot, arguments..., received); });
    }

private:
    PPAProviderHandle handle_{};
};

/// Passes the provider's answer on unless it holds an instance name without keys of a class that declares
/// or inherits a key, which no client could read: that gives CIM_ERR_FAILED, logged, naming the provider
/// and classPath, the class that it serves. A class without keys has one instance, whose name has none.
/// names is read only after a success.
ReturnCode* checkNames(const CIMObjectPath* classPath, ReturnCode* answer, const CIMList* names);
ReturnCode* checkName(const CIMObjectPath* classPath, ReturnCode* answer, const CIMObjectPath* name);

/// Puts a request to the provider of one class. It need not store a list when it succeeds.
/// Capture by reference only: the collector does not see what a std::function holds.
using AskProvider =
    std::function<ReturnCode*(const Provider& provider, CIMObjectPath* classPath, CIMList** found)>;

/// Asks the provider of each class that has one, in order, and moves what they answer to the end of
/// results. The first failure ends the walk, and so does a shutdown, with the given message.
ReturnCode* askProviders(const CIMList* classPaths, const char16_t* whenHalted, const AskProvider& ask,
                         CIMList* results);

/// The words of one kind of walk over a class and its subclasses.
struct FamilyWalk {
    const char* name;
    const char16_t* whenHalted;
    const char16_t* whenPathNotCopied;
    void (*logOtherKindOfProvider)(const char16_t* nameSpace, const char16_t* className);
    void (*logFailure)(const char16_t* nameSpace, const char16_t* className);
};

/// askProviders for the instance providers of a class and then of all its subclasses. Each is given
/// the path of its own class, with the host of requestPath.
ReturnCode* askInstanceProviders(const FamilyWalk& walk, CIMObjectPath* classPath,
                                 const CIMObjectPath* requestPath, const AskProvider& ask, CIMList* results);

}  // namespace kelvor::objmgr
