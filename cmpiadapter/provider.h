// A loaded provider: the management interfaces (MIs) that the factories of its library answered.
#pragma once

#include "cimapi.h"
#include "cmpi/cmpift.h"
#include "ozmlib/module.h"

namespace kelvor::cmpi {

/// The values are the bits of CMPIProvider::kinds.
enum class MIKind : uint32_t { Instance = 1, Association = 2, Method = 4, Indication = 0x10 };

}  // namespace kelvor::cmpi

/// Lies in collector memory. An MI whose table is not valid is kept for its clean-up alone.
struct CMPIProvider {
    uint32_t kinds;  ///< Of the MIs that are valid.
    OZMMODULE* module;
    CMPIInstanceMI* instanceMI;
    CMPIAssociationMI* associationMI;
    CMPIMethodMI* methodMI;
    CMPIIndicationMI* indicationMI;
    CMPIContext* factoryContext;  ///< Providers tend to keep it, so it lives as long as they do.

    bool serves(kelvor::cmpi::MIKind kind) const { return (kinds & static_cast<uint32_t>(kind)) != 0; }
};

namespace kelvor::cmpi {

/// Calls the library's factories. NULL, with all MIs cleaned up, when none answers a valid MI.
CMPIProvider* createCMPIProvider(OZMMODULE* module, const CIMString* providerName);

/// Tells every MI that it ends. False when one of them answers CMPI_RC_ERR_FAILED.
bool cleanUpMIs(const CMPIProvider& provider);

/// An empty context for one call. No two calls share one, as a provider may add to it.
CMPIContext* newCallContext();

}  // namespace kelvor::cmpi
