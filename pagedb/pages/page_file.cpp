/*
 * Reads and writes the header and the numbered pages of a database file at fixed offsets, and
 * creates, opens and locks that file under its resolved name. A name is resolved first; the open
 * handle it leads to then goes to the page calls, which keep no state between them. Reads and
 * writes take their byte count back from the file layer, so that a short transfer becomes an error
 * instead of half a record. Creation builds a locked temporary file and renames it into place,
 * while opening locks first and then checks that the name still leads to the same file.
 */
#include "pages/page_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ozmlib/text.h"

namespace kelvor::db {
namespace {

// Counted in UTF-16 units of the name as given, before it is made absolute.
constexpr size_t kMaxNameLength = 259;

// Page 3 starts at 92 + 3 * 2048 = 6236. At kMaxPages the result is 2^31 + 92, which still fits 32
// bits; a much larger page number would wrap.
constexpr uint32_t offsetOf(uint32_t page) {
    return sizeof(OZMPAGEFILEHEADER) + page * kPageSize;
}

template <typename T>
OZMERROR writeWhole(OZMFILE* file, uint32_t offset, const T& bytes) {
    // Goes in as the size wanted and comes back as the size written.
    uint32_t count = sizeof(T);
    OZM_TRY(ozmFileWriteAt(file, offset, &bytes, &count));
    return count == sizeof(T) ? OZMERROR_SUCCESS : OZMERROR_IO_ERROR;
}

}  // namespace

OZMERROR readFileHeader(OZMFILE* file, OZMPAGEFILEHEADER& header) {
    uint32_t count = sizeof(header);
    OZM_TRY(ozmFileReadAt(file, 0, &header, &count));
    // The limit on pageCount keeps the offsets of counted pages from wrapping.
    const bool known = count == sizeof(header) && isOfKind(header, kNewFileHeader) &&
                       header.pageSize == kPageSize && header.version == kNewFileHeader.version &&
                       header.pageCount <= kMaxPages;
    return known ? OZMERROR_SUCCESS : OZMERROR_FAILURE;
}

// Does not flush: a caller that needs the header on the disk must sync the file afterwards.
OZMERROR writeFileHeader(OZMFILE* file, const OZMPAGEFILEHEADER& header) {
    return writeWhole(file, 0, header);
}

OZMERROR readPage(OZMFILE* file, uint32_t number, PageImage& page) {
    uint32_t count = kPageSize;
    OZM_TRY(ozmFileReadAt(file, offsetOf(number), &page, &count));
    if (count == 0) return OZMERROR_NOT_IN_RANGE;
    return count == kPageSize ? OZMERROR_SUCCESS : OZMERROR_CORRUPT_MEMORY;
}

OZMERROR writePage(OZMFILE* file, const PageImage& page) {
    // The copy keeps references and flags out of the file while the cached page retains its own,
    // so it stays dirty until the caller clears it after a sync.
    PageImage stored = page;
    stored.header.references = 0;
    stored.header.flags = 0;
    return writeWhole(file, offsetOf(page.header.number), stored);
}

// end is one past the last page: 10 and 75 cover pages 10 to 74.
OZMERROR reservePages(OZMFILE* file, uint32_t first, uint32_t end) {
    return ozmFileReserve(file, offsetOf(first), offsetOf(end));
}

OZMERROR FileName::resolve(const char16_t* name, FileName& resolved) {
    const std::u16string_view given = viewOf(name);
    if (given.empty() || given.size() > kMaxNameLength) return OZMERROR_INVALID_PARAMETER;
    const std::optional<std::string> narrowName = toUtf8(given);
    if (!narrowName) {
        ozmError(u"Unable to copy wide string to MB string");
        return OZMERROR_OS_ERROR;
    }

    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(*narrowName, error);
    if (error) {
        ozmWarning(u"Unable to get current working directory: %s", widen(error.message()).c_str());
        return OZMERROR_OS_ERROR;
    }
    resolved = {std::u16string(given), path.string()};
    if (const std::string target = endOfLinks(resolved.path);
        target != resolved.path && !fileExists(target)) {
        ozmError(
            u"ozmpagemanager: the database '%s' is a symbolic link to '%s', which does not exist; the "
            u"link is left as it is [0x%02X - %s]\n",
            resolved.given.c_str(), widen(target).c_str(), OZMERROR_NOT_FOUND,
            ozmErrorGetString(OZMERROR_NOT_FOUND));
        return OZMERROR_NOT_FOUND;
    }
    return OZMERROR_SUCCESS;
}

bool fileExists(const std::string& path) {
    uint32_t exists = 0;
    // A failed query counts as a missing file.
    return ozmFileExistsA(path.c_str(), &exists) == OZMERROR_SUCCESS && exists;
}

std::string endOfLinks(const std::string& path) {
    constexpr int kMostLinks = 40;  // As the system follows them.
    std::filesystem::path end = path;
    std::error_code error;
    // The limit also ends a circle of links, and an error leaves the path as far as it was
    // followed.
    for (int links = 0; links < kMostLinks && std::filesystem::is_symlink(end, error); ++links) {
        const std::filesystem::path target = std::filesystem::read_symlink(end, error);
        if (error) break;
        // A relative target counts from the link's own directory: /data/db pointing to ../disk/db
        // gives /disk/db once normalised.
        end = target.is_absolute() ? target : end.parent_path() / target;
    }
    return end.lexically_normal().string();
}

std::string temporaryPath(const FileName& name, const std::string& target) {
    std::filesystem::path temporary = endOfLinks(target);
    // For /data/a.db this is /data/wbem-a.db.tmp. Staying in the target's directory lets a rename
    // do the replacing.
    temporary.replace_filename("wbem-" + std::filesystem::path(name.path).filename().string() + ".tmp");
    return temporary.string();
}

OZMERROR createFile(const FileName& name, OwnedFile& created) {
    const std::string target = endOfLinks(name.path);
    const std::string temporary = temporaryPath(name, target);
    // Clears what a crash may have left under the fixed name.
    ozmFileDeleteA(temporary.c_str());
    OwnedFile file;
    OZMERROR result =
        ozmFileOpenA(temporary.c_str(), out(file), OZMFILE_READ | OZMFILE_WRITE | OZMFILE_CREATE);
    if (result != OZMERROR_SUCCESS) return refusedBySystem(name, result, u"cannot be created");
    result = writeFileHeader(file.get(), kNewFileHeader);
    // Synced and locked before the rename, so the final name does not lead to an unfinished or
    // unlocked file.
    if (result == OZMERROR_SUCCESS) result = ozmFileFlush(file.get());
    if (result == OZMERROR_SUCCESS) result = lockWholeFile(file.get());
    if (result == OZMERROR_SUCCESS) result = ozmFileReplaceA(temporary.c_str(), target.c_str());
    if (result == OZMERROR_SUCCESS) {
        created = std::move(file);
        return result;
    }
    // Reported before the clean-up, whose calls could change errno.
    refusedBySystem(name, result, u"cannot be created");
    file.reset();
    ozmFileDeleteA(temporary.c_str());
    return result;
}

OZMERROR lockWholeFile(OZMFILE* file) {
    int descriptor = -1;
    OZM_TRY(ozmFileGetOSHandle(file, &descriptor));
    // The range reaches beyond the largest database, so pages added later are covered too.
    const OZMERROR result = ozmFileWriteLock(descriptor, 0, UINT32_MAX);
    return result != OZMERROR_SUCCESS && (errno == EAGAIN || errno == EACCES) ? OZMERROR_OBJECT_IN_USE
                                                                              : result;
}

OZMERROR openLocked(const FileName& name, OwnedFile& file) {
    // Whatever the call returned, OZMERROR_OS_ERROR makes the message include errno's text.
    if (ozmFileOpenA(name.path.c_str(), out(file), OZMFILE_READ | OZMFILE_WRITE) != OZMERROR_SUCCESS)
        return refusedBySystem(name, OZMERROR_OS_ERROR, u"cannot be opened for reading and writing");
    OZM_TRY(lockWholeFile(file.get()));
    // What was opened may have been replaced by the process that held it, which then locked the new file
    // before it gave the old one up.
    uint32_t named = 0;
    // Must follow the lock: checked earlier, the name could still change hands before the lock was
    // taken. On refusal the handle stays in file, open, for the caller to drop.
    OZM_TRY(ozmFileIsNamed(file.get(), name.path.c_str(), &named));
    return named ? OZMERROR_SUCCESS : OZMERROR_OBJECT_IN_USE;
}

OZMERROR refusedBySystem(const FileName& name, OZMERROR result, const char16_t* why) {
    // Only a failed call of the system leaves its reason.
    const bool hasReason = result == OZMERROR_OS_ERROR || result == OZMERROR_IO_ERROR;
    const std::u16string reason = hasReason ? u": " + widen(std::strerror(errno)) : u"";
    ozmError(u"ozmpagemanager: the database '%s' %s%s [0x%02X - %s]\n", name.given.c_str(), why,
             reason.c_str(), result, ozmErrorGetString(result));
    return result;
}

}  // namespace kelvor::db
