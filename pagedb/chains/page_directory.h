// The pages of a chain in key order, kept in memory only.
//
// The page tree in the file is never balanced, and ascending keys make it a list. This finds the page
// for a key in logarithmic time without reading any other, from a copy of each page's smallest item.
#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>

#include "areas/item_tree.h"

namespace kelvor::db {

class PageDirectory {
public:
    /// A chain always has a page, so an empty directory is one that has not been built.
    bool isBuilt() const { return !pages_.empty(); }
    void clear();

    bool contains(uint32_t page) const { return positions_.contains(page); }

    /// The neighbours in key order, or OZMDB_NO_PAGE.
    uint32_t before(uint32_t page) const;
    uint32_t after(uint32_t page) const;

    /// The last page whose smallest item satisfies the predicate, which must hold for a leading run of
    /// the chain's items; else the first page. That one's item is never looked at, so it may be empty.
    template <typename Predicate>
    uint32_t lastPageWhere(Predicate&& holds) const {
        const Entry* first = &*pages_.begin();
        const auto isInRun = [&](const Entry& entry) {
            return &entry == first || holds(entry.smallest.data());
        };
        const auto pastRun = pages_.lower_bound(isInRun);
        return pastRun == pages_.begin() ? first->page : std::prev(pastRun)->page;
    }

    /// Adds a page in front of another, or with OZMDB_NO_PAGE at the end.
    void insert(uint32_t page, uint32_t successor);
    void erase(uint32_t page);
    /// To be called whenever a page's smallest item has changed.
    void noteSmallest(uint32_t page, const ItemTree& items);

private:
    struct Entry {
        uint32_t page;
        mutable ItemCopy smallest;
    };

    /// Entries are put in their places by position alone, so to the set they are all equal.
    struct Order {
        using is_transparent = void;
        bool operator()(const Entry&, const Entry&) const { return false; }
        bool operator()(const Entry& entry, const auto& isInRun) const { return isInRun(entry); }
    };

    using Pages = std::multiset<Entry, Order>;

    Pages::const_iterator positionOf(uint32_t page) const;

    Pages pages_;
    std::unordered_map<uint32_t, Pages::const_iterator> positions_;
};

}  // namespace kelvor::db
