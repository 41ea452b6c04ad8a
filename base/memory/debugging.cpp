// The entries of a debugging allocator. Only the test of a debug block's sentinels does anything.
#include <array>
#include <cstring>

#include "ozmlib/memory.h"

namespace {

using Sentinel = std::array<char, 4>;
constexpr Sentinel kSentinel = {'O', 'Z', 'M', 'x'};

/// In front of a debug block's data; a second sentinel follows the data.
struct DebugPrefix {
    Sentinel sentinel;
    uint32_t size;
    uint32_t allocationNumber;
    uint32_t file;
    uint32_t line;
};
static_assert(sizeof(DebugPrefix) == 20);

}  // namespace

int ozmMemCheckOverwrite(const void* data) {
    if (!data) return 0;
    const auto* bytes = static_cast<const char*>(data);
    DebugPrefix prefix;
    if (!ozmMemIsValid(bytes - sizeof prefix, sizeof prefix)) return 0;
    std::memcpy(&prefix, bytes - sizeof prefix, sizeof prefix);
    return prefix.sentinel == kSentinel && ozmMemIsValid(bytes, prefix.size + kSentinel.size()) &&
           std::memcmp(bytes + prefix.size, kSentinel.data(), kSentinel.size()) == 0;
}

void ozmMemTrace(const void*, size_t) {}
OZMERROR ozmMemInit(uint32_t flags) {
    return ozmMemSetFlags(flags);
}
OZMERROR ozmMemDeinit() {
    return OZMERROR_SUCCESS;
}
OZMERROR ozmMemSetFlags(uint32_t) {
    return OZMERROR_SUCCESS;
}
OZMERROR ozmMemGetFlags(uint32_t*) {
    return OZMERROR_SUCCESS;
}
OZMERROR ozmMemBeginCheckpoint(void**) {
    return OZMERROR_SUCCESS;
}
OZMERROR ozmMemEndCheckpoint(void*) {
    return OZMERROR_SUCCESS;
}
OZMERROR ozmMemShowCheckpoint(void*) {
    return OZMERROR_SUCCESS;
}
int ozmMemCheckCheckpoint(void*) {
    return 1;
}
void ozmMemFreeCheckpoint(void*) {}
OZMERROR ozmMemCheckLeaks() {
    return OZMERROR_SUCCESS;
}
