// Memory mapped from the system, for texts that are too large for the collector's heap to hold well.
#include <sys/mman.h>

#include <cstring>

#include "ozmlib/system.h"

namespace kelvor {

void* growMapping(void* mapping, size_t size, size_t newSize) {
#ifdef __SANITIZE_THREAD__
    void* grown = mmap(nullptr, newSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED) return nullptr;
    std::memcpy(grown, mapping, size);
    munmap(mapping, size);
#else
    void* grown = mremap(mapping, size, newSize, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) return nullptr;
#endif
    return grown;
}

}  // namespace kelvor
