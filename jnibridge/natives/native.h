// The frame of every native method.
#pragma once

#include <type_traits>

#include "runtime/java_exceptions.h"
#include "runtime/thread_memory.h"

namespace kelvor::jni {

/// Runs body in a CallScope. A failure is thrown to Java after all else has been cleaned up, and the
/// result is then 0 or null.
template <auto ThrowToJava = throwCMPIStatus, typename Body>
auto serveJava(Body&& body) {
    if constexpr (std::is_void_v<decltype(body())>) {
        const CallScope scope;
        if (const std::optional<Failure> failure = attempt(body)) ThrowToJava(*failure);
    } else {
        decltype(body()) result{};
        serveJava<ThrowToJava>([&] { result = body(); });
        return result;
    }
}

}  // namespace kelvor::jni
