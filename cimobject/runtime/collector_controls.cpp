#include "cimapi/allocation.h"
#include "runtime/collector_warnings.h"
#include "runtime/record_memory.h"

using namespace kelvor;

// The collector may have taken the setting from its environment.
uint32_t cim::findLeak = gc::findsLeaks();

void enableGC() {
    gc::enable();
}

void disableGC() {
    gc::disable();
}

void invokeGC() {
    gc::collect();
}

void setMaxHeapSize(uint32_t bytes) {
    gc::setHeapLimit(bytes);
}

const uint32_t* setDontExpand(uint32_t on) {
    static uint32_t dontExpand = 0;
    dontExpand = on;
    gc::setHeapExpansion(!on);
    return &dontExpand;
}

const uint32_t* setFindLeak(uint32_t on) {
    cim::findLeak = on;
    gc::setLeakFinding(on);
    return &cim::findLeak;
}

int isFindingLeaks() {
    return cim::findLeak != 0;
}

// The collector is quiet anyway, and has no such switch.
const uint32_t* setQuiet(uint32_t on) {
    static uint32_t quiet = 0;
    quiet = on;
    return &quiet;
}

gc::WarningHook initializeGC() {
    return gc::setWarningHook(cim::logCollectorWarning);
}
