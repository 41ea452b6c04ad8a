// Checks of a database file as it lies on the disk, which never change it.
#pragma once

#include <string>
#include <vector>

#include "chains/chain_page.h"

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
/// chain; in any other, the start page.
FileState inspectFile(const std::string& path);

/// Checks each page as it is given, in the order of their numbers, and then the links between them.
class PageCheck {
public:
    PageCheck(uint32_t pageCount, bool printsLinks) : printsLinks_(printsLinks) { links_.reserve(pageCount); }

    void add(PageImage& page);
    /// For a page that could not be read.
    void addUnreadable();
    /// The number of faults, pages that the header counts but the file lacks included.
    uint32_t finish(uint32_t pageCount);

private:
    std::vector<PageLinks> links_;
    uint32_t errors_ = 0;
    bool printsLinks_;
};

}  // namespace kelvor::db
