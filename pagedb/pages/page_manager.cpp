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

OZMERROR OZMPAGEMANAGER::open(const char16_t* fileName, uint32_t cacheBytes, uint32_t& created) {
    OZM_TRY(FileName::resolve(fileName, name_));
    OZM_TRY(cache_.allocate(cacheBytes));
    ozmStatsInitialize(std::size(kStatisticsNames), kStatisticsNames, &statistics_);

    const bool isNew = !fileExists(name_.path);
    if (isNew) OZM_TRY(createFile(name_));
    if (ozmFileOpenA(name_.path.c_str(), out(file_), OZMFILE_READ | OZMFILE_WRITE) != OZMERROR_SUCCESS)
        return refusedBySystem(name_, OZMERROR_OS_ERROR, u"cannot be opened for reading and writing");
    OZM_TRY(lockWholeFile(file_.get()));
    OZM_TRY(loadHeader());
    OZM_TRY(markOpen());
    created = isNew;
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::loadHeader() {
    uint32_t size = 0;
    OZM_TRY(ozmFileGetSize(file_.get(), &size));
    if (size > 0) OZM_TRY(readFileHeader(file_.get(), header_));

    // A first run that died before it wrote a page has counted pages, but there is nothing to keep.
    if ((header_.flags & OZMPAGEMAN_FILE_OPEN) && pagesIn(size) == 0) header_ = kNewFileHeader;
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

    OZMERROR closed = reportedAtClose(ozmFileClose(file_.release()), u"could not close page manager file");
    if (closed == OZMERROR_SUCCESS) {
        // The file is sound, but a crash from the next start on would go back to an older backup.
        if (!backupIsCurrent_ || !hasBackup(name_))
            closed = reportedAtClose(guarded([&] { return backUp(name_); }), u"could not backup database");
        if (closed != OZMERROR_SUCCESS)
            ozmNoteRefusal(u"the database file was closed cleanly, but its backup could not be written");
        ozmStatsDeinitialize(statistics_);
    } else {
        damaged_ = true;  // There is no file to go on with.
    }
    ozmDebug(u"ozmpagemanager: ozmPageManagerDeinitialize() closed page manager 0x%08X\n",
             static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
    return closed;
}

// ---- The header

/// Precedes every write, so a failure here is made good before the file changes.
OZMERROR OZMPAGEMANAGER::markOpen() {
    OZM_TRY(checkHealth());
    if (markedOpen_) return OZMERROR_SUCCESS;
    OZM_TRY(writeFileHeader(file_.get(), header_));
    OZM_TRY(ozmFileFlush(file_.get()));
    markedOpen_ = true;
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::markClosed() {
    OZM_TRY(flush(cache_.slots()));
    OZMPAGEFILEHEADER closed = header_;
    closed.flags &= ~OZMPAGEMAN_FILE_OPEN;
    markedOpen_ = false;
    OZM_TRY(writeFileHeader(file_.get(), closed));
    return ozmFileFlush(file_.get());
}

OZMERROR OZMPAGEMANAGER::storeHeader(const OZMPAGEFILEHEADER& header) {
    OZM_TRY(checkWritable());
    OZM_TRY(markOpen());
    OZM_TRY(writeFileHeader(file_.get(), header));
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
        OZM_TRY(writePage(file_.get(), *slot));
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
        if (const OZMERROR written = writePage(file_.get(), page)) result = written;
    }
    OZM_TRY(result);
    // The system may have dropped what it failed to write, pages that have left the cache among them,
    // and a later sync would then succeed without them.
    if (const OZMERROR synced = ozmFileFlush(file_.get())) {
        giveUp(u"could not be synced to the disk");
        return synced;
    }
    for (PageImage& page : pages) page.header.flags &= ~OZMPAGEMAN_PAGE_DIRTY;
    return OZMERROR_SUCCESS;
}

OZMERROR OZMPAGEMANAGER::flushAll() {
    OZM_TRY(storeHeader(header_));
    return flush(cache_.slots());
}

// ---- Checkpoints

OZMERROR OZMPAGEMANAGER::backUpWhileRunning() {
    OZM_TRY(checkHealth());
    if (givenUp_) return givenUpCopy();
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
    if (!givenUp_) return OZMERROR_SUCCESS;
    ozmNoteRefusal(kGivenUp);
    return OZMERROR_IO_ERROR;
}

void OZMPAGEMANAGER::markDamaged() {
    if (std::exchange(damaged_, true)) return;
    ozmError(u"ozmpagemanager: a change to '%s' failed half-way; the next start restores the backup\n",
             name_.given.c_str());
}
