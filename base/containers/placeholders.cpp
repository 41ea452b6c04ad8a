// The block heap and the plain queue, which exist in name only.
#include "ozmlib/containers.h"
#include "ozmlib/memory.h"

OZMERROR ozmHeapCreate(const char16_t*, uint32_t unitSize, uint32_t unitCount) {
    // Nobody gets the heap, so all that shows is whether its memory could be had.
    const size_t size = size_t{unitSize} * unitCount;
    const kelvor::OwnedBlock<void> block(size <= UINT32_MAX ? ozmMemAllocate(size) : nullptr);
    return block ? OZMERROR_SUCCESS : OZMERROR_OUT_OF_MEMORY;
}

OZMERROR ozmHeapDestroy(OZMHEAP* heap) {
    ozmHandleFree(heap);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmHeapAllocate(OZMHEAP*, uint32_t, void**) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmHeapFree(OZMHEAP*, void*) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmHeapCompact(OZMHEAP*) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmHeapGetInfo(OZMHEAP*, void*) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmHeapGetName(OZMHEAP*, char16_t*, uint32_t) {
    return OZMERROR_FAILURE;
}

OZMERROR ozmQueueCreate(const char16_t*, OZMQUEUE**) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmQueueDestroy(OZMQUEUE*) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmQueueEnqueue(OZMQUEUE*, void*) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmQueueDequeue(OZMQUEUE*, void**) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmQueueGetCount(OZMQUEUE*, uint32_t*) {
    return OZMERROR_FAILURE;
}
