// The broker's memory table.
#include "broker/tables.h"
#include "cmpi/cmpimacs.h"
#include "runtime/thread_memory.h"

namespace kelvor::jni {

namespace {

using Broker = const CMPIBroker*;

char* cmpiStrDup(Broker broker, const char* text) {
    if (!text) return nullptr;
    char* copy = copyToMemory(text);
    if (!copy)
        kFactoryTable.logMessage(broker, CMPI_SEV_ERROR, "cmpiStrDup",
                                 "Unable to allocate memory to copy string into.", nullptr);
    return copy;
}

template <typename T>
void freeObject(Broker, T* object) {
    if (object && object->ft) CMRelease(object);
}

}  // namespace

constinit const CMPIBrokerMemFT kMemoryTable{
    .ftVersion = CMPIVersion200,
    .mark = [](Broker, CMPIStatus*) -> CMPIGcStat* { return nullptr; },
    .release =
        [](Broker, const CMPIGcStat*) {
            return CMPIStatus{CMPI_RC_OK, nullptr};
        },
    .cmpiMalloc = [](Broker, size_t size) { return allocateMemory(1, size); },
    .cmpiCalloc = [](Broker, size_t count, size_t size) { return allocateMemory(count, size); },
    .cmpiRealloc = [](Broker, void* block, size_t size) { return reAllocateMemory(block, size); },
    .cmpiStrDup = cmpiStrDup,
    .cmpiFree = [](Broker, void* block) { freeMemory(block); },
    .freeInstance = freeObject,
    .freeObjectPath = freeObject,
    .freeArgs = freeObject,
    .freeString = freeObject,
    .freeArray = freeObject,
    .freeDateTime = freeObject,
    .freeSelectExp = freeObject,
};

}  // namespace kelvor::jni
