// The bytes of the database file, and its name.
//
//     | OZMPAGEFILEHEADER, 92 | page 0 | page 1 | ...
//
//     a page:  | OZMPAGEHEADER, 28 | usable area, 2020 |
#pragma once

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ozmdb/identifiers.h"
#include "ozmdb/pages.h"
#include "ozmlib/file.h"

namespace kelvor::db {

static_assert(std::endian::native == std::endian::little, "records are stored as they lie in memory");

inline constexpr uint32_t kPageSize = 2048;
inline constexpr uint32_t kUsableSize = kPageSize - sizeof(OZMPAGEHEADER);
inline constexpr uint32_t kMaxPages = 1U << 20;

struct PageImage {
    OZMPAGEHEADER header;
    std::byte usable[kUsableSize];

    static PageImage& around(void* usableArea) {
        return *reinterpret_cast<PageImage*>(static_cast<std::byte*>(usableArea) - sizeof(OZMPAGEHEADER));
    }

    bool isDirty() const { return (header.flags & OZMPAGEMAN_PAGE_DIRTY) != 0; }
};
static_assert(sizeof(PageImage) == kPageSize);

inline constexpr OZMPAGEFILEHEADER kNewFileHeader = {.magic = "PMR",
                                                     .headerLength = sizeof(OZMPAGEFILEHEADER),
                                                     .pageSize = kPageSize,
                                                     .startPage = OZMDB_NO_PAGE,
                                                     .version = 1};

inline constexpr OZMPAGEHEADER kEmptySlotHeader = {.headerLength = sizeof(OZMPAGEHEADER),
                                                   .magic = "PGE",
                                                   .number = OZMDB_NO_PAGE,
                                                   .flags = OZMPAGEMAN_PAGE_UNUSED};

/// Whether a stored header has the length and the magic of a blank one of its kind.
template <typename Header>
bool isOfKind(const Header& header, const Header& blank) {
    return header.headerLength == blank.headerLength &&
           std::memcmp(header.magic, blank.magic, sizeof(blank.magic)) == 0;
}

/// The number of whole pages in a file of that size.
constexpr uint32_t pagesIn(uint32_t fileSize) {
    return fileSize < sizeof(OZMPAGEFILEHEADER) ? 0 : (fileSize - sizeof(OZMPAGEFILEHEADER)) / kPageSize;
}

/// OZMERROR_FAILURE unless it is the header of a database that this engine can read.
OZMERROR readFileHeader(OZMFILE* file, OZMPAGEFILEHEADER& header);
OZMERROR writeFileHeader(OZMFILE* file, const OZMPAGEFILEHEADER& header);

/// OZMERROR_NOT_IN_RANGE past the end of the file, OZMERROR_CORRUPT_MEMORY for a page that is cut short.
OZMERROR readPage(OZMFILE* file, uint32_t number, PageImage& page);
OZMERROR writePage(OZMFILE* file, const PageImage& page);
OZMERROR reservePages(OZMFILE* file, uint32_t first, uint32_t end);

struct FileName {
    std::u16string given;  ///< For messages.
    std::string path;      ///< Absolute, as a provider may change the working directory.

    /// OZMERROR_NOT_FOUND, with the reason, for a symbolic link to a file that does not exist: the
    /// database is elsewhere, on a disk that is not there, say, and no file is made in its place.
    static OZMERROR resolve(const char16_t* name, FileName& resolved);
};

bool fileExists(const std::string& path);

/// The name at which the symbolic links from path end: path itself when it is none. A file that a rename
/// puts in place goes there, so that a link stays a link.
std::string endOfLinks(const std::string& path);

/// Where a file that is to be renamed over target is written first: beside the end of target's links,
/// named for the database. The target is either the old file or the whole new one, whenever the process
/// dies. The name is fixed, so that crashes leave at most one behind.
std::string temporaryPath(const FileName& name, const std::string& target);

/// Makes the file, which is missing, with a whole header from the moment it appears under its name,
/// and locked as openLocked locks it from before then.
OZMERROR createFile(const FileName& name, OwnedFile& created);

/// Holds the file against every other process that asks for it so, for as long as it is open here:
/// OZMERROR_OBJECT_IN_USE when another has it.
OZMERROR lockWholeFile(OZMFILE* file);

/// Opens the file for reading and writing and locks it, or refuses with the reason:
/// OZMERROR_OBJECT_IN_USE also when another process has put a file in its place since it was opened.
OZMERROR openLocked(const FileName& name, OwnedFile& file);

/// Keeps errno, the system's reason for a failure, through the clean-up that follows it, for as long as it
/// lives.
class ErrnoKept {
public:
    ErrnoKept() = default;
    ErrnoKept(const ErrnoKept&) = delete;
    ErrnoKept& operator=(const ErrnoKept&) = delete;
    ~ErrnoKept() { errno = cause_; }

private:
    int cause_ = errno;
};

/// Reports the refusal with the system's reason for a failed call of the system, and answers result.
OZMERROR refusedBySystem(const FileName& name, OZMERROR result, const char16_t* why);

}  // namespace kelvor::db
