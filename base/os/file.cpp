// Open files: transfers, position, flushing and range locks.
#include "os/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/file_faults.h"
#include "ozmlib/memory.h"

using namespace kelvor;
using namespace kelvor::base;

namespace {

// Without the write flag a file is opened for reading, even if no flag is given. Creating never
// truncates, so an existing file keeps its contents.
int openMode(uint32_t flags) {
    int access = O_RDONLY;
    if (flags & OZMFILE_WRITE) access = flags & OZMFILE_READ ? O_RDWR : O_WRONLY;
    return access | O_CLOEXEC | (flags & OZMFILE_CREATE ? O_CREAT : 0);
}

/// Repeats move(done, left) until count bytes have moved, or it moves none.
template <typename Move>
OZMERROR transfer(uint32_t& count, Move move) {
    // From here count holds what has been moved so far, so the caller learns of partial progress
    // even when an error is returned.
    const uint32_t wanted = std::exchange(count, 0);
    while (count < wanted) {
        const ssize_t moved = TEMP_FAILURE_RETRY(move(count, wanted - count));
        if (moved < 0) return OZMERROR_IO_ERROR;
        // The end of the file is no error: a read of 100 bytes that finds 60 succeeds with count
        // 60.
        if (moved == 0) break;
        count += static_cast<uint32_t>(moved);
    }
    return OZMERROR_SUCCESS;
}

template <typename Move>
OZMERROR writeAll(uint32_t& count, Move move) {
    const uint32_t wanted = count;
    const OZMFileFault fault = plannedFault(OZMFileOperation::Write);
    // A planned fault really writes less: of 100 bytes, Shorten writes 50 and any other fault
    // none. The result below is then an error, even though the shortened transfer itself
    // succeeded.
    if (fault != OZMFileFault::None) count = fault == OZMFileFault::Shorten ? wanted / 2 : 0;
    OZM_TRY(transfer(count, move));
    return fault == OZMFileFault::None && count == wanted ? OZMERROR_SUCCESS : OZMERROR_IO_ERROR;
}

OZMERROR lockRange(int descriptor, short type, uint32_t start, uint32_t end) {
    if (end < start) return OZMERROR_OS_ERROR;
    if (end == start) return OZMERROR_SUCCESS;  // To the system, length 0 means "up to the end".
    // The end is exclusive: 10 to 20 locks bytes 10 through 19. The l_pid left out here becomes 0,
    // which this kind of lock requires.
    struct flock range = {.l_type = type, .l_whence = SEEK_SET, .l_start = start, .l_len = end - start};
    // The lock belongs to the open file description and not to the process, so two opens of one
    // file in the same process can conflict. A conflict fails at once instead of waiting.
    return osResult(fcntl(descriptor, F_OFD_SETLK, &range));
}

}  // namespace

OZMERROR ozmFileOpenW(const char16_t* name, OZMFILE** file, uint32_t flags) {
    return withNarrowName(name,
                          [&](const char* narrowName) { return ozmFileOpenA(narrowName, file, flags); });
}

