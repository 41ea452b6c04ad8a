// The large arrays of a check of the whole file, which live only while it runs.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "ozmlib/system.h"

namespace kelvor::db {

/// Takes whole pages from the system and gives them back when freed, so that a check of a large file,
/// which runs at every copy, leaves the process no larger than it found it.
template <typename T>
struct MappedAllocator {
    using value_type = T;

    MappedAllocator() = default;
    template <typename U>
    MappedAllocator(const MappedAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        void* pages = mapPages(count * sizeof(T));
        if (!pages) throw std::bad_alloc();
        return static_cast<T*>(pages);
    }
    void deallocate(T* pages, size_t count) noexcept { unmapPages(pages, count * sizeof(T)); }

    template <typename U>
    bool operator==(const MappedAllocator<U>&) const noexcept {
        return true;
    }
};

/// For plain records only: the collector does not see into it.
template <typename T>
using MappedVector = std::vector<T, MappedAllocator<T>>;

}  // namespace kelvor::db
