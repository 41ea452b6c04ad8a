// What happens whenever a provider calls a slot of one of our tables.
#pragma once

#include <tuple>
#include <type_traits>

#include "cmpibroker.h"
#include "objects/status.h"
#include "ozmlib/collector.h"

namespace kelvor::cmpi {

/// The provider may be on a thread of its own, which may be cancelled and which the collector may not
/// know yet.
class EntryGuard {
public:
    EntryGuard() { ozmThreadAttach(); }

private:
    NoCancellation insideBroker_;
};

template <auto Function>
struct Entry;

template <typename Result, typename... Parameters, Result (*Function)(Parameters...)>
struct Entry<Function> {
    static Result call(Parameters... arguments) {
        const EntryGuard guard;
        (presetStatus(arguments), ...);
        return Function(arguments...);
    }

    template <typename Argument>
    static void presetStatus([[maybe_unused]] Argument argument) {
        if constexpr (std::is_same_v<Argument, CMPIStatus*>) {
            if (argument) *argument = {CMPI_RC_OK, nullptr};
        }
    }
};

/// The function as it goes into a table: it runs under an EntryGuard, and its status parameter, if it
/// has one, already says success, so that it only needs to report failures.
template <auto Function>
inline constexpr auto entry = &Entry<Function>::call;

/// Fills a slot of any signature with a function that answers CMPI_RC_ERR_NOT_SUPPORTED, as its
/// result or through its last parameter.
struct NotSupported {
    template <typename Result, typename... Parameters>
    using Slot = Result (*)(Parameters...);

    template <typename Result, typename... Parameters>
    static Result refuse([[maybe_unused]] Parameters... arguments) {
        if constexpr (std::is_same_v<Result, CMPIStatus>) {
            return statusOf(CMPI_RC_ERR_NOT_SUPPORTED);
        } else {
            return fail(std::get<CMPIStatus*>(std::tuple(arguments...)), CMPI_RC_ERR_NOT_SUPPORTED);
        }
    }

    template <typename Result, typename... Parameters>
    constexpr operator Slot<Result, Parameters...>() const {
        return entry<refuse<Result, Parameters...>>;
    }
};

}  // namespace kelvor::cmpi
