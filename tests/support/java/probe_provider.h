// A provider that hands every call to a script.
//
// Under any name it has generic Instance and Method factories; the name "Probe" has all four kinds.
// The Method interface of "Old" has version 90, that of "Incomplete" lacks an entry, and "Void" has none.
#pragma once

#include <functional>

#include "support/probe_tables.h"

namespace kelvor::test {

using ProbeScript = std::function<CMPIStatus(const ProbeCall&)>;

}  // namespace kelvor::test

/// While it is empty, every call succeeds and does nothing.
CMPI_EXTERN_C kelvor::test::ProbeScript probeScript;
