#include "chains/page_tree.h"

#include <vector>

#include "chains/catalogue.h"

namespace kelvor::db {
namespace {

constexpr uint32_t kNone = OZMDB_NO_PAGE;

/// Holds one page at a time, so that the smallest cache is enough for any change of links.
template <typename Edit>
OZMERROR editLinks(const ChainState& chain, uint32_t number, Edit&& edit) {
    if (number == kNone) return OZMERROR_SUCCESS;
    ChainPage page;
    OZM_TRY(page.load(chain, number));
    edit(page.links());
    page.markDirty();
    return OZMERROR_SUCCESS;
}

OZMERROR setParent(const ChainState& chain, uint32_t child, uint32_t parent) {
    return editLinks(chain, child, [&](PageLinks& links) { links.parent = parent; });
}

OZMERROR ozmdbchainJoinPageParentToChild(const ChainState& chain, uint32_t parent, uint32_t oldChild,
                                         uint32_t newChild) {
    return editLinks(chain, parent, [&](PageLinks& links) {
        (links.left == oldChild ? links.left : links.right) = newChild;
    });
}

/// Hangs the page's right subtree under the last page of its left one.
OZMERROR dbchainPromoteLMP(const ChainState& chain, const ChainPage& page) {
    const uint32_t predecessor = chain.directory.before(page.number());
    const uint32_t right = std::exchange(page.links().right, kNone);
    OZM_TRY(editLinks(chain, predecessor, [&](PageLinks& links) { links.right = right; }));
    return setParent(chain, right, predecessor);
}

/// Files every page that hangs from the search page. A page is filed next to its parent, which puts it
/// in its place among those filed so far.
OZMERROR filePages(ChainState& chain, std::vector<uint32_t>& emptyPages) {
    struct Pending {
        uint32_t number;
        uint32_t parent;
        uint32_t successor;
    };
    std::vector<Pending> pending = {{chain.record.searchPage, kNone, kNone}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();

        ChainPage page;
        const OZMERROR loaded = page.load(chain, next.number);
        OZM_TRY(loaded == OZMERROR_NOT_IN_RANGE ? OZMERROR_OBJECT_INVALID : loaded);
        const PageLinks& links = page.links();
        if (links.parent != next.parent || chain.directory.contains(next.number))
            return OZMERROR_OBJECT_INVALID;

        chain.directory.insert(next.number, next.successor);
        chain.directory.noteSmallest(next.number, page.items());
        if (page.items().isEmpty()) emptyPages.push_back(next.number);
        if (links.left != kNone) pending.push_back({links.left, next.number, next.number});
        if (links.right != kNone) pending.push_back({links.right, next.number, next.successor});
    }
    return OZMERROR_SUCCESS;
}

bool isOnlyPage(const ChainPage& page) {
    const PageLinks& links = page.links();
    return links.parent == kNone && links.left == kNone && links.right == kNone;
}

}  // namespace

OZMERROR buildDirectory(ChainState& chain) {
    ScopeGuard forget([&] { chain.directory.clear(); });
    std::vector<uint32_t> emptyPages;
    OZM_TRY(filePages(chain, emptyPages));

    // The format allows an empty page anywhere in the tree, but it has no key to be found by.
    for (const uint32_t number : emptyPages) {
        ChainPage page;
        OZM_TRY(page.load(chain, number));
        OZM_TRY(checkCanOrphan(chain, page));
        OZM_TRY(wholeOrDamaged([&] { return dbchainOrphanPage(chain, page); }));
    }
    forget.dismiss();
    return OZMERROR_SUCCESS;
}

OZMERROR dbchainEnumFindNextPage(const ChainState& chain, ChainPage& page, uint16_t& slot) {
    const uint32_t next = chain.directory.after(page.number());
    if (next == kNone) return OZMERROR_NOT_FOUND;
    OZM_TRY(page.load(chain, next));
    slot = page.items().smallest();
    return slot != OZMDB_NO_SLOT ? OZMERROR_SUCCESS : OZMERROR_OBJECT_INVALID;
}

OZMERROR checkCanRelink(const ChainState& chain, const ChainPage& page) {
    // The new page takes one lock, and the catalogue or the index another.
    if (storage.pages->tracker().freeEntries() < 2) return OZMERROR_OBJECT_FULL;
    const bool isNamed =
        page.number() == chain.record.searchPage || page.number() == chain.record.sequencePage;
    return isNamed ? checkRecordIsUnlocked(chain) : OZMERROR_SUCCESS;
}

OZMERROR checkCanOrphan(const ChainState& chain, const ChainPage& page) {
    const bool rootChanges = page.links().parent == kNone && !isOnlyPage(page);
    return rootChanges ? checkRecordIsUnlocked(chain) : OZMERROR_SUCCESS;
}

OZMERROR dbchainRelink(ChainState& chain, const ChainPage& existing, const ChainPage& fresh) {
    const PageLinks old = existing.links();
    fresh.links() = {fresh.number(), old.parent, old.left, existing.number()};
    existing.links().parent = fresh.number();
    existing.links().left = kNone;
    existing.markDirty();
    fresh.markDirty();

    OZM_TRY(replaceNamedPage(chain, existing.number(), fresh.number()));
    OZM_TRY(ozmdbchainJoinPageParentToChild(chain, old.parent, existing.number(), fresh.number()));
    return setParent(chain, old.left, fresh.number());
}

OZMERROR dbchainOrphanPage(ChainState& chain, const ChainPage& page) {
    if (isOnlyPage(page)) return OZMERROR_SUCCESS;
    const PageLinks& links = page.links();
    page.markDirty();
    if (links.left != kNone && links.right != kNone) OZM_TRY(dbchainPromoteLMP(chain, page));

    const uint32_t replacement = links.left != kNone ? links.left : links.right;
    chain.directory.erase(page.number());
    OZM_TRY(setParent(chain, replacement, links.parent));
    if (links.parent == kNone) return replaceNamedPage(chain, page.number(), replacement);
    return ozmdbchainJoinPageParentToChild(chain, links.parent, page.number(), replacement);
}

}  // namespace kelvor::db
