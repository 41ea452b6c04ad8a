// Checks that read a database file directly and never change it.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

#include "chains/catalogue.h"
#include "file_check.h"
#include "ozmdb/database.h"

using namespace kelvor;
using namespace kelvor::db;

namespace kelvor::db {

std::vector<ExpectedTable> expectedTables;

namespace {

constexpr const char16_t* kIndexSuffix = u"Index";

/// The catalogue of a file that was closed cleanly, read from the disk: what a start relies on before it
/// copies the file over its backup.
class CatalogueCheck {
public:
    CatalogueCheck(OZMFILE* file, uint32_t pageCount) : file_(file), pageCount_(pageCount) {}

    bool run(const OZMDBRootRecord& own) {
        if (!readTree(own)) return false;
        std::set<std::pair<int32_t, std::u16string>> keys;
        std::set<uint32_t> roots;  // A page is the root of one chain at most.
        for (const OZMDBRootRecord& record : records_) {
            if (!isSound(record, own) || !keys.insert({record.type, nameOf(record)}).second ||
                !roots.insert(record.searchPage).second)
                return false;
        }
        return expectedTables.empty() || holdsExpected(keys);
    }

    /// Every record, the catalogue's own included, once run has passed.
    std::vector<OZMDBRootRecord>& records() { return records_; }

private:
    static std::u16string nameOf(const OZMDBRootRecord& record) {
        const auto end = std::find(std::begin(record.name), std::end(record.name), u'\0');
        return {std::begin(record.name), end};
    }

    /// A page of the chain at its place in the tree.
    bool readChainPage(const OZMDBRootRecord& record, uint32_t number, uint32_t parent, PageImage& page) {
        if (number >= pageCount_ || readPage(file_, number, page) != OZMERROR_SUCCESS) return false;
        const PageLinks& links = linksOf(page);
        return page.header.number == number && links.number == number && links.parent == parent &&
               belongsTo(ChainState{record}, page);
    }

    /// Every record of the catalogue, from every page of its tree.
    bool readTree(const OZMDBRootRecord& own) {
        std::vector<std::pair<uint32_t, uint32_t>> pending = {{own.searchPage, OZMDB_NO_PAGE}};
        std::set<uint32_t> seen;
        PageImage page;
        while (!pending.empty()) {
            const auto [number, parent] = pending.back();
            pending.pop_back();
            if (!seen.insert(number).second || !readChainPage(own, number, parent, page)) return false;
            const ItemTree items(areaOf(page));
            for (uint16_t slot = items.smallest(); slot != OZMDB_NO_SLOT; slot = items.next(slot)) {
                records_.push_back(*reinterpret_cast<const OZMDBRootRecord*>(items.item(slot)));
            }
            for (const uint32_t child : {linksOf(page).left, linksOf(page).right}) {
                if (child != OZMDB_NO_PAGE) pending.emplace_back(child, number);
            }
        }
        return true;
    }

    bool isSound(const OZMDBRootRecord& record, const OZMDBRootRecord& own) {
        if (std::find(std::begin(record.name), std::end(record.name), u'\0') == std::end(record.name))
            return false;
        if (record.type == OZMDB_CHAIN_ROOT) return std::memcmp(&record, &own, sizeof(own)) == 0;
        if (record.type != OZMDB_CHAIN_TABLE && record.type != OZMDB_CHAIN_INDEX) return false;
        if (!isPlausible(record) || record.sequencePage >= pageCount_) return false;
        if (!expectedTables.empty() && !isExpected(record)) return false;
        PageImage root;
        return readChainPage(record, record.searchPage, OZMDB_NO_PAGE, root);
    }

    static const ExpectedTable* expectedTable(std::u16string_view name) {
        const auto found = std::find_if(expectedTables.begin(), expectedTables.end(),
                                        [&](const ExpectedTable& table) { return table.name == name; });
        return found == expectedTables.end() ? nullptr : &*found;
    }

    static bool isIndexed(const ExpectedTable& table) {
        return (table.flags & OZMDB_TABLE_IDENTIFIED) && !(table.flags & OZMDB_TABLE_BLOCKS);
    }

    static bool isExpected(const OZMDBRootRecord& record) {
        const std::u16string name = nameOf(record);
        if (record.type == OZMDB_CHAIN_TABLE) {
            const ExpectedTable* table = expectedTable(name);
            return table && table->itemSize == record.itemSize && table->flags == record.flags;
        }
        const std::u16string_view suffix = kIndexSuffix;
        if (!name.ends_with(suffix)) return false;
        const ExpectedTable* table =
            expectedTable(std::u16string_view(name).substr(0, name.size() - suffix.size()));
        return table && isIndexed(*table);
    }

