#include "values/heap_value.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kelvor::db::heap_value {
namespace {

/// Values are also built outside the caller's serialisation of the database.
std::mutex mutex;
std::unordered_map<const char*, std::vector<char>> blocks;

void setAddress(void* field, const char* address) {
    std::memcpy(field, &address, sizeof(address));
}

auto findBlock(const void* field, size_t size) {
    const char* address = nullptr;
    std::memcpy(&address, field, sizeof(address));
    const auto block = blocks.find(address);
    return block != blocks.end() && block->second.size() == size ? block : blocks.end();
}

}  // namespace

char* allocate(void* field, size_t size) {
    char* address = guardedOr<char*>(nullptr, [&] {
        std::vector<char> block(size);
        char* start = block.data();
        const std::lock_guard lock(mutex);
        blocks.emplace(start, std::move(block));
        return start;
    });
    setAddress(field, address);
    return address;
}

char* find(const void* field, size_t size) {
    const std::lock_guard lock(mutex);
    const auto block = findBlock(field, size);
    return block == blocks.end() ? nullptr : block->second.data();
}

void release(void* field, size_t size) {
    const std::lock_guard lock(mutex);
    if (const auto block = findBlock(field, size); block != blocks.end()) blocks.erase(block);
    setAddress(field, nullptr);
}

OZMERROR load(void* field, size_t size, const BlockStore& store, const OZMDBIndexRecord& head) {
    setAddress(field, nullptr);
    OZM_TRY(store.checkSize(size));
    char* block = allocate(field, size);
    if (!block) return OZMERROR_OUT_OF_MEMORY;
    const OZMERROR result = store.load(head, {block, size});
    if (result != OZMERROR_SUCCESS) release(field, size);
    return result;
}

size_t liveBlocks() {
    const std::lock_guard lock(mutex);
    return blocks.size();
}

}  // namespace kelvor::db::heap_value
