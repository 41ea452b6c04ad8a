// Makes the entries of CMPI tables from plain functions that throw a Failure:
//
//     CMPICount getSize(const CMPIArray*);   slot<getSize> takes a CMPIStatus* as well
//     void setElementAt(...);                slot<setElementAt> answers a CMPIStatus
//
// On failure the result is NULL, 0, or data in the state bad.
#pragma once

#include <optional>
#include <tuple>
#include <type_traits>

#include "cmpi/cmpift.h"
#include "cmpibroker.h"
#include "runtime/failure.h"
#include "runtime/java_cache.h"

namespace kelvor::jni {

/// Stores the status where there is a place for it. The message is NULL if the thread can make none.
void reportStatus(const std::optional<Failure>& failure, CMPIStatus* place);

namespace detail {

template <typename Result>
Result serveProvider(CMPIStatus* status, auto&& body) {
    const NoCancellation insideJava;
    Result result{};
    const std::optional<Failure> failure = attempt([&] { result = body(); });
    reportStatus(failure, status);
    if constexpr (std::is_same_v<Result, CMPIData>) {
        if (failure) result = {failure->dataType, CMPI_badValue, {.dataPtr = {}}};
    }
    return result;
}

CMPIStatus statusOf(auto&& body) {
    const NoCancellation insideJava;
    CMPIStatus status;
    reportStatus(attempt(body), &status);
    return status;
}

template <auto Function, typename = decltype(Function)>
struct Slot;

template <auto Function, typename Result, typename... Arguments>
struct Slot<Function, Result (*)(Arguments...)> {
    static Result entry(Arguments... arguments, CMPIStatus* status) {
        return serveProvider<Result>(status, [&] { return Function(arguments...); });
    }
};

template <auto Function, typename... Arguments>
struct Slot<Function, void (*)(Arguments...)> {
    static CMPIStatus entry(Arguments... arguments) {
        return statusOf([&] { Function(arguments...); });
    }
};

}  // namespace detail

template <auto Function>
inline constexpr auto slot = &detail::Slot<Function>::entry;

/// An entry of any type that answers status 7, with the message unless that is empty.
template <Literal Message = "", typename Result, typename... Arguments>
Result unsupported([[maybe_unused]] Arguments... arguments) {
    const auto refuse = []() -> Result {
        if (std::string_view(Message).empty()) throw Failure(CMPI_RC_ERR_NOT_SUPPORTED);
        throw Failure(CMPI_RC_ERR_NOT_SUPPORTED, Message.text);
    };
    if constexpr (std::is_same_v<Result, CMPIStatus>) {
        return detail::statusOf(refuse);
    } else {
        return detail::serveProvider<Result>(std::get<CMPIStatus*>(std::tuple(arguments...)), refuse);
    }
}

}  // namespace kelvor::jni
