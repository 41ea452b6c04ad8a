// The one broker that all providers share. It is static, so that a provider's thread which outlives
// the adapter's run finds a broker that refuses, and not freed memory.
#pragma once

#include "cmpi/cmpift.h"
#include "kelvor/handle.h"

namespace kelvor::cmpi {

extern const CMPIBrokerFT kUpCallTable;
extern const CMPIBrokerEncFT kEncapsulationTable;
extern const CMPIBrokerExtFT kExtensionTable;
extern const CMPIBrokerMemFT kMemoryTable;

const CMPIBroker* theBroker();

/// NULL disconnects it.
void connectBroker(KelvorHandle* kelvor);

/// The object manager behind a broker; NULL when the broker is not valid or is disconnected.
KelvorHandle* kelvorOf(const CMPIBroker* broker);

}  // namespace kelvor::cmpi
