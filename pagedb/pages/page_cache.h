// The slots in which pages are cached. It does no I/O.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ozmlib/collector.h"
#include "pages/page_file.h"

namespace kelvor::db {

/// Must lie where the collector looks.
class PageCache {
public:
    OZMERROR allocate(uint32_t cacheBytes);

    /// NULL when the page is not cached.
    PageImage* find(uint32_t number) const { return number < byNumber_.size() ? byNumber_[number] : nullptr; }

    /// The first unused slot, else the first whose page has no reference, else NULL.
    PageImage* chooseVictim();
    /// Makes the slot unused.
    void vacate(PageImage& slot);
    /// Files a vacated slot under a page number, without references or flags.
    void assign(PageImage& slot, uint32_t number);

    /// The slots that have ever held a page. The others are not even initialised.
    std::span<PageImage> slots() const { return {slots_.get(), touched_}; }

private:
    Owned<PageImage, gc::release> slots_;
    uint32_t capacity_ = 0;
    uint32_t touched_ = 0;
    uint32_t vacancies_ = 0;  ///< Among the touched slots.
    std::vector<PageImage*> byNumber_;
};

}  // namespace kelvor::db
