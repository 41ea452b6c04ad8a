#pragma once

#include <algorithm>
#include <atomic>

#include "cimapi.h"

namespace kelvor::cmpi {

/// Providers read lists by position, which would cost a walk for each element. This is a table of the
/// elements of one list, made at the first need. Readers on several threads may share it.
template <typename T>
class ListIndex {
public:
    uint32_t size(const CIMList* list) {
        const Table* table = tableOf(list);
        return table ? table->size : getLength(list);
    }

    /// NULL past the end.
    T* at(const CIMList* list, uint32_t position) {
        const Table* table = tableOf(list);
        if (!table) return static_cast<T*>(getElementAt(list, position));
        return position < table->size ? table->elements[position] : nullptr;
    }

    /// To be called when the list gains an element or has one replaced.
    void forget() { table_.store(nullptr, std::memory_order_relaxed); }

private:
    struct Table {
        T** elements;
        uint32_t size;
    };

    /// NULL for an empty list and when there is no memory.
    const Table* tableOf(const CIMList* list) {
        if (const Table* table = table_.load(std::memory_order_acquire)) return table;

        const uint32_t size = getLength(list);
        auto** slots = size ? static_cast<T**>(gc::allocate(size * sizeof(T*))) : nullptr;
        if (!slots) return nullptr;
        std::copy_n(elements<T>(list).begin(), size, slots);
        const Table* table = gc::make<Table>(slots, size);
        table_.store(table, std::memory_order_release);
        return table;
    }

    std::atomic<const Table*> table_;
};

}  // namespace kelvor::cmpi
