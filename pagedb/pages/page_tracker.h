// Which pages are locked, and how. This is bookkeeping within one thread: it refuses, it never waits.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "ozmdb/identifiers.h"
#include "ozmdb/pages.h"

struct OZMPAGETRACKER {
public:
    struct Entry {
        uint32_t page;
        OZMPAGELOCK type;
        uint32_t count;
    };

    explicit OZMPAGETRACKER(uint32_t capacity) : capacity_(capacity) { entries_.reserve(capacity); }

    OZMERROR lock(uint32_t page, OZMPAGELOCK type);
    OZMERROR unlock(uint32_t page);

    /// NULL when the page has no entry.
    Entry* find(uint32_t page);
    std::span<const Entry> entries() const { return entries_; }
    size_t freeEntries() const { return capacity_ - entries_.size(); }

private:
    void release(Entry& entry);

    size_t capacity_;
    std::vector<Entry> entries_;  ///< Those in use; it never reallocates.
};

namespace kelvor::db {

/// One lock in a tracker. It does not keep the page in the cache.
class PageLock {
public:
    PageLock() = default;
    PageLock(PageLock&& other) noexcept { *this = std::move(other); }
    PageLock& operator=(PageLock&& other) noexcept {
        release();
        tracker_ = std::exchange(other.tracker_, nullptr);
        page_ = other.page_;
        return *this;
    }
    ~PageLock() { release(); }

    /// Lets go of the lock that it held only once it has the new one.
    OZMERROR acquire(OZMPAGETRACKER& tracker, uint32_t page, OZMPAGELOCK type) {
        OZM_TRY(tracker.lock(page, type));
        release();
        tracker_ = &tracker;
        page_ = page;
        return OZMERROR_SUCCESS;
    }

    void release() {
        if (tracker_) std::exchange(tracker_, nullptr)->unlock(page_);
    }

    uint32_t page() const { return tracker_ ? page_ : OZMDB_NO_PAGE; }

private:
    OZMPAGETRACKER* tracker_ = nullptr;
    uint32_t page_ = OZMDB_NO_PAGE;
};

}  // namespace kelvor::db
