// Plain blocks, and handle objects:
//
//     0         12          96
//     | padding | OZMHANDLE | object ...
//
// Without the padding the object's pointers would lie at 4 mod 8, where the collector does not look.
#include <cstring>

#include "ozmlib/collector.h"
#include "ozmlib/memory.h"
#include "ozmlib/system.h"
#include "ozmlib/text.h"

using namespace kelvor;

namespace {

constexpr size_t kPadding = 12;
constexpr size_t kObjectOffset = kPadding + sizeof(OZMHANDLE);
// Keeps the object on a 16-byte boundary whenever the block itself starts on one.
static_assert(kObjectOffset % 16 == 0);

constexpr char kHandleTag[] = "HAN";

// Copies a text and its terminator into a block that the collector does not scan for pointers.
// Null means that the allocation failed.
template <typename Char>
Char* duplicate(const Char* text) {
    const std::basic_string_view<Char> view = viewOf(text);
    auto* copy = static_cast<Char*>(gc::allocate((view.size() + 1) * sizeof(Char), gc::Kind::PointerFree));
    if (copy) copyTerminated(view, {copy, view.size() + 1});
    return copy;
}

}  // namespace

void* ozmMemAllocate(size_t size, const char*, int) {
    return gc::allocate(size);
}
void* ozmMemRealloc(void* block, size_t size) {
    return gc::reallocate(block, size);
}
void ozmMemFree(void* block) {
    gc::release(block);
}
char* ozmMemDupStringA(const char* text, const char*, int) {
    return duplicate(text);
}
char16_t* ozmMemDupStringW(const char16_t* text, const char*, int) {
    return duplicate(text);
}

void* ozmHandleAllocate(size_t size, const char*, int) {
    // The total is stored in 32 bits, so a size whose sum with the header would not fit is
    // refused.
    if (size > UINT32_MAX - sizeof(OZMHANDLE)) return nullptr;
    auto* block = static_cast<std::byte*>(gc::allocate(kObjectOffset + size));
    if (!block) return nullptr;

    auto& header = *reinterpret_cast<OZMHANDLE*>(block + kPadding);
    std::memcpy(header.tag, kHandleTag, sizeof kHandleTag);
    header.headerSize = sizeof(OZMHANDLE);
    header.creatorThread = ozmOSGetThreadID();
    header.creatorProcess = ozmOSGetProcessID();
    // Counts the header and the object but not the padding: with the 84-byte header, an object of
    // 100 bytes gives 184, while the block takes 196.
    header.totalSize = static_cast<uint32_t>(sizeof(OZMHANDLE) + size);
    return block + kObjectOffset;
}

void ozmHandleFree(void* object) {
    if (!object) return;
    OZMHANDLE* header = static_cast<OZMHANDLE*>(object) - 1;
    // Wiping the tag along with the object makes a stale pointer fail ozmMemIsHandleValid, as long
    // as the memory has not been used again.
    std::memset(header, 0, header->totalSize);
    // The collector gave out the start of the padding, so that address goes back, not the
    // header's.
    gc::release(static_cast<std::byte*>(object) - kObjectOffset);
}

int ozmMemIsHandleValid(const void* object) {
    if (!object) return 0;
    const std::byte* start = static_cast<const std::byte*>(object) - sizeof(OZMHANDLE);
    OZMHANDLE header;
    // The header must be known to be readable before it is copied, and its totalSize is used only
    // after the tag and the header size have matched.
    if (!ozmMemIsValid(start, sizeof header)) return 0;
    std::memcpy(&header, start, sizeof header);
    return std::memcmp(header.tag, kHandleTag, sizeof kHandleTag) == 0 &&
           header.headerSize == sizeof header && header.totalSize != 0 &&
           ozmMemIsValid(start, header.totalSize);
}
