// The narrow layer through which all stored data passes, so that a test can fail or cut off any
// write, sync or rename. Names come wide (W) or narrow (A). After a failure errno tells the cause.
#pragma once

#include <cstdint>

#include "ozmlib/errors.h"
#include "ozmlib/guards.h"

struct OZMFILE;

inline constexpr uint32_t OZMFILE_READ = 1;
inline constexpr uint32_t OZMFILE_WRITE = 2;
/// Refuses, and is refused by, every other open of the file through this layer (errno EWOULDBLOCK).
inline constexpr uint32_t OZMFILE_EXCLUSIVE = 4;
/// Creates the file when it is absent. No open truncates.
inline constexpr uint32_t OZMFILE_CREATE = 8;

/// The offset that makes ozmFileSeek go to the end.
inline constexpr int32_t OZMFILE_END = -1;

// Transfers, seeks, reservations and flushes fail with OZMERROR_IO_ERROR, all else with OZMERROR_OS_ERROR.

OZM_API OZMERROR ozmFileOpenW(const char16_t* name, OZMFILE** file, uint32_t flags);
OZM_API OZMERROR ozmFileOpenA(const char* name, OZMFILE** file, uint32_t flags);
OZM_API OZMERROR ozmFileClose(OZMFILE* file);

/// *count comes back as the number of bytes moved. A read is short only at the end of the file; a
/// write that cannot finish fails.
OZM_API OZMERROR ozmFileRead(OZMFILE* file, void* buffer, uint32_t* count);
OZM_API OZMERROR ozmFileWrite(OZMFILE* file, const void* buffer, uint32_t* count);
/// The same at an offset, leaving the file's position alone.
OZM_API OZMERROR ozmFileReadAt(OZMFILE* file, uint32_t offset, void* buffer, uint32_t* count);
OZM_API OZMERROR ozmFileWriteAt(OZMFILE* file, uint32_t offset, const void* buffer, uint32_t* count);
OZM_API OZMERROR ozmFileSeek(OZMFILE* file, int32_t offset);
OZM_API OZMERROR ozmFileGetSize(OZMFILE* file, uint32_t* size);
/// Takes room on the disk for the bytes from start up to end, where the file system can, so that writing
/// them will not find it full. The file's size and content stay as they are.
OZM_API OZMERROR ozmFileReserve(OZMFILE* file, uint32_t start, uint32_t end);
/// Waits until what was written is on the disk.
OZM_API OZMERROR ozmFileFlush(OZMFILE* file);

/// *named = 1 when the name leads to the open file, and not to another that has replaced it since.
OZM_API OZMERROR ozmFileIsNamed(OZMFILE* file, const char* name, uint32_t* named);

/// The descriptor, for the range locks.
OZM_API OZMERROR ozmFileGetOSHandle(OZMFILE* file, int* handle);
/// Always 0.
OZM_API OZMERROR ozmFileGetCRTHandle(OZMFILE* file, int* descriptor);

/// Locks on the bytes from start up to end, which fail at once on a conflict with another open file.
OZM_API OZMERROR ozmFileReadLock(int handle, uint32_t start, uint32_t end);
OZM_API OZMERROR ozmFileWriteLock(int handle, uint32_t start, uint32_t end);
OZM_API OZMERROR ozmFileUnlock(int handle, uint32_t start, uint32_t end);

OZM_API OZMERROR ozmFileDeleteW(const char16_t* name);
OZM_API OZMERROR ozmFileDeleteA(const char* name);
OZM_API OZMERROR ozmFileExistsW(const char16_t* name, uint32_t* exists);
OZM_API OZMERROR ozmFileExistsA(const char* name, uint32_t* exists);
/// Refuses an existing target.
OZM_API OZMERROR ozmFileRename(const char16_t* oldName, const char16_t* newName);
/// Renames over the target in one step, and syncs the target's directory.
OZM_API OZMERROR ozmFileReplaceA(const char* oldName, const char* newName);
/// Refuses an existing target. The copy is synced on success and removed on failure.
OZM_API OZMERROR ozmFileCopyW(const char16_t* source, const char16_t* target);
OZM_API OZMERROR ozmFileCopyA(const char* source, const char* target);

// ---- Faults, for tests

enum class OZMFileOperation { Write, Sync, Rename };

enum class OZMFileFault {
    None,
    Fail,     ///< The operation is not carried out and fails as on a full disk.
    Shorten,  ///< The same, but a write first stores half of its bytes.
};

/// Asked before each write, sync and rename of this layer, on the calling thread. It may also end
/// the process.
using OZMFILEFAULTHOOK = OZMFileFault (*)(OZMFileOperation operation);

/// NULL removes the hook.
OZM_API void ozmFileSetFaultHook(OZMFILEFAULTHOOK hook);

namespace kelvor {
using OwnedFile = Owned<OZMFILE, ozmFileClose>;
}
