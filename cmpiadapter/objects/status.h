// CMPI statuses, and the way between them and ReturnCodes.
#pragma once

#include <type_traits>

#include "cimapi.h"
#include "cmpi/cmpidt.h"

namespace kelvor::cmpi {

inline constexpr CMPIStatus kOk = {CMPI_RC_OK, nullptr};

/// With the fixed text of the code.
CMPIStatus statusOf(CMPIrc code);
CMPIStatus statusOf(CMPIrc code, const char16_t* text);
/// kOk, or the status of an unspecific failure.
CMPIStatus okIf(bool done);

/// Frees the result. The message is the name of its code, also for success.
CMPIStatus toStatus(ReturnCode* result);
/// Copies the message.
ReturnCode* toReturnCode(const CMPIStatus& status);

/// Type null, state null, and all of the value zero.
CMPIData nullData();

/// What a failed operation answers, whatever its type: NULL, 0, false or null data.
struct Nothing {
    template <typename T>
    operator T() const {
        if constexpr (std::is_same_v<T, CMPIData>) {
            return nullData();
        } else {
            return T{};
        }
    }
};

/// Reports to a provider, if it gave a place for the status.
inline Nothing fail(CMPIStatus* place, const CMPIStatus& status) {
    if (place) *place = status;
    return {};
}
inline Nothing fail(CMPIStatus* place, CMPIrc code, const char16_t* text) {
    return place ? fail(place, statusOf(code, text)) : Nothing{};
}
inline Nothing fail(CMPIStatus* place, CMPIrc code) {
    return place ? fail(place, statusOf(code)) : Nothing{};
}

/// Passes on something that was just made, reporting a failure when it is NULL.
template <typename T>
T* made(T* object, CMPIStatus* place) {
    if (!object) fail(place, CMPI_RC_ERR_FAILED);
    return object;
}

}  // namespace kelvor::cmpi