    static bool holdsExpected(const std::set<std::pair<int32_t, std::u16string>>& keys) {
        bool earlierIsMissing = false;
        for (const ExpectedTable& table : expectedTables) {
            if (table.isOptional) continue;
            const bool present = keys.contains({OZMDB_CHAIN_TABLE, table.name});
            if (isIndexed(table) && keys.contains({OZMDB_CHAIN_INDEX, table.name + kIndexSuffix}) != present)
                return false;
            if (present && earlierIsMissing) return false;
            earlierIsMissing = earlierIsMissing || !present;
        }
        return true;
    }

    OZMFILE* file_;
    uint32_t pageCount_;
    std::vector<OZMDBRootRecord> records_;
};

void printLinks(const PageLinks& links) {
    const auto asSigned = [](uint32_t page) { return static_cast<int32_t>(page); };
    std::printf("\nValidating page %d\n", asSigned(links.number));
    std::printf("========================\n");
    std::printf("Page = %d\nParent = %d\n", asSigned(links.number), asSigned(links.parent));
    std::printf("Previous = %d\nNext = %d\n", asSigned(links.left), asSigned(links.right));
}

FileState inspectHeader(OZMFILE* file, uint32_t size, std::vector<OZMDBRootRecord>* chains) {
    OZMPAGEFILEHEADER header{};
    if (readFileHeader(file, header) != OZMERROR_SUCCESS || (header.flags & ~OZMPAGEMAN_FILE_OPEN))
        return FileState::Damaged;
    const bool isOpen = (header.flags & OZMPAGEMAN_FILE_OPEN) != 0;
    const FileState readable = isOpen ? FileState::Crashed : FileState::Sound;
    const uint32_t present = pagesIn(size);
    if (!isOpen && present != header.pageCount) return FileState::Damaged;
    // A first start that died before it wrote its catalogue's page, or one that has made nothing yet. A
    // crashed file that counts more pages has lost them: any table takes a page besides the catalogue's.
    if (present == 0 && header.pageCount <= 1 && (isOpen || header.startPage == OZMDB_NO_PAGE))
        return readable;
    // Every file with a page has the catalogue on its start page.
    if (header.startPage >= std::min(present, header.pageCount)) return FileState::Damaged;
    PageImage page;
    if (readPage(file, header.startPage, page) != OZMERROR_SUCCESS ||
        page.header.number != header.startPage || !holdsCatalogueRecord(page))
        return FileState::Damaged;
    if (isOpen) return readable;
    const OZMDBRootRecord own = catalogueRecordOn(page);
    const bool isSound = guardedOr(false, [&] {
        CatalogueCheck check(file, header.pageCount);
        if (!check.run(own)) return false;
        if (chains) *chains = std::move(check.records());
        return true;
    });
    return isSound ? readable : FileState::Damaged;
}

}  // namespace

FileState inspectFile(const std::string& path, std::vector<OZMDBRootRecord>* chains) {
    if (!fileExists(path)) return FileState::Missing;
    OwnedFile file;
    uint32_t size = 0;
    if (ozmFileOpenA(path.c_str(), out(file), OZMFILE_READ) != OZMERROR_SUCCESS) return FileState::Damaged;
    if (ozmFileGetSize(file.get(), &size) != OZMERROR_SUCCESS) return FileState::Damaged;
    return inspectHeader(file.get(), size, chains);
}

void PageCheck::add(PageImage& page) {
    const uint32_t number = static_cast<uint32_t>(links_.size());
    const PageLinks& links = links_.emplace_back(linksOf(page));
    Shape& shape = shapes_.emplace_back(Shape{.firstBlock = static_cast<uint32_t>(blocks_.size())});
    if (printsLinks_) printLinks(links);
    if (page.header.number != number || !isOfKind(page.header, kEmptySlotHeader)) ++errors_;

    const ItemTree items(areaOf(page));
    if (items.isConsistent(kAreaBytes)) {
        // A page that has left its tree still names the children that it had.
        shape.isEmpty = items.isEmpty();
        // A chain's pages are formatted for the whole usable area.
        if (items.capacity() == ItemTree::capacityFor(kUsableSize, items.itemSize()))
            shape = {Area::Items, shape.isEmpty, items.itemSize(), shape.firstBlock};
        return;
    }
    const BlockPage blocks(areaOf(page));
    if (!blocks.isConsistent(kAreaBytes)) {
        ++errors_;
        return;
    }
    addBlocks(number, blocks, shape);
}

void PageCheck::addBlocks(uint32_t number, const BlockPage& blocks, Shape& shape) {
    for (uint32_t slot = 0; slot < blocks.capacity(); ++slot) {
        if (!blocks.holds(slot)) continue;
        OZMDBBinaryRecord block{};
        if (blocks.get(static_cast<uint16_t>(slot), block) != OZMERROR_SUCCESS) {
            blocks_.resize(shape.firstBlock);  // No chain can use the page.
            return;
        }
        blocks_.push_back({number, static_cast<uint16_t>(slot), block.nextSlot, block.totalLength,
                           block.blockLength, block.nextPage});
    }
    shape.area = Area::Blocks;
    shape.itemSize = blocks.blockSize();
}

void PageCheck::addUnreadable() {
    const uint32_t number = static_cast<uint32_t>(links_.size());
    links_.push_back({number, OZMDB_NO_PAGE, OZMDB_NO_PAGE, OZMDB_NO_PAGE});
    shapes_.push_back({.firstBlock = static_cast<uint32_t>(blocks_.size())});
    ++errors_;
}

uint32_t PageCheck::finish(uint32_t pageCount) {
    const uint32_t present = static_cast<uint32_t>(links_.size());
    uint32_t errors = errors_ + std::min(pageCount - std::min(pageCount, present), kMaxPages);
    for (uint32_t number = 0; number < present; ++number) {
        if (shapes_[number].isEmpty) continue;
        for (const uint32_t child : {links_[number].left, links_[number].right}) {
            if (child != OZMDB_NO_PAGE && (child >= present || links_[child].parent != number)) ++errors;
        }
    }
    return errors;
}

uint32_t PageCheck::followChains(std::span<const OZMDBRootRecord> chains) const {
    MappedVector<uint32_t> chainOf(links_.size(), kNoChain);
    uint32_t faults = 0;
    for (uint32_t index = 0; index < chains.size(); ++index) {
        const OZMDBRootRecord& chain = chains[index];
        const bool followed = (chain.flags & OZMDB_TABLE_BLOCKS) ? followList(chain, index, chainOf)
                                                                 : followTree(chain, index, chainOf);
        faults += !followed;
    }
    return faults + !followBlocks(chainOf);
}

bool PageCheck::hasShape(uint32_t number, Area area, uint32_t itemSize) const {
    return number < shapes_.size() && shapes_[number].area == area && shapes_[number].itemSize == itemSize;
}

/// Every page that hangs from the search page, as a chain of items files them when it is opened.
bool PageCheck::followTree(const OZMDBRootRecord& chain, uint32_t index,
                           MappedVector<uint32_t>& chainOf) const {
    std::vector<std::pair<uint32_t, uint32_t>> pending = {{chain.searchPage, OZMDB_NO_PAGE}};
    while (!pending.empty()) {
        const auto [number, parent] = pending.back();
        pending.pop_back();
        if (!hasShape(number, Area::Items, chain.itemSize) || chainOf[number] != kNoChain ||
            links_[number].parent != parent)
            return false;
        chainOf[number] = index;
        for (const uint32_t child : {links_[number].left, links_[number].right}) {
            if (child != OZMDB_NO_PAGE) pending.emplace_back(child, number);
        }
    }
    return true;
}

/// The list of a block chain's pages through their right links, as an insertion walks it.
bool PageCheck::followList(const OZMDBRootRecord& chain, uint32_t index,
                           MappedVector<uint32_t>& chainOf) const {
    uint32_t previous = OZMDB_NO_PAGE;
    for (uint32_t number = chain.sequencePage; number != OZMDB_NO_PAGE; number = links_[previous].right) {
        if (!hasShape(number, Area::Blocks, chain.itemSize) || chainOf[number] != kNoChain ||
            links_[number].parent != previous)
            return false;
        chainOf[number] = index;
        previous = number;
    }
    return true;
}

uint32_t PageCheck::blockAt(uint32_t page, uint16_t slot) const {
    if (page >= shapes_.size() || shapes_[page].area != Area::Blocks) return kNoBlock;
    const auto first = blocks_.begin() + shapes_[page].firstBlock;
    const auto end =
        page + 1 < shapes_.size() ? blocks_.begin() + shapes_[page + 1].firstBlock : blocks_.end();
    const auto found = std::lower_bound(
        first, end, slot, [](const Block& block, uint16_t wanted) { return block.slot < wanted; });
    return found != end && found->slot == slot ? static_cast<uint32_t>(found - blocks_.begin()) : kNoBlock;
}

/// The used blocks of the block chains: a link leads to a used slot of the same chain, which no other
/// block names. So each list can be read from its first block, which nothing names, as a load reads a
/// long value: each block states the value's length, the lengths of the blocks add up to it, and the
/// list ends with the block that reaches it. A block that no list reaches lies on a ring.
bool PageCheck::followBlocks(const MappedVector<uint32_t>& chainOf) const {
    MappedVector<uint32_t> previous(blocks_.size(), kNoBlock);
    uint32_t used = 0;
    for (uint32_t index = 0; index < blocks_.size(); ++index) {
        const Block& block = blocks_[index];
        if (chainOf[block.page] == kNoChain) continue;  // A page that no chain uses.
        ++used;
        if (block.nextPage == OZMDB_NO_PAGE) continue;
        const uint32_t next = blockAt(block.nextPage, block.nextSlot);
        if (next == kNoBlock || chainOf[block.nextPage] != chainOf[block.page] || previous[next] != kNoBlock)
            return false;
        previous[next] = index;
    }

    uint32_t reached = 0;
    for (uint32_t index = 0; index < blocks_.size(); ++index) {
        if (chainOf[blocks_[index].page] == kNoChain || previous[index] != kNoBlock) continue;
        const uint32_t length = blocks_[index].totalLength;
        uint64_t left = length;
        for (uint32_t at = index; at != kNoBlock; ++reached) {
            const Block& block = blocks_[at];
            const bool endsInTime = (block.blockLength == left) == (block.nextPage == OZMDB_NO_PAGE);
            if (block.totalLength != length || block.blockLength == 0 || block.blockLength > left ||
                !endsInTime)
                return false;
            left -= block.blockLength;
            at = block.nextPage == OZMDB_NO_PAGE ? kNoBlock : blockAt(block.nextPage, block.nextSlot);
        }
    }
    return reached == used;
}

}  // namespace kelvor::db

