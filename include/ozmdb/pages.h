// The lowest layer of the engine: the file of pages, its cache, and the tracker of page locks.
// An "area" is the usable part of a cached page, valid until that load is released.
#pragma once

#include <cstdint>

#include "ozmlib/errors.h"

struct OZMPAGEMANAGER;
struct OZMPAGETRACKER;

/// The first bytes of the file. Page n follows at 92 + 2048 * n.
struct OZMPAGEFILEHEADER {
    char magic[4];  ///< "PMR"
    char name[64];  ///< All zero.
    uint32_t headerLength;
    uint32_t pageSize;
    uint32_t pageCount;
    uint32_t startPage;  ///< Holds the catalogue's own record.
    uint32_t version;
    uint32_t flags;
};
static_assert(sizeof(OZMPAGEFILEHEADER) == 92);

/// In the file's flags from the open until the clean close.
inline constexpr uint32_t OZMPAGEMAN_FILE_OPEN = 1;

/// The first bytes of a page. The reference count and the flags are stored as 0.
struct OZMPAGEHEADER {
    uint32_t headerLength;
    char magic[4];  ///< "PGE"
    uint32_t number;
    uint32_t references;
    uint32_t flags;
    uint32_t created;   ///< Seconds since 1970.
    uint32_t checksum;  ///< Always 0.
};
static_assert(sizeof(OZMPAGEHEADER) == 28);

inline constexpr uint32_t OZMPAGEMAN_PAGE_DIRTY = 1;
inline constexpr uint32_t OZMPAGEMAN_PAGE_EMPTY = 2;  ///< Never set.
inline constexpr uint32_t OZMPAGEMAN_PAGE_UNUSED = 4;

/// Locks of one type nest, and a page held for READWRITE accepts every lock. Any other mix is refused
/// with OZMERROR_OBJECT_IN_USE. Asking for NONE releases one lock.
using OZMPAGELOCK = uint32_t;
inline constexpr OZMPAGELOCK OZMPAGELOCK_NONE = 0;
inline constexpr OZMPAGELOCK OZMPAGELOCK_READ = 1;
inline constexpr OZMPAGELOCK OZMPAGELOCK_WRITE = 2;
inline constexpr OZMPAGELOCK OZMPAGELOCK_READWRITE = 3;

// ---- The page manager

/// Opens or creates the file and marks it open. The cache holds (cacheBytes + 8192) / 2048 pages.
OZM_API OZMERROR ozmPageManagerInitialize(const char16_t* fileName, uint32_t cacheBytes,
                                          OZMPAGEMANAGER** manager, uint32_t* created);
/// The clean close, then a backup unless the last one holds the file; a failed backup is the result,
/// though the file is closed and the manager gone. The manager stays when the close fails.
OZM_API OZMERROR ozmPageManagerDeinitialize(OZMPAGEMANAGER* manager);

/// OZMERROR_NOT_IN_RANGE for a page that the file does not have, OZMERROR_OUT_OF_MEMORY when every
/// slot of the cache is referenced.
OZM_API OZMERROR ozmPageManagerLoadPage(OZMPAGEMANAGER* manager, OZMPAGELOCK lock, uint32_t page,
                                        void** area);
/// Both release one load.
OZM_API OZMERROR ozmPageManagerUnloadPage(OZMPAGEMANAGER* manager, void* area);
OZM_API OZMERROR ozmPageManagerUnlockPage(OZMPAGEMANAGER* manager, uint32_t page);
/// Appends a zeroed page and loads it. OZMERROR_OBJECT_FULL at 1,048,576 pages.
OZM_API OZMERROR ozmPageManagerCreatePage(OZMPAGEMANAGER* manager, OZMPAGELOCK lock, uint32_t* page,
                                          void** area);
