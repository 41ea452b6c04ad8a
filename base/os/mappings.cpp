// Memory mapped from the system: whole pages, grown by moving them.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "ozmlib/system.h"

namespace kelvor {

size_t roundedToPages(size_t bytes) {
    static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void* mapPages(size_t bytes) {
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mapping == MAP_FAILED ? nullptr : mapping;
}

void unmapPages(void* mapping, size_t bytes) {
    if (mapping) munmap(mapping, bytes);
}

void* growMapping(void* mapping, size_t size, size_t newSize) {
#ifdef __SANITIZE_THREAD__
    void* grown = mapPages(newSize);
    if (!grown) return nullptr;
    std::memcpy(grown, mapping, size);
    unmapPages(mapping, size);
#else
    void* grown = mremap(mapping, size, newSize, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) return nullptr;
#endif
    return grown;
}

}  // namespace kelvor