namespace {

/// Each check answers the number of faults that it found.
using Check = uint32_t (*)(OZMFILE* file, const OZMPAGEFILEHEADER& header);

uint32_t dbValidateFile(OZMFILE* file, const OZMPAGEFILEHEADER& header) {
    uint32_t errors = 0;
    if (header.flags & OZMPAGEMAN_FILE_OPEN) {
        ozmError(u"ozmdbvalidate: dbValidateFile() Database was shut down in a dirty state\n");
        ++errors;
    }
    uint32_t size = 0;
    if (header.pageSize != kPageSize || ozmFileGetSize(file, &size) != OZMERROR_SUCCESS) return errors + 1;
    if (pagesIn(size) != header.pageCount) {
        ozmError(
            u"ozmdbvalidate: dbValidateFile() File size mismatch; file contains %ld pages but reports %ld "
            u"pages\n",
            pagesIn(size), header.pageCount);
        ++errors;
    }
    return errors;
}

uint32_t dbCheckPages(OZMFILE* file, const OZMPAGEFILEHEADER& header) {
    uint32_t size = 0;
    if (header.pageSize != kPageSize || ozmFileGetSize(file, &size) != OZMERROR_SUCCESS) return 1;
    constexpr uint32_t kNoMemory = UINT32_MAX;
    const uint32_t present = std::min(header.pageCount, pagesIn(size));
    const uint32_t errors = guardedOr(kNoMemory, [&] {
        PageCheck check(present, true);
        PageImage page;
        for (uint32_t number = 0; number < present; ++number) {
            if (readPage(file, number, page) == OZMERROR_SUCCESS) {
                check.add(page);
            } else {
                check.addUnreadable();
            }
        }
        return check.finish(header.pageCount);
    });
    if (errors != kNoMemory) return errors;
    ozmError(u"ozmdbvalidate: dbCheckPages() Could not allocate memory for links\n");
    return 1;
}

int validate(const char16_t* fileName, Check check, uint32_t& errors) {
    errors = 1;
    OwnedFile file;
    if (ozmFileOpenW(fileName, out(file), OZMFILE_READ) != OZMERROR_SUCCESS) return 0;
    OZMPAGEFILEHEADER header{};
    uint32_t count = sizeof(header);
    if (ozmFileRead(file.get(), &header, &count) != OZMERROR_SUCCESS) return 0;
    if (count == sizeof(header)) errors = check(file.get(), header);
    return 1;
}

}  // namespace

int ozmdbValidateFile(const char16_t* fileName, uint32_t, uint32_t* errors) {
    return validate(fileName, dbValidateFile, *errors);
}

int ozmdbValidatePages(const char16_t* fileName, uint32_t, uint32_t* errors) {
    return validate(fileName, dbCheckPages, *errors);
}