/// Drops the reference of a load and keeps its lock.
OZM_API OZMERROR ozmPageManagerUnreferencePage(OZMPAGEMANAGER* manager, void* area);
/// Not offered: answers OZMERROR_FAILURE.
OZM_API OZMERROR ozmPageManagerReferencePage();

OZM_API OZMERROR ozmPageManagerSetPageDirty(OZMPAGEMANAGER* manager, void* area);
/// Both write and sync; on failure the pages stay dirty. Flushing one that is not dirty gives
/// OZMERROR_INAPPROPRIATE_CALL.
OZM_API OZMERROR ozmPageManagerFlushPage(OZMPAGEMANAGER* manager, void* area);
OZM_API OZMERROR ozmPageManagerFlushAllPages(OZMPAGEMANAGER* manager);

OZM_API OZMERROR ozmPageManagerGetPageSize(OZMPAGEMANAGER* manager, uint32_t* size);
OZM_API OZMERROR ozmPageManagerGetUsablePageSize(OZMPAGEMANAGER* manager, uint32_t* size);
OZM_API OZMERROR ozmPageManagerGetPageCount(OZMPAGEMANAGER* manager, uint32_t* count);
OZM_API OZMERROR ozmPageManagerGetLocation(OZMPAGEMANAGER* manager, const char16_t** fileName);
OZM_API OZMERROR ozmPageManagerGetStartPage(OZMPAGEMANAGER* manager, uint32_t* page);
OZM_API OZMERROR ozmPageManagerSetStartPage(OZMPAGEMANAGER* manager, uint32_t page);

OZM_API OZMERROR ozmPageManagerFileIsDirty(const char16_t* fileName, uint32_t* dirty);
/// Backup and restore replace their target in one step, or leave it as it was. Only a backup that is
/// whole, was closed cleanly, has its catalogue and passes the page check is restored.
OZM_API OZMERROR ozmPageManagerBackup(const char16_t* fileName);
OZM_API OZMERROR ozmPageManagerRestore(const char16_t* fileName);
OZM_API OZMERROR ozmPageManagerBackupWhileRunning(OZMPAGEMANAGER* manager);

/// Whether the tracker knows any cached page, or the given one: 1 or 0.
OZM_API int pmAreMemPagesLocked(OZMPAGEMANAGER* manager);
OZM_API int pmIsPageLocked(OZMPAGEMANAGER* manager, void* area);

/// The engine's trace prints nothing, so all that these do is that the second loads every page.
OZM_API void pmTracePageManager(OZMPAGEMANAGER* manager);
OZM_API void pmTraceFilePages(OZMPAGEMANAGER* manager);
OZM_API void pmTraceCachePages(OZMPAGEMANAGER* manager);

// ---- The tracker

OZM_API OZMERROR ozmPageTrackerInitialize(uint32_t entryCount, uint32_t ignored, OZMPAGETRACKER** tracker);
OZM_API OZMERROR ozmPageTrackerDeinitialize(OZMPAGETRACKER* tracker);
/// OZMERROR_OBJECT_FULL when no entry is free. The page gets an entry even if it gets no lock, and
/// loses it with the release of its last lock.
OZM_API OZMERROR ozmPageTrackerLockPage(OZMPAGETRACKER* tracker, uint32_t page, OZMPAGELOCK lock);
/// OZMERROR_NOT_FOUND for a page without an entry.
OZM_API OZMERROR ozmPageTrackerUnlockPage(OZMPAGETRACKER* tracker, uint32_t page);
/// Both answer OZMERROR_FAILURE for a page without an entry.
OZM_API OZMERROR ozmPageTrackerGetPageLockType(OZMPAGETRACKER* tracker, uint32_t page, OZMPAGELOCK* lock);
OZM_API OZMERROR ozmPageTrackerGetPageLockCount(OZMPAGETRACKER* tracker, uint32_t page, uint32_t* count);
OZM_API OZMERROR ozmPageTrackerIsPageLocked(OZMPAGETRACKER* tracker, uint32_t page, uint32_t* locked);
