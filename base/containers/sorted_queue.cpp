/*
 * Hands out numbers in ascending order of their string keys. The entries are kept sorted on
 * insertion, so removal merely pops the last one. Keys are views of the caller's strings, which
 * must stay unchanged until their entries have left.
 */
#include <algorithm>

#include "object_name.h"
#include "ozmlib/collector.h"
#include "ozmlib/containers.h"
#include "ozmlib/memory.h"

using namespace kelvor;

struct OZMSIQUEUE {
    struct Entry {
        uint32_t value;
        std::u16string_view key;
    };

    base::ObjectTag tag{"SIQ"};
    base::ObjectName name{};
    uint32_t capacity = 0;
    gc::Vector<Entry> entries;  // By descending key: the next to leave is the last.
};

OZMERROR ozmSIQueueCreate(const char16_t* name, uint32_t capacity, OZMSIQUEUE** queue) {
    if (capacity * sizeof(OZMSIQUEUE::Entry) > UINT32_MAX) return OZMERROR_OUT_OF_MEMORY;
    return guarded([&] {
        OZMSIQUEUE empty{.name = base::objectName(name), .capacity = capacity};
        empty.entries.reserve(capacity);
        return createHandle(queue, std::move(empty));
    });
}

OZMERROR ozmSIQueueEnqueue(OZMSIQUEUE* queue, uint32_t value, const char16_t* key) {
    // This value is how ozmSIQueueDequeue reports an empty queue while still returning success, so
    // it cannot be stored.
    if (value == OZMSIQUEUE_EMPTY) return OZMERROR_INVALID_PARAMETER;
    auto& entries = queue->entries;
    // A capacity of 4 admits 3 entries. The size thus stays within what ozmSIQueueCreate reserved,
    // and the insertion below never has to allocate.
    if (entries.size() + 1 >= queue->capacity) return OZMERROR_OBJECT_FULL;

    const OZMSIQUEUE::Entry added{value, viewOf(key)};
    const auto leavesLater = [&](const OZMSIQUEUE::Entry& entry) { return entry.key >= added.key; };
    // Adding "b" to "c", "a" gives "c", "b", "a", and "a" leaves first. Equal keys count as
    // leaving later, so of two entries with the same key the newer one leaves first.
    entries.insert(std::partition_point(entries.begin(), entries.end(), leavesLater), added);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmSIQueueDequeue(OZMSIQUEUE* queue, uint32_t* value) {
    *value = OZMSIQUEUE_EMPTY;
    if (!queue->entries.empty()) {
        *value = queue->entries.back().value;
        queue->entries.pop_back();
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmSIQueueGetCount(OZMSIQUEUE* queue, uint32_t* count) {
    *count = static_cast<uint32_t>(queue->entries.size());
    return OZMERROR_SUCCESS;
}

OZMERROR ozmSIQueueGetHandle(OZMSIQUEUE*, void**) {
    return OZMERROR_NOT_IMPLEMENTED;
}

OZMERROR ozmSIQueueDestroy(OZMSIQUEUE* queue) {
    deleteHandle(queue);
    return OZMERROR_SUCCESS;
}
