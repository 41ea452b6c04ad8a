#include "pages/page_cache.h"

#include <algorithm>

namespace kelvor::db {

OZMERROR PageCache::allocate(uint32_t cacheBytes) {
    constexpr uint32_t kMinimumBytes = 4 * kPageSize;
    const uint32_t bytes = cacheBytes + kMinimumBytes;
    if (bytes <= kPageSize) return OZMERROR_SUCCESS;  // The sum has wrapped: there is no cache.

    const uint32_t capacity = bytes / kPageSize;
    slots_.reset(static_cast<PageImage*>(gc::allocateLarge(capacity * kPageSize + 1, gc::Kind::PointerFree)));
    if (!slots_) return OZMERROR_OUT_OF_MEMORY;
    capacity_ = capacity;
    return OZMERROR_SUCCESS;
}

PageImage* PageCache::chooseVictim() {
    if (vacancies_ == 0 && touched_ < capacity_) {
        PageImage* fresh = slots_.get() + touched_++;
        fresh->header = kEmptySlotHeader;
        // A text in a damaged page may lack its terminator. It ends in the next slot's header at the
        // latest, and in the last slot at this extra byte.
        *reinterpret_cast<char*>(fresh + 1) = 0;
        ++vacancies_;
        return fresh;
    }

    // Only a failed load leaves a vacancy, and only a few pages are referenced at a time, so this
    // search is short in a cache of any size.
    const std::span<PageImage> all = slots();
    const auto victim = std::find_if(all.begin(), all.end(), [&](const PageImage& slot) {
        return vacancies_ > 0 ? slot.header.number == OZMDB_NO_PAGE : slot.header.references == 0;
    });
    return victim == all.end() ? nullptr : &*victim;
}

void PageCache::vacate(PageImage& slot) {
    if (slot.header.number == OZMDB_NO_PAGE) return;
    byNumber_[slot.header.number] = nullptr;
    slot.header = kEmptySlotHeader;
    ++vacancies_;
}

void PageCache::assign(PageImage& slot, uint32_t number) {
    if (number >= byNumber_.size()) byNumber_.resize(number + 1);
    byNumber_[number] = &slot;
    slot.header.number = number;
    slot.header.references = 0;
    slot.header.flags = 0;
    --vacancies_;
}

}  // namespace kelvor::db
