// How a broker meets a provider's code: what the provider adapter and the JNI bridge do alike.
// Inline only, as the bridge links none of our libraries.
#pragma once

#include <pthread.h>

#include <cstring>
#include <string>

#include "cmpi/cmpift.h"

namespace kelvor {

/// Puts off a cancellation of a provider's thread, which must not strike while the broker holds a lock
/// or is inside a virtual machine.
class NoCancellation {
public:
    NoCancellation() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previous_); }
    NoCancellation(const NoCancellation&) = delete;
    NoCancellation& operator=(const NoCancellation&) = delete;
    ~NoCancellation() { pthread_setcancelstate(previous_, nullptr); }

private:
    int previous_ = PTHREAD_CANCEL_ENABLE;
};

/// The two words with which an encapsulated object of any type begins.
struct AnyObject {
    explicit AnyObject(const void* object) { std::memcpy(static_cast<void*>(this), object, sizeof *this); }

    void* hdl;
    const void* ft;
};

// ---- The four kinds of management interface (MI)

template <typename MI>
struct MITraits;

template <>
struct MITraits<CMPIInstanceMI> {
    static constexpr const char* kName = "Instance";
    static bool hasOperations(const CMPIInstanceMIFT& table) {
        return table.enumInstanceNames && table.enumInstances && table.getInstance && table.createInstance &&
               table.modifyInstance && table.deleteInstance && table.execQuery;
    }
};

template <>
struct MITraits<CMPIAssociationMI> {
    static constexpr const char* kName = "Association";
    static bool hasOperations(const CMPIAssociationMIFT& table) {
        return table.associators && table.associatorNames && table.references && table.referenceNames;
    }
};

template <>
struct MITraits<CMPIMethodMI> {
    static constexpr const char* kName = "Method";
    static bool hasOperations(const CMPIMethodMIFT& table) { return table.invokeMethod != nullptr; }
};

template <>
struct MITraits<CMPIIndicationMI> {
    static constexpr const char* kName = "Indication";
    /// mustPoll is never called.
    static bool hasOperations(const CMPIIndicationMIFT& table) {
        return table.authorizeFilter && table.activateFilter && table.deActivateFilter &&
               table.enableIndications && table.disableIndications;
    }
};

// ---- The life of an MI

template <typename MI>
struct MIFactory {
    MI* operator()(const CMPIBroker* broker, const CMPIContext* context, const char* providerName,
                   CMPIStatus* status) const {
        using Generic = MI*(const CMPIBroker*, const CMPIContext*, const char*, CMPIStatus*);
        using Named = MI*(const CMPIBroker*, const CMPIContext*, CMPIStatus*);
        if (generic) return reinterpret_cast<Generic*>(function)(broker, context, providerName, status);
        return reinterpret_cast<Named*>(function)(broker, context, status);
    }

    void* function = nullptr;  ///< NULL when the library has none.
    bool generic = false;
};

/// The generic factory wins over the one that is named after the provider. findSymbol(name) answers an
/// export of the library, or NULL. Throws std::bad_alloc.
template <typename MI>
MIFactory<MI> getCMPIMIFactory(const char* providerName, auto&& findSymbol) {
    const std::string suffix = std::string("_Create_") + MITraits<MI>::kName + "MI";
    if (void* function = findSymbol(("_Generic" + suffix).c_str())) return {function, true};
    return {findSymbol((providerName + suffix).c_str()), false};
}

/// Whether what a factory answered can be used. log(text) is told when its version is the reason.
template <typename MI>
bool isValidMI(const MI* mi, auto&& log) {
    if (!mi || !mi->ft) return false;
    if (mi->ft->ftVersion >= CMPIVersion100) return mi->ft->cleanup && MITraits<MI>::hasOperations(*mi->ft);
    log("Provider does not support version 1.00 or better of the CMPI Specification");
    return false;
}

/// Tells an MI, which need not be valid, that it ends. False when it answers CMPI_RC_ERR_FAILED.
template <typename MI>
bool cleanUpMI(MI* mi, const CMPIContext* context) {
    if (!mi || !mi->ft || !mi->ft->cleanup) return true;
    return mi->ft->cleanup(mi, context, /*terminating=*/true).rc != CMPI_RC_ERR_FAILED;
}

/// Calls enableIndications or disableIndications. An older provider may return nothing from them, so
/// that its "message" is whatever a register held.
template <typename Slot>
CMPIStatus switchIndications(CMPIIndicationMI* mi, Slot CMPIIndicationMIFT::*slot,
                             const CMPIContext* context) {
    CMPIStatus status = (mi->ft->*slot)(mi, context);
    if (mi->ft->ftVersion < CMPIVersion200) status.msg = nullptr;
    return status;
}

}  // namespace kelvor
