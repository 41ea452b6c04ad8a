// Checks of a database file as it lies on the disk, which never change it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "chains/chain_page.h"
#include "mapped_vector.h"

namespace kelvor::db {

/// What a start may do with a file.
enum class FileState {
    Missing,  ///< No file. One of 0 bytes is damaged: a new file has its header when it appears.
    Sound,    ///< Closed cleanly, as long as its header says, and with the catalogue on its start page.
    Crashed,  ///< Like a sound one, but marked open: it was not closed, and may not be consistent.
    Damaged,  ///< A header or a catalogue that cannot be trusted.
};

/// A table that the caller of the start opens, as it was created.
struct ExpectedTable {
    std::u16string name;
    uint32_t itemSize;
    uint32_t flags;
    bool isOptional = false;  ///< Made at any start that lacks it, whatever else the file holds.
};

/// What the start requires of a file's catalogue, beyond a sound shape: no table but these and their
/// indexes, and each of them there, unless it is optional or it and all that follow it are missing,
/// as in a file whose first start stopped before it had created them all. Empty: any names,
/// and any of them missing.
extern std::vector<ExpectedTable> expectedTables;

/// Reads the header and, in a file that was closed cleanly, the catalogue and the root page of every
/// chain; in any other, the start page. For a sound file, chains receives the catalogue's records.
FileState inspectFile(const std::string& path, std::vector<OZMDBRootRecord>* chains = nullptr);

/// Checks each page as it is given, in the order of their numbers, and then the links between them.
/// Given the catalogue, it also checks what the use of each chain relies on: every page that a chain
/// reaches has an area of the chain's kind and item size, and every used block of a block chain
/// belongs to a list that ends and whose blocks add up to the length that each of them states.
class PageCheck {
public:
    PageCheck(uint32_t pageCount, bool printsLinks) : printsLinks_(printsLinks) {
        links_.reserve(pageCount);
        shapes_.reserve(pageCount);
    }

    void add(PageImage& page);
    /// For a page that could not be read.
    void addUnreadable();
    /// The number of faults, pages that the header counts but the file lacks included.
    uint32_t finish(uint32_t pageCount);
    /// The number of chains that fail, after finish.
    uint32_t followChains(std::span<const OZMDBRootRecord> chains) const;

private:
    enum class Area : uint8_t { Other, Items, Blocks };

    /// What a chain that reaches the page relies on.
    struct Shape {
        Area area = Area::Other;
        bool isEmpty = false;
        uint32_t itemSize = 0;
        uint32_t firstBlock = 0;  ///< Of its used slots in blocks_, which are in the order of the pages.
    };

    /// A used slot of a block page.
    struct Block {
        uint32_t page;
        uint16_t slot;
        uint16_t nextSlot;
        uint32_t totalLength;
        uint32_t blockLength;
        uint32_t nextPage;
    };

    static constexpr uint32_t kNoBlock = UINT32_MAX;
    static constexpr uint32_t kNoChain = UINT32_MAX;

    void addBlocks(uint32_t number, const BlockPage& blocks, Shape& shape);
    bool hasShape(uint32_t number, Area area, uint32_t itemSize) const;
    bool followTree(const OZMDBRootRecord& chain, uint32_t index, MappedVector<uint32_t>& chainOf) const;
    bool followList(const OZMDBRootRecord& chain, uint32_t index, MappedVector<uint32_t>& chainOf) const;
    uint32_t blockAt(uint32_t page, uint16_t slot) const;
    bool followBlocks(const MappedVector<uint32_t>& chainOf) const;

    MappedVector<PageLinks> links_;
    MappedVector<Shape> shapes_;
    MappedVector<Block> blocks_;
    uint32_t errors_ = 0;
    bool printsLinks_;
};

}  // namespace kelvor::db
