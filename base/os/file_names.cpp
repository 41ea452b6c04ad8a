// Operations on files by name: delete, test, rename and copy.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "os/file.h"
#include "os/file_faults.h"

using namespace kelvor;
using namespace kelvor::base;

namespace {

/// Opens a file for one operation of this layer. Unlike ozmFileOpenA it takes no lock.
class PassingFile : public OZMFILE {
public:
    PassingFile(const char* name, int mode, mode_t permissions = 0) : OZMFILE{} {
        descriptor = TEMP_FAILURE_RETRY(open(name, mode | O_CLOEXEC, permissions));
    }
    PassingFile(const PassingFile&) = delete;
    PassingFile& operator=(const PassingFile&) = delete;
    ~PassingFile() {
        if (isOpen()) keepingErrno([&] { close(descriptor); });
    }

    bool isOpen() const { return descriptor >= 0; }
};

template <typename Operation>
OZMERROR withNarrowNames(const char16_t* first, const char16_t* second, Operation operation) {
    return withNarrowName(first, [&](const char* narrowFirst) {
        return withNarrowName(second,
                              [&](const char* narrowSecond) { return operation(narrowFirst, narrowSecond); });
    });
}

OZMERROR renameWithoutReplacing(const char* oldName, const char* newName) {
    if (isSpoiled(OZMFileOperation::Rename)) return OZMERROR_OS_ERROR;
    if (renameat2(AT_FDCWD, oldName, AT_FDCWD, newName, RENAME_NOREPLACE) == 0) return OZMERROR_SUCCESS;
    if (errno != EINVAL && errno != ENOSYS) return OZMERROR_OS_ERROR;

    // The file system lacks the flag, but a link refuses an existing target too.
    OZM_TRY(osResult(link(oldName, newName)));
    return osResult(unlink(oldName));
}

OZMERROR copyContents(OZMFILE* source, OZMFILE* target) {
    constexpr uint32_t kBlockSize = 256 << 10;
    const std::unique_ptr<char[]> block(new char[kBlockSize]);
    for (;;) {
        uint32_t count = kBlockSize;
        OZM_TRY(ozmFileRead(source, block.get(), &count));
        if (count == 0) return ozmFileFlush(target);
        OZM_TRY(ozmFileWrite(target, block.get(), &count));
    }
}

}  // namespace

OZMERROR ozmFileDeleteW(const char16_t* name) {
    return withNarrowName(name, ozmFileDeleteA);
}
OZMERROR ozmFileDeleteA(const char* name) {
    return osResult(unlink(name));
}

OZMERROR ozmFileExistsW(const char16_t* name, uint32_t* exists) {
    *exists = 0;
    withNarrowName(name, [&](const char* narrowName) { return ozmFileExistsA(narrowName, exists); });
    return OZMERROR_SUCCESS;
}

OZMERROR ozmFileExistsA(const char* name, uint32_t* exists) {
    *exists = access(name, F_OK) == 0;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmFileRename(const char16_t* oldName, const char16_t* newName) {
    return withNarrowNames(oldName, newName, renameWithoutReplacing);
}

OZMERROR ozmFileReplaceA(const char* oldName, const char* newName) {
    return guarded([&] {
        const std::filesystem::path folderName = std::filesystem::path(newName).replace_filename(".");
        if (isSpoiled(OZMFileOperation::Rename)) return OZMERROR_OS_ERROR;
        OZM_TRY(osResult(std::rename(oldName, newName)));
        PassingFile folder(folderName.c_str(), O_RDONLY | O_DIRECTORY);
        return folder.isOpen() && ozmFileFlush(&folder) == OZMERROR_SUCCESS ? OZMERROR_SUCCESS
                                                                            : OZMERROR_OS_ERROR;
    });
}

OZMERROR ozmFileCopyW(const char16_t* source, const char16_t* target) {
    return withNarrowNames(source, target, ozmFileCopyA);
}

OZMERROR ozmFileCopyA(const char* source, const char* target) {
    PassingFile from(source, O_RDONLY);
    struct stat status = {};
    if (!from.isOpen() || fstat(from.descriptor, &status) != 0) return OZMERROR_OS_ERROR;
    PassingFile to(target, O_WRONLY | O_CREAT | O_EXCL, status.st_mode & ACCESSPERMS);
    if (!to.isOpen()) return OZMERROR_OS_ERROR;

    if (guarded([&] { return copyContents(&from, &to); }) == OZMERROR_SUCCESS) return OZMERROR_SUCCESS;
    keepingErrno([&] { unlink(target); });
    return OZMERROR_OS_ERROR;
}
