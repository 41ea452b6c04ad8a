#pragma once

#include <optional>

#include "objects/object.h"
#include "provider.h"

namespace kelvor::cmpi {

inline constexpr CIMListType kNoResults = -1;

/// What sets one instance, association or method operation apart.
struct Operation {
    const char* name;
    MIKind kind;
    CIMListType results = kNoResults;
    const char* listFailure = nullptr;  ///< Follows the name when the list of results cannot be made.
    const char* logName = nullptr;      ///< In the warning about its out-parameter, if that is not the name.
};

/// One such operation on its way into a provider. It converts the arguments, which live as long as
/// it does, and remembers the first failure, after which it no longer reaches the provider.
class ProviderCall {
public:
    /// `out` is what the caller's out-parameter holds on entry. With flags, the context carries them.
    ProviderCall(const Operation& operation, const CMPIProvider& provider, CIMObjectPath* path,
                 const void* out = nullptr, std::optional<CMPIFlags> flags = std::nullopt);
    ~ProviderCall();

    /// NULL for a text that is absent or empty.
    const char* optionalText(const CIMString* text);
    /// The class name of a path that may be NULL.
    const char* className(const CIMObjectPath* path);
    const char* requiredText(const CIMString* text, const char16_t* failureMessage);
    /// A NULL-terminated array, or NULL for no list.
    const char** names(const CIMList* propertyList,
                       const char16_t* failureMessage = u"Could not allocate property list");
    CMPIInstance* instance(CIMInstance* content);
    CMPIArgs* copiedArguments(const CIMList* properties);
    CMPIArgs* lentArguments(CIMList* properties);

    /// Calls the slot with the MI, the context, the result and the path, and then the arguments.
    template <typename MI, typename Slot, typename... Arguments>
    ReturnCode* run(MI* mi, Slot slot, Arguments... arguments) {
        if (failed_) return failure_;
        return toReturnCode((mi->ft->*slot)(mi, context_, result_, path_, arguments...));
    }

    /// Runs, and on success hands over all that the provider returned.
    template <typename... Arguments>
    ReturnCode* collectAll(CIMList** results, Arguments... arguments) {
        ReturnCode* outcome = run(arguments...);
        if (succeeded(outcome)) *results = results_;
        return outcome;
    }

    /// Runs, and on success hands over the first thing that the provider returned, or NULL.
    template <typename T, typename... Arguments>
    ReturnCode* collectFirst(T** first, Arguments... arguments) {
        ReturnCode* outcome = run(arguments...);
        if (succeeded(outcome)) *first = static_cast<T*>(getElementAt(results_, 0));
        return outcome;
    }

private:
    void failWith(ReturnCode* failure);
    /// The message is the name of the operation and the reason.
    void failBecause(const char* reason);

    CallScope scope_;
    const Operation& operation_;
    CIMList* results_ = nullptr;
    CMPIContext* context_ = nullptr;
    CMPIResult* result_ = nullptr;
    CMPIObjectPath* path_ = nullptr;
    ReturnCode* failure_ = nullptr;
    bool failed_ = false;
};

/// A UTF-8 copy that lives until the scope ends, "" for a text that is absent. NULL on failure.
const char* narrowInScope(const CIMString* text);

}  // namespace kelvor::cmpi
