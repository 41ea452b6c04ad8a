#include "pages/page_manager.h"

#include <ctime>
#include <iterator>

#include "pages/backup.h"

using namespace kelvor;
using namespace kelvor::db;

namespace {

constexpr char16_t kGivenUp[] =
    u"the database file cannot be trusted, and no change is taken until a restart restores its backup";

constexpr const char16_t* kStatisticsNames[] = {u"Unused", u"Create Page", u"Load Page", u"Flush Page",
                                                u"Find Page"};

OZMERROR reportedAtClose(OZMERROR result, const char16_t* failure) {
    if (result != OZMERROR_SUCCESS) {
        ozmError(u"ozmpagemanager: ozmPageManagerDeinitialize() %s [0x%02X - %s]\n", failure, result,
                 ozmErrorGetString(result));
    }
    return result;
}

}  // namespace

// ---- Opening and closing

OZMERROR OZMPAGEMANAGER::open(const char16_t* fileName, uint32_t cacheBytes, uint32_t& created,
                              OwnedFile held) {
    OZM_TRY(FileName::resolve(fileName, name_));
    OZM_TRY(cache_.allocate(cacheBytes));
    ozmStatsInitialize(std::size(kStatisticsNames), kStatisticsNames, &statistics_);

    const bool isNew = !held && !fileExists(name_.path);
    if (held) {
        file_ = std::move(held);
    } else if (isNew) {
        OZM_TRY(createFile(name_, file_));
    } else {
        OZM_TRY(openLocked(name_, file_));
    }
    OZM_TRY(loadHeader());
    OZM_TRY(markOpen());
    created = isNew;
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::loadHeader() {
    uint32_t size = 0;
    OZM_TRY(ozmFileGetSize(file_.get(), &size));
    if (size > 0) OZM_TRY(readFileHeader(file_.get(), header_));

    // A first run that died before it wrote its catalogue's page has counted it, but there is nothing to
    // keep. A file with any table has more pages than that, and one cut short keeps the count it had.
    if ((header_.flags & OZMPAGEMAN_FILE_OPEN) && pagesIn(size) == 0 && header_.pageCount <= 1)
        header_ = kNewFileHeader;
    header_.flags |= OZMPAGEMAN_FILE_OPEN;
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::close() {
    for (PageImage& page : cache_.slots()) page.header.references = 0;
    if (givenUp_) {
        markOpen();
        ozmFileClose(file_.release());
        ozmNoteRefusal(u"the database file was left marked open, so that the next start restores its backup");
        return OZMERROR_OBJECT_INVALID;
    }
    if (const OZMERROR flushed = reportedAtClose(markClosed(), u"could not flush all pages")) {
        ozmNoteRefusal(u"the database was not closed cleanly, with a backup that holds it");
        return flushed;
    }

    // The file is sound so far, but a crash from the next start on would go back to an older backup. The
    // copy is made while the file is still open, and so locked: no other process takes it half copied.
    const OZMERROR copied = guarded([&] { return backUpAtClose(); });
    if (copied == OZMERROR_OBJECT_INVALID) {
        // A page damaged on the disk underneath: the old backup stands, and the next start must take it.
        const OZMERROR reopened = markOpen();
        ozmError(u"ozmpagemanager: '%s' has a damaged page, which is kept out of its backup; the file %s\n",
                 name_.given.c_str(),
                 reopened == OZMERROR_SUCCESS
                     ? u"is left marked open, so that the next start restores the backup"
                     : u"could not be marked open again, so the next start refuses it");
        ozmNoteRefusal(
            u"the database file has a damaged page, which was kept out of its backup, and was left "
            u"marked open, so that the next start restores that backup");
    } else if (copied != OZMERROR_SUCCESS) {
        reportedAtClose(copied, u"could not backup database");
        ozmNoteRefusal(u"the database file was closed cleanly, but its backup could not be written");
    }

    const OZMERROR closed =
        reportedAtClose(ozmFileClose(file_.release()), u"could not close page manager file");
    if (closed == OZMERROR_SUCCESS) {
        ozmStatsDeinitialize(statistics_);
    } else {
        damaged_ = true;  // There is no file to go on with.
    }
    ozmDebug(u"ozmpagemanager: ozmPageManagerDeinitialize() closed page manager 0x%08X\n",
             static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
    return copied != OZMERROR_SUCCESS ? copied : closed;
}

/// A database is checked page by page on the way, as the backup while running is, and the backup is
/// written only where it differs. Pages without a catalogue, which no check can read, are copied as they
/// are.
OZMERROR OZMPAGEMANAGER::backUpAtClose() {
    if (header_.startPage != OZMDB_NO_PAGE) return backUpChecked(name_);
    return backupIsCurrent_ && hasBackup(name_) ? OZMERROR_SUCCESS : backUp(name_);
}

// ---- The header

/// Precedes every write, so a failure here is made good before the file changes.
OZMERROR OZMPAGEMANAGER::markOpen() {
    OZM_TRY(checkHealth());
    if (markedOpen_) return OZMERROR_SUCCESS;
    OZM_TRY(written(writeFileHeader(file_.get(), header_), u"cannot be written"));
    OZM_TRY(written(ozmFileFlush(file_.get()), u"cannot be synced to the disk"));
    markedOpen_ = true;
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::markClosed() {
    OZM_TRY(flush(cache_.slots()));
    OZMPAGEFILEHEADER closed = header_;
    closed.flags &= ~OZMPAGEMAN_FILE_OPEN;
    markedOpen_ = false;
    OZM_TRY(written(writeFileHeader(file_.get(), closed), u"cannot be written"));
    return written(ozmFileFlush(file_.get()), u"cannot be synced to the disk");
}

OZMERROR OZMPAGEMANAGER::written(OZMERROR result, const char16_t* failure) {
    if (result != OZMERROR_SUCCESS && !std::exchange(writeFailed_, true))
        refusedBySystem(name_, result, failure);
    return result;
}

OZMERROR OZMPAGEMANAGER::storeHeader(const OZMPAGEFILEHEADER& header) {
    OZM_TRY(checkWritable());
    OZM_TRY(markOpen());
    OZM_TRY(written(writeFileHeader(file_.get(), header), u"cannot be written"));
    header_ = header;
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::setStartPage(uint32_t page) {
    OZMPAGEFILEHEADER header = header_;
    header.startPage = page;
    backupIsCurrent_ = false;
    return storeHeader(header);
}

// ---- Pages

OZMERROR OZMPAGEMANAGER::freeSlot(PageImage*& slot) {
    slot = cache_.chooseVictim();
    if (!slot) return OZMERROR_OUT_OF_MEMORY;
    if (slot->isDirty()) {
        OZM_TRY(checkWritable());
        OZM_TRY(markOpen());
        OZM_TRY(written(writePage(file_.get(), *slot), u"cannot be written"));
    }
    cache_.vacate(*slot);
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::readIn(uint32_t number, PageImage*& page) {
    if (number >= header_.pageCount) return OZMERROR_NOT_IN_RANGE;
    OZM_TRY(freeSlot(page));
    ScopeGuard leaveUnused([&] { page->header = kEmptySlotHeader; });
    OZM_TRY(readPage(file_.get(), number, *page));
    if (!isOfKind(page->header, kEmptySlotHeader) || page->header.number != number)
        return OZMERROR_OBJECT_INVALID;
    cache_.assign(*page, number);
    leaveUnused.dismiss();
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::reserve(uint32_t pages) {
    OZM_TRY(checkWritable());
    constexpr uint32_t kPagesAhead = 64;
    const uint32_t needed = header_.pageCount + pages;
    if (needed > kMaxPages) {
        ozmNoteRefusal(u"the database has reached its size limit of 2 GiB");
        return OZMERROR_OBJECT_FULL;
    }
    if (needed <= reservedUpTo_) return OZMERROR_SUCCESS;

    const OZMERROR result = reservePages(file_.get(), header_.pageCount, needed + kPagesAhead);
    const bool wasFull = std::exchange(diskIsFull_, result != OZMERROR_SUCCESS);
    if (!diskIsFull_) {
        reservedUpTo_ = needed + kPagesAhead;
        return result;
    }
    if (!wasFull) ozmError(u"ozmpagemanager: the disk has no room for '%s' to grow\n", name_.given.c_str());
    ozmNoteRefusal(u"the disk has no room for the database to grow");
    return result;
}

OZMERROR OZMPAGEMANAGER::append(PageImage*& page) {
    OZM_TRY(reserve(1));
    OZM_TRY(freeSlot(page));
    cache_.assign(*page, header_.pageCount);
    ScopeGuard leaveUnused([&] { cache_.vacate(*page); });

    OZMPAGEFILEHEADER grown = header_;
    ++grown.pageCount;
    OZM_TRY(storeHeader(grown));
    leaveUnused.dismiss();

    page->header.created = static_cast<uint32_t>(std::time(nullptr));
    std::memset(page->usable, 0, kUsableSize);
    markDirty(*page);
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::flush(std::span<PageImage> pages) {
    OZM_TRY(checkWritable());
    OZM_TRY(markOpen());
    OZMERROR result = OZMERROR_SUCCESS;
    for (const PageImage& page : pages) {
        if (!page.isDirty()) continue;
        if (const OZMERROR failed = writePage(file_.get(), page)) result = failed;
    }
    OZM_TRY(written(result, u"cannot be written"));
    // The system may have dropped what it failed to write, pages that have left the cache among them,
    // and a later sync would then succeed without them.
    if (const OZMERROR synced = written(ozmFileFlush(file_.get()), u"cannot be synced to the disk")) {
        giveUp(u"could not be synced to the disk");
        return synced;
    }
    writeFailed_ = false;
    for (PageImage& page : pages) page.header.flags &= ~OZMPAGEMAN_PAGE_DIRTY;
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::flushAll() {
    OZM_TRY(storeHeader(header_));
    return flush(cache_.slots());
}

// ---- Checkpoints

OZMERROR OZMPAGEMANAGER::backUpWhileRunning() {
    if (givenUp_ || damaged_) return givenUpCopy();
    if (backupIsCurrent_ && hasBackup(name_)) return OZMERROR_SUCCESS;

    OZMERROR copied = markClosed();
    if (copied == OZMERROR_SUCCESS) copied = backUpChecked(name_, false);
    backupIsCurrent_ = copied == OZMERROR_SUCCESS;
    // Also after a failure: the file must not stay marked closed while it is not.
    const OZMERROR reopened = markOpen();
    if (copied == OZMERROR_OBJECT_INVALID) giveUp(u"has a damaged page, which is kept out of its backup");
    if (givenUp_) return givenUpCopy();
    return copied != OZMERROR_SUCCESS ? copied : reopened;
}

void OZMPAGEMANAGER::giveUp(const char16_t* cause) {
    if (std::exchange(givenUp_, true)) return;
    ozmError(u"ozmpagemanager: '%s' %s; no change is taken, and the next start restores the backup\n",
             name_.given.c_str(), cause);
}

OZMERROR OZMPAGEMANAGER::givenUpCopy() const {
    checkWritable();
    return OZMERROR_OBJECT_INVALID;
}

OZMERROR OZMPAGEMANAGER::checkWritable() const {
    return givenUp_ || damaged_ ? refuseDamaged() : OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::refuseDamaged() const {
    ozmNoteRefusal(kGivenUp);
    return OZMERROR_IO_ERROR;
}

void OZMPAGEMANAGER::markDamaged() {
    if (std::exchange(damaged_, true)) return;
    ozmError(u"ozmpagemanager: a change to '%s' failed half-way; the next start restores the backup\n",
             name_.given.c_str());
}
