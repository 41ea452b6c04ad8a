// A loaded provider.
#pragma once

#include <jni.h>

#include <cstdint>
#include <mutex>
#include <tuple>

#include "cmpi/cmpift.h"

namespace kelvor::jni {

/// It lives until the process ends, and its address is Java's handle.
struct CMPIProvider {
    /// NULL for a kind that the provider does not serve.
    template <typename MI>
    MI*& mi() {
        return std::get<MI*>(interfaces);
    }

    uint8_t kindFlags = 0;
    CMPIBroker* broker = nullptr;
    void* library = nullptr;
    std::tuple<CMPIInstanceMI*, CMPIAssociationMI*, CMPIMethodMI*, CMPIIndicationMI*> interfaces;
    bool indicationsEnabled = false;
    std::recursive_mutex indicationsMutex;
};

/// Calls the library's factories and answers the new provider's handle. On failure, every interface
/// that was made is cleaned up again.
jlong createCMPIProvider(void* library, const char* name, jobject javaBroker);

/// NULL for a number that createCMPIProvider never gave out.
CMPIProvider* findProvider(jlong handle);

}  // namespace kelvor::jni
