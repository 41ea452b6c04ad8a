// A provider that hands every call to a script.
//
// Under any name it has generic Instance and Method factories; the name "Probe" has all four kinds.
// The Method interface of "Old" has version 90, that of "Incomplete" lacks an entry, and "Void" has none.
#pragma once

#include <functional>
#include <string>

#include "cmpi/cmpi.h"

namespace kelvor::test {

/// What the entry does not take is NULL.
struct ProbeCall {
    std::string entry;
    std::string arguments;  ///< The texts, flags and property lists, each after a blank.
    const CMPIBroker* broker;
    const CMPIContext* context;
    const CMPIResult* result;
    const CMPIObjectPath* path;
    const CMPIInstance* instance;
    const CMPISelectExp* filter;
    const CMPIArgs* in;
    CMPIArgs* out;
};

using ProbeScript = std::function<CMPIStatus(const ProbeCall&)>;

}  // namespace kelvor::test

/// While it is empty, every call succeeds and does nothing.
CMPI_EXTERN_C kelvor::test::ProbeScript probeScript;