OZMERROR ozmFileOpenA(const char* name, OZMFILE** file, uint32_t flags) {
    const int descriptor = TEMP_FAILURE_RETRY(open(name, openMode(flags), 0666));
    if (descriptor < 0) return OZMERROR_OS_ERROR;
    // Closes the descriptor on each early return below, and keeps errno so that the caller still
    // sees why the lock or the handle failed.
    ScopeGuard undo([&] { keepingErrno([&] { close(descriptor); }); });
    // This lock covers the whole file and lasts as long as the open file. With LOCK_NB, a file
    // held in a conflicting mode is refused immediately.
    OZM_TRY(osResult(flock(descriptor, (flags & OZMFILE_EXCLUSIVE ? LOCK_EX : LOCK_SH) | LOCK_NB)));
    OZM_TRY(createHandle(file, descriptor, flags));
    // The handle owns the descriptor from here on.
    undo.dismiss();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmFileClose(OZMFILE* file) {
    // Linux gives the descriptor up even when close fails, so a second try must not use it again.
    const int descriptor = std::exchange(file->descriptor, -1);
    // An interrupted close counts as done. After any other error the handle survives with
    // descriptor -1, so a second call skips close and just frees it.
    if (descriptor >= 0 && close(descriptor) != 0 && errno != EINTR) return OZMERROR_OS_ERROR;
    deleteHandle(file);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmFileRead(OZMFILE* file, void* buffer, uint32_t* count) {
    return transfer(*count, [&](size_t done, size_t left) {
        return read(file->descriptor, static_cast<char*>(buffer) + done, left);
    });
}

OZMERROR ozmFileWrite(OZMFILE* file, const void* buffer, uint32_t* count) {
    return writeAll(*count, [&](size_t done, size_t left) {
        return write(file->descriptor, static_cast<const char*>(buffer) + done, left);
    });
}

OZMERROR ozmFileReadAt(OZMFILE* file, uint32_t offset, void* buffer, uint32_t* count) {
    // Taking done as off_t makes offset + done a 64-bit sum where off_t has 64 bits, so a transfer
    // may run past 4 GiB without wrapping. The position used by ozmFileRead and ozmFileSeek does
    // not move.
    return transfer(*count, [&](off_t done, size_t left) {
        return pread(file->descriptor, static_cast<char*>(buffer) + done, left, offset + done);
    });
}

OZMERROR ozmFileWriteAt(OZMFILE* file, uint32_t offset, const void* buffer, uint32_t* count) {
    return writeAll(*count, [&](off_t done, size_t left) {
        return pwrite(file->descriptor, static_cast<const char*>(buffer) + done, left, offset + done);
    });
}

OZMERROR ozmFileSeek(OZMFILE* file, int32_t offset) {
    const off_t position = offset == OZMFILE_END ? lseek(file->descriptor, 0, SEEK_END)
                                                 : lseek(file->descriptor, offset, SEEK_SET);
    return position >= 0 ? OZMERROR_SUCCESS : OZMERROR_IO_ERROR;
}

OZMERROR ozmFileGetSize(OZMFILE* file, uint32_t* size) {
    struct stat status = {};
    OZM_TRY(osResult(fstat(file->descriptor, &status)));
    // Sizes are reported in 32 bits, so a file of 4 GiB or more fails with errno set, rather than
    // showing a truncated size.
    if (status.st_size > UINT32_MAX) {
        errno = EOVERFLOW;
        return OZMERROR_OS_ERROR;
    }
    *size = static_cast<uint32_t>(status.st_size);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmFileReserve(OZMFILE* file, uint32_t start, uint32_t end) {
    // The system applies this limit only when the size changes.
    if (rlimit largest{}; getrlimit(RLIMIT_FSIZE, &largest) == 0 && end > largest.rlim_cur) {
        errno = EFBIG;
        return OZMERROR_IO_ERROR;
    }
    // Reserves disk space for the range but leaves the reported file size alone.
    const bool taken =
        TEMP_FAILURE_RETRY(fallocate(file->descriptor, FALLOC_FL_KEEP_SIZE, start, end - start)) == 0;
    // A file system that cannot reserve counts as success, so success does not promise that later
    // writes will find space.
    return taken || errno == EOPNOTSUPP || errno == ENOSYS ? OZMERROR_SUCCESS : OZMERROR_IO_ERROR;
}

OZMERROR ozmFileFlush(OZMFILE* file) {
    if (isSpoiled(OZMFileOperation::Sync)) return OZMERROR_IO_ERROR;
    return TEMP_FAILURE_RETRY(fsync(file->descriptor)) == 0 ? OZMERROR_SUCCESS : OZMERROR_IO_ERROR;
}

// Tells whether the name still leads to this open file, which stops being so once the file is
// renamed or replaced. Inode numbers are unique only within one device, so both are compared. A
// name that cannot be looked up gives 0, not an error.
OZMERROR ozmFileIsNamed(OZMFILE* file, const char* name, uint32_t* named) {
    struct stat opened = {};
    struct stat found = {};
    OZM_TRY(osResult(fstat(file->descriptor, &opened)));
    *named = stat(name, &found) == 0 && found.st_dev == opened.st_dev && found.st_ino == opened.st_ino;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmFileGetOSHandle(OZMFILE* file, int* handle) {
    *handle = file->descriptor;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmFileGetCRTHandle(OZMFILE*, int* descriptor) {
    *descriptor = 0;
    return OZMERROR_SUCCESS;
}

// The lock calls take a system descriptor, as ozmFileGetOSHandle gives it. A read lock needs it
// open for reading, and a write lock for writing.
OZMERROR ozmFileReadLock(int handle, uint32_t start, uint32_t end) {
    return lockRange(handle, F_RDLCK, start, end);
}
OZMERROR ozmFileWriteLock(int handle, uint32_t start, uint32_t end) {
    return lockRange(handle, F_WRLCK, start, end);
}
OZMERROR ozmFileUnlock(int handle, uint32_t start, uint32_t end) {
    return lockRange(handle, F_UNLCK, start, end);
}
