// Inside the bridge a failure is a C++ exception. It is caught at the two borders: slot<> makes it a
// status for a provider, and a native method makes it a Java exception.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "cmpi/cmpidt.h"

namespace kelvor::jni {

struct Failure {
    explicit Failure(CMPIrc rc = CMPI_RC_ERR_FAILED) : code(rc) {}
    explicit Failure(std::string text) : message(std::move(text)) {}
    Failure(CMPIrc rc, std::string text) : code(rc), message(std::move(text)) {}

    CMPIrc code = CMPI_RC_ERR_FAILED;
    std::optional<std::string> message;
    bool fromJava = false;          ///< It was a Java exception.
    CMPIType dataType = CMPI_null;  ///< Of the value that could not be read, where that is known.
};

/// As printf, cut off after 1023 bytes.
__attribute__((format(printf, 1, 2))) std::string formatted(const char* format, ...);

/// Runs body and answers its failure, if any. Only the unwinding of a thread that ends passes.
template <typename Body>
std::optional<Failure> attempt(Body&& body) {
    try {
        body();
        return std::nullopt;
    } catch (Failure& failure) {
        return std::move(failure);
    } catch (...) {
        if (!std::current_exception()) throw;
        return Failure();
    }
}

}  // namespace kelvor::jni
