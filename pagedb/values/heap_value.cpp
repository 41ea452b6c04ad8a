#include "values/heap_value.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kelvor::db::heap_value {
namespace {

/// A head as far as it names blocks.
using Place = std::pair<uint32_t, uint16_t>;

Place placeOf(const OZMDBIndexRecord& head) {
    return {head.page, head.slot};
}

struct Block {
    std::vector<char> bytes;
    std::vector<Place> heads;  ///< Whose value it holds. Seldom more than two.

    bool holds(size_t size, const OZMDBIndexRecord& head) const {
        return bytes.size() == size && std::find(heads.begin(), heads.end(), placeOf(head)) != heads.end();
    }
};

/// Values are also built outside the caller's serialisation of the database.
std::mutex mutex;
std::unordered_map<const char*, Block> blocks;

void setAddress(void* field, const char* address) {
    std::memcpy(field, &address, sizeof(address));
}

auto findBlock(const void* field, size_t size, const OZMDBIndexRecord& head) {
    const char* address = nullptr;
    std::memcpy(&address, field, sizeof(address));
    const auto block = blocks.find(address);
    return block != blocks.end() && block->second.holds(size, head) ? block : blocks.end();
}

}  // namespace

char* allocate(void* field, size_t size, const OZMDBIndexRecord& head) {
    char* address = guardedOr<char*>(nullptr, [&] {
        Block block{std::vector<char>(size), {placeOf(head)}};
        char* start = block.bytes.data();
        const std::lock_guard lock(mutex);
        blocks.emplace(start, std::move(block));
        return start;
    });
    setAddress(field, address);
    return address;
}

char* find(const void* field, size_t size, const OZMDBIndexRecord& head) {
    const std::lock_guard lock(mutex);
    const auto block = findBlock(field, size, head);
    return block == blocks.end() ? nullptr : block->second.bytes.data();
}

void bind(const void* field, size_t size, const OZMDBIndexRecord& known, const OZMDBIndexRecord& added) {
    guardedOr(false, [&] {
        const std::lock_guard lock(mutex);
        const auto block = findBlock(field, size, known);
        if (block != blocks.end() && !block->second.holds(size, added))
            block->second.heads.push_back(placeOf(added));
        return true;
    });
}

void unbind(const void* field, size_t size, const OZMDBIndexRecord& head) {
    const std::lock_guard lock(mutex);
    const auto block = findBlock(field, size, head);
    if (block == blocks.end() || placeOf(head) == placeOf(OZMDB_NO_LOCATION)) return;
    std::vector<Place>& heads = block->second.heads;
    const Place freed = placeOf(head);
    const Place none = placeOf(OZMDB_NO_LOCATION);
    if (std::find(heads.begin(), heads.end(), none) == heads.end()) {
        *std::find(heads.begin(), heads.end(), freed) = none;
    } else {
        heads.erase(std::remove(heads.begin(), heads.end(), freed), heads.end());
    }
}

void release(void* field, size_t size, const OZMDBIndexRecord& head) {
    const std::lock_guard lock(mutex);
    if (const auto block = findBlock(field, size, head); block != blocks.end()) blocks.erase(block);
    setAddress(field, nullptr);
}

OZMERROR load(void* field, size_t size, const BlockStore& store, const OZMDBIndexRecord& head, char*& data) {
    setAddress(field, nullptr);
    OZM_TRY(store.checkSize(size));
    char* block = allocate(field, size, head);
    if (!block) return OZMERROR_OUT_OF_MEMORY;
    const OZMERROR result = store.load(head, {block, size});
    if (result != OZMERROR_SUCCESS) {
        release(field, size, head);
        return result;
    }
    data = block;
    return OZMERROR_SUCCESS;
}

size_t liveBlocks() {
    const std::lock_guard lock(mutex);
    return blocks.size();
}

}  // namespace kelvor::db::heap_value
