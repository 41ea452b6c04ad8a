#include "platform/services.h"

namespace {

bool initialized = false;

}  // namespace

int sf_initialize(KelvorHandle* kelvor) {
    initialized = kelvor != nullptr;
    return initialized;
}

int sf_startAutomaticServices(CIMString*) {
    return initialized ? 0 : -1;
}

void sf_terminate(CIMString*) {
    initialized = false;
}
