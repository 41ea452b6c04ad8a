// Checks of a database file as it lies on the disk, which never change it.
#pragma once

#include <string>
#include <vector>

#include "chains/chain_page.h"

namespace kelvor::db {

/// What a start may do with a file.
enum class FileState {
    Missing,  ///< Also a file of 0 bytes: the first start died before it wrote the header.
    Sound,    ///< Closed cleanly, as long as its header says, and with the catalogue on its start page.
    Crashed,  ///< Like a sound one, but marked open: it was not closed, and may not be consistent.
    Damaged,  ///< A header or a catalogue that cannot be trusted.
};

/// Reads the header and the start page.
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
