#include "pages/page_tracker.h"

#include "ozmlib/memory.h"

OZMPAGETRACKER::Entry* OZMPAGETRACKER::find(uint32_t page) {
    for (Entry& entry : entries_) {
        if (entry.page == page) return &entry;
    }
    return nullptr;
}

OZMERROR OZMPAGETRACKER::lock(uint32_t page, OZMPAGELOCK type) {
    Entry* entry = find(page);
    if (!entry) {
        if (freeEntries() == 0) return OZMERROR_OBJECT_FULL;
        entry = &entries_.emplace_back(Entry{page, OZMPAGELOCK_NONE, 0});
    }
    if (type > OZMPAGELOCK_READWRITE) return OZMERROR_OBJECT_INVALID;
    if (type == OZMPAGELOCK_NONE) {
        release(*entry);
        return OZMERROR_SUCCESS;
    }

    if (entry->type == OZMPAGELOCK_NONE) entry->type = type;
    if (entry->type != type && entry->type != OZMPAGELOCK_READWRITE) return OZMERROR_OBJECT_IN_USE;
    ++entry->count;
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGETRACKER::unlock(uint32_t page) {
    Entry* entry = find(page);
    if (!entry) return OZMERROR_NOT_FOUND;
    release(*entry);
    return OZMERROR_SUCCESS;
}

void OZMPAGETRACKER::release(Entry& entry) {
    if (entry.count == 0 || --entry.count > 0) return;
    entry = entries_.back();
    entries_.pop_back();
}

OZMERROR ozmPageTrackerInitialize(uint32_t entryCount, uint32_t, OZMPAGETRACKER** tracker) {
    return kelvor::guarded([&] { return kelvor::createHandle(tracker, entryCount); });
}

OZMERROR ozmPageTrackerDeinitialize(OZMPAGETRACKER* tracker) {
    kelvor::deleteHandle(tracker);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageTrackerLockPage(OZMPAGETRACKER* tracker, uint32_t page, OZMPAGELOCK lock) {
    return tracker->lock(page, lock);
}

OZMERROR ozmPageTrackerUnlockPage(OZMPAGETRACKER* tracker, uint32_t page) {
    return tracker->unlock(page);
}

OZMERROR ozmPageTrackerGetPageLockType(OZMPAGETRACKER* tracker, uint32_t page, OZMPAGELOCK* lock) {
    const OZMPAGETRACKER::Entry* entry = tracker->find(page);
    if (!entry) return OZMERROR_FAILURE;
    *lock = entry->type;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageTrackerGetPageLockCount(OZMPAGETRACKER* tracker, uint32_t page, uint32_t* count) {
    const OZMPAGETRACKER::Entry* entry = tracker->find(page);
    if (!entry) return OZMERROR_FAILURE;
    *count = entry->count;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageTrackerIsPageLocked(OZMPAGETRACKER* tracker, uint32_t page, uint32_t* locked) {
    *locked = tracker->find(page) != nullptr;
    return OZMERROR_SUCCESS;
}
