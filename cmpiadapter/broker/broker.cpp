/*
 * Holds the shared broker, whose hdl field acts as the switch: connectBroker stores the handle or
 * NULL there, and kelvorOf loads it atomically, so calls on other threads need no lock.
 */
#include "broker/broker.h"

#include <atomic>

namespace kelvor::cmpi {
namespace {

constinit CMPIBroker sharedBroker = {nullptr, &kUpCallTable, &kEncapsulationTable, &kExtensionTable,
                                     &kMemoryTable};

}  // namespace

const CMPIBroker* theBroker() {
    return &sharedBroker;
}

void connectBroker(KelvorHandle* kelvor) {
    std::atomic_ref(sharedBroker.hdl).store(kelvor);
}

KelvorHandle* kelvorOf(const CMPIBroker* broker) {
    if (!broker || !broker->bft || !broker->eft) return nullptr;
    return static_cast<KelvorHandle*>(std::atomic_ref(const_cast<CMPIBroker*>(broker)->hdl).load());
}

}  // namespace kelvor::cmpi
