#include "chains/page_directory.h"

namespace kelvor::db {

void PageDirectory::clear() {
    pages_.clear();
    positions_.clear();
}

PageDirectory::Pages::const_iterator PageDirectory::positionOf(uint32_t page) const {
    const auto found = positions_.find(page);
    return found == positions_.end() ? pages_.end() : found->second;
}

uint32_t PageDirectory::before(uint32_t page) const {
    const auto position = positionOf(page);
    return position == pages_.end() || position == pages_.begin() ? OZMDB_NO_PAGE : std::prev(position)->page;
}

uint32_t PageDirectory::after(uint32_t page) const {
    auto position = positionOf(page);
    return position == pages_.end() || ++position == pages_.end() ? OZMDB_NO_PAGE : position->page;
}

void PageDirectory::insert(uint32_t page, uint32_t successor) {
    positions_[page] = pages_.insert(positionOf(successor), Entry{page, {}});
}

void PageDirectory::erase(uint32_t page) {
    if (const auto position = positions_.extract(page)) pages_.erase(position.mapped());
}

void PageDirectory::noteSmallest(uint32_t page, const ItemTree& items) {
    const auto position = positionOf(page);
    if (position != pages_.end() && !items.isEmpty())
        position->smallest.assign(items.item(items.smallest()), items.itemSize());
}

}  // namespace kelvor::db
