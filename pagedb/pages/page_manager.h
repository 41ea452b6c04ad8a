// The owner of the database file.
//
// What makes a crash survivable is the order of the writes. The header says "open" on the disk before
// any page changes there, and says "closed" only once every page is on the disk. So a file that says
// "closed" is consistent, and any other is replaced by its backup at the next start.
#pragma once

#include <cstdint>
#include <span>

#include "ozmdb/pages.h"
#include "ozmlib/statistics.h"
#include "pages/page_cache.h"
#include "pages/page_file.h"
#include "pages/page_tracker.h"

/// A handle object. Destroying it closes the file as a crash would.
struct OZMPAGEMANAGER {
public:
    using PageImage = kelvor::db::PageImage;

    /// Takes the file that held has open and locked, or else opens, locks or creates it itself.
    OZMERROR open(const char16_t* fileName, uint32_t cacheBytes, uint32_t& created,
                  kelvor::OwnedFile held = {});
    /// The clean close and the checked copy to the backup, which ends before the lock on the file does.
    OZMERROR close();

    /// Brings a page into the cache, where it stays while it has references.
    OZMERROR fetch(uint32_t number, PageImage*& page) {
        OZM_TRY(checkHealth());
        page = cache_.find(number);
        return page ? OZMERROR_SUCCESS : readIn(number, page);
    }

    /// Makes sure that the disk has room for so many more pages. A new page is written long after its
    /// change was accepted, so this is where a full disk must show.
    OZMERROR reserve(uint32_t pages);
    /// Appends a zeroed, dirty page, without a reference.
    OZMERROR append(PageImage*& page);

    void markDirty(PageImage& page) {
        page.header.flags |= OZMPAGEMAN_PAGE_DIRTY;
        backupIsCurrent_ = false;
    }

    /// Writes the dirty ones among the pages, and syncs.
    OZMERROR flush(std::span<PageImage> pages);
    OZMERROR flushAll();
    OZMERROR setStartPage(uint32_t page);

    OZMERROR backUpWhileRunning();
    /// For a file that has just been restored.
    void assumeBackupIsCurrent() { backupIsCurrent_ = true; }

    /// For a file whose disk may have dropped pages that were written to it, or that holds a damaged
    /// page. From then on no page is written and the file stays marked open, so that the next start
    /// restores the backup, which stays as it is; reads go on.
    void giveUp(const char16_t* cause);
    /// OZMERROR_IO_ERROR once the file has been given up, with the reason noted for the caller.
    OZMERROR checkWritable() const;

    /// For when the pages no longer agree with each other. From then on nothing is read or written, so
    /// the file stays marked open and the backup stays as it is.
    void markDamaged();

    const kelvor::db::FileName& name() const { return name_; }
    uint32_t pageCount() const { return header_.pageCount; }
    uint32_t startPage() const { return header_.startPage; }
    const kelvor::db::PageCache& cache() const { return cache_; }
    OZMPAGETRACKER& tracker() { return tracker_; }

private:
    static constexpr uint32_t kTrackedPages = 20;

    /// What a checkpoint of a file that has been given up answers.
    OZMERROR givenUpCopy() const;
    OZMERROR checkHealth() const { return damaged_ ? refuseDamaged() : OZMERROR_SUCCESS; }
    OZMERROR refuseDamaged() const;
    /// The result of a write or sync of the file; the first failure since the last sync that succeeded is
    /// reported with the file and the system's reason.
    OZMERROR written(OZMERROR result, const char16_t* failure);
    OZMERROR loadHeader();
    OZMERROR backUpAtClose();
    OZMERROR storeHeader(const OZMPAGEFILEHEADER& header);
    OZMERROR markOpen();
    OZMERROR markClosed();
    OZMERROR freeSlot(PageImage*& slot);
    OZMERROR readIn(uint32_t number, PageImage*& page);

    kelvor::db::FileName name_;
    OZMPAGEFILEHEADER header_ = kelvor::db::kNewFileHeader;  ///< Always with the open flag.
    kelvor::OwnedFile file_;
    kelvor::db::PageCache cache_;
    OZMSTATS* statistics_ = nullptr;
    OZMPAGETRACKER tracker_{kTrackedPages};
    uint32_t reservedUpTo_ = 0;
    bool diskIsFull_ = false;
    bool markedOpen_ = false;  ///< The open flag is known to be on the disk.
    bool backupIsCurrent_ = false;
    bool damaged_ = false;
    bool givenUp_ = false;
    bool writeFailed_ = false;  ///< Since the last sync that succeeded.
};

namespace kelvor::db {

/// ozmPageManagerInitialize for a caller that may hold the file open and locked already.
OZMERROR openPageManager(const char16_t* fileName, uint32_t cacheBytes, OwnedFile held,
                         OZMPAGEMANAGER*& manager, uint32_t& created);

}  // namespace kelvor::db
