// A page of a chain, held in the cache.
//
//     | OZMPAGEHEADER, 28 | PageLinks, 16 | item tree or block page, 2004 |
#pragma once

#include <cstdint>
#include <utility>

#include "areas/block_page.h"
#include "areas/item_tree.h"
#include "chains/storage.h"

namespace kelvor::db {

/// The page's place in its chain's tree: smaller keys to the left, larger ones to the right.
struct PageLinks {
    uint32_t number;
    uint32_t parent;
    uint32_t left;
    uint32_t right;
};
static_assert(sizeof(PageLinks) == 16);

/// The room that an area really has. It is formatted as if it had all of kUsableSize; the slack in the
/// capacity formulas makes up for that.
inline constexpr uint32_t kAreaBytes = kUsableSize - sizeof(PageLinks);

inline PageLinks& linksOf(PageImage& page) {
    return *reinterpret_cast<PageLinks*>(page.usable);
}

inline void* areaOf(PageImage& page) {
    return page.usable + sizeof(PageLinks);
}

/// Whether the page has a sound area of the chain's kind and item size.
bool belongsTo(const ChainState& chain, PageImage& page);

/// Owns a reference to a cached page and, if asked to, a lock on it. The locks guard the items alone:
/// links may be read and changed without one, as no enumerator depends on them.
class ChainPage {
public:
    ChainPage() = default;
    ChainPage& operator=(ChainPage&& other) noexcept {
        release();
        image_ = std::exchange(other.image_, nullptr);
        lock_ = std::move(other.lock_);
        return *this;
    }
    ~ChainPage() { release(); }

    /// Lets go of the page held before. OZMERROR_OBJECT_INVALID unless the page has a sound area of the
    /// chain's kind and item size.
    OZMERROR load(const ChainState& chain, uint32_t page);
    OZMERROR load(const ChainState& chain, uint32_t page, OZMPAGELOCK type) {
        OZM_TRY(load(chain, page));
        return lock(type);
    }

    /// Appends a formatted page without links, locked for writing.
    OZMERROR create(const ChainState& chain);

    /// A write lock is refused on a file that has been given up, so that no change is made there.
    OZMERROR lock(OZMPAGELOCK type) {
        if (type & OZMPAGELOCK_WRITE) OZM_TRY(storage.pages->checkWritable());
        return lock_.acquire(storage.pages->tracker(), number(), type);
    }

    void release() {
        lock_.release();
        if (image_) --std::exchange(image_, nullptr)->header.references;
    }

    void markDirty() const { storage.pages->markDirty(*image_); }

    uint32_t number() const { return image_->header.number; }
    PageLinks& links() const { return linksOf(*image_); }
    ItemTree items() const { return ItemTree(areaOf(*image_)); }
    BlockPage blocks() const { return BlockPage(areaOf(*image_)); }

private:
    void hold(PageImage& image) {
        image_ = &image;
        ++image.header.references;
    }

    PageImage* image_ = nullptr;
    PageLock lock_;
};

}  // namespace kelvor::db
