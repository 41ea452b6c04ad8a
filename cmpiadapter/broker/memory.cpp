// The broker's memory table. A provider's block is a collector block behind a small header that pins
// it where the provider's objects are pinned: until the innermost call into the provider returns, or,
// on a thread of the provider's own, until that thread detaches. cmpiFree hands a block back at once,
// so that a provider which frees what it takes reuses the same memory.
//
//     +--------+------------------+----------------------+
//     | cookie | pin (3 pointers) | the provider's bytes |
//     +--------+------------------+----------------------+
//     0        8                  32
#include <cstring>
#include <limits>

#include "broker/broker.h"
#include "cmpi/cmpimacs.h"
#include "objects/entry.h"
#include "objects/pins.h"
#include "ozmlib/collector.h"

namespace kelvor::cmpi {
namespace {

using Broker = const CMPIBroker*;

/// Tells our blocks from what a provider took elsewhere. The collector writes its own link over the
/// first word of a block that is handed back, so a block freed twice no longer carries it.
constexpr uint64_t kCookie = 0x6B6C766F72626C6BULL;

struct alignas(16) BlockHeader {
    uint64_t cookie;
    Pin pin;
};
static_assert(sizeof(BlockHeader) == 32 && offsetof(BlockHeader, pin) == 8);

void* bytesOf(BlockHeader* header) {
    return header + 1;
}

/// NULL for what is not a live block of ours. A provider may hand in any address, even one just past
/// memory that cannot be read, so the header is read only where a collector block begins.
BlockHeader* headerOf(void* block) {
    if (!block) return nullptr;
    auto* header = static_cast<BlockHeader*>(block) - 1;
    if (!gc::isBlockStart(header)) return nullptr;
    return header->cookie == kCookie ? header : nullptr;
}

/// Zero-filled, like every scanned block, so that calloc and malloc are one. NULL when there is none.
void* allocate(size_t size) {
    if (size > std::numeric_limits<size_t>::max() - sizeof(BlockHeader)) return nullptr;
    auto* header = static_cast<BlockHeader*>(gc::allocate(sizeof(BlockHeader) + size));
    if (!header) return nullptr;
    header->cookie = kCookie;
    if (!pinInScope(header->pin)) {
        gc::release(header);
        return nullptr;
    }
    return bytesOf(header);
}

void release(BlockHeader* header) {
    unpin(header->pin);
    header->cookie = 0;
    gc::release(header);
}

CMPIGcStat* mark(Broker, CMPIStatus*) {
    return nullptr;
}

CMPIStatus releaseMark(Broker, const CMPIGcStat*) {
    return kOk;
}

void* cmpiMalloc(Broker, size_t size) {
    return allocate(size);
}

void* cmpiCalloc(Broker, size_t count, size_t size) {
    if (size != 0 && count > std::numeric_limits<size_t>::max() / size) return nullptr;
    return allocate(count * size);
}

/// As realloc: NULL takes a new block, and a block that is not ours gives NULL and stays as it was.
void* cmpiRealloc(Broker, void* block, size_t size) {
    if (!block) return allocate(size);
    BlockHeader* header = headerOf(block);
    if (!header) return nullptr;
    void* moved = allocate(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(size, gc::blockSize(header) - sizeof(BlockHeader)));
    release(header);
    return moved;
}

char* cmpiStrDup(Broker broker, const char* text) {
    if (!text) return nullptr;
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(allocate(size));
    if (!copy) {
        kEncapsulationTable.logMessage(broker, CMPI_SEV_ERROR, "cmpiStrDup",
                                       "Unable to allocate memory to copy string into.", nullptr);
        return nullptr;
    }
    return static_cast<char*>(std::memcpy(copy, text, size));
}

/// What is not a live block of ours is left alone.
void cmpiFree(Broker, void* block) {
    if (BlockHeader* header = headerOf(block)) release(header);
}

template <typename T>
void freeObject(Broker, T* object) {
    if (object && object->ft) CMRelease(object);
}

}  // namespace

const CMPIBrokerMemFT kMemoryTable = {
    .ftVersion = CMPIVersion200,
    .mark = mark,
    .release = releaseMark,
    .cmpiMalloc = entry<cmpiMalloc>,
    .cmpiCalloc = entry<cmpiCalloc>,
    .cmpiRealloc = entry<cmpiRealloc>,
    .cmpiStrDup = entry<cmpiStrDup>,
    .cmpiFree = entry<cmpiFree>,
    .freeInstance = freeObject<CMPIInstance>,
    .freeObjectPath = freeObject<CMPIObjectPath>,
    .freeArgs = freeObject<CMPIArgs>,
    .freeString = freeObject<CMPIString>,
    .freeArray = freeObject<CMPIArray>,
    .freeDateTime = freeObject<CMPIDateTime>,
    .freeSelectExp = freeObject<CMPISelectExp>,
};

}  // namespace kelvor::cmpi
