#pragma once

#include <cstdint>

namespace kelvor::cim {

/// A gc::WarningHook. As the collector holds its lock meanwhile, the hook takes no collector memory,
/// and drops its line rather than wait for the log.
void logCollectorWarning(char* format, uintptr_t word);

}  // namespace kelvor::cim
