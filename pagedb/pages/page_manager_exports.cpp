// The page manager for C callers. The engine itself holds pages through ChainPage.
#include <algorithm>

#include "ozmlib/memory.h"
#include "pages/page_manager.h"

using namespace kelvor;
using namespace kelvor::db;

namespace {

void dropReference(PageImage& page) {
    if (page.header.references > 0) --page.header.references;
}

}  // namespace

OZMERROR kelvor::db::openPageManager(const char16_t* fileName, uint32_t cacheBytes, OwnedFile held,
                                     OZMPAGEMANAGER*& manager, uint32_t& created) {
    return guarded([&] {
        OwnedHandle<OZMPAGEMANAGER> opened(newHandle<OZMPAGEMANAGER>());
        if (!opened) return OZMERROR_FAILURE;
        OZM_TRY(opened->open(fileName, cacheBytes, created, std::move(held)));
        manager = opened.release();
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmPageManagerInitialize(const char16_t* fileName, uint32_t cacheBytes, OZMPAGEMANAGER** manager,
                                  uint32_t* created) {
    return openPageManager(fileName, cacheBytes, {}, *manager, *created);
}

OZMERROR ozmPageManagerDeinitialize(OZMPAGEMANAGER* manager) {
    OZM_TRY(manager->close());
    deleteHandle(manager);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerLoadPage(OZMPAGEMANAGER* manager, OZMPAGELOCK lock, uint32_t page, void** area) {
    if (lock == OZMPAGELOCK_NONE) {
        OZM_TRY(ozmPageManagerUnlockPage(manager, page));
        PageImage* cached = manager->cache().find(page);
        if (area) *area = cached ? cached->usable : nullptr;
        return OZMERROR_SUCCESS;
    }
    return guarded([&] {
        PageImage* image = nullptr;
        OZM_TRY(manager->fetch(page, image));
        OZM_TRY(manager->tracker().lock(page, lock));
        ++image->header.references;
        *area = image->usable;
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmPageManagerUnloadPage(OZMPAGEMANAGER* manager, void* area) {
    return ozmPageManagerUnlockPage(manager, PageImage::around(area).header.number);
}

OZMERROR ozmPageManagerUnlockPage(OZMPAGEMANAGER* manager, uint32_t page) {
    if (page >= manager->pageCount()) return OZMERROR_NOT_IN_RANGE;
    OZM_TRY(manager->tracker().lock(page, OZMPAGELOCK_NONE));
    if (PageImage* cached = manager->cache().find(page)) dropReference(*cached);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerCreatePage(OZMPAGEMANAGER* manager, OZMPAGELOCK lock, uint32_t* page, void** area) {
    return guarded([&] {
        const uint32_t number = manager->pageCount();
        OZM_TRY(manager->tracker().lock(number, lock));
        ScopeGuard unlock([&] { manager->tracker().unlock(number); });
        PageImage* image = nullptr;
        OZM_TRY(manager->append(image));
        unlock.dismiss();

        ++image->header.references;
        *page = number;
        *area = image->usable;
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmPageManagerUnreferencePage(OZMPAGEMANAGER*, void* area) {
    dropReference(PageImage::around(area));
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerReferencePage() {
    return OZMERROR_FAILURE;
}

OZMERROR ozmPageManagerSetPageDirty(OZMPAGEMANAGER* manager, void* area) {
    manager->markDirty(PageImage::around(area));
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerFlushPage(OZMPAGEMANAGER* manager, void* area) {
    PageImage& page = PageImage::around(area);
    return page.isDirty() ? manager->flush({&page, 1}) : OZMERROR_INAPPROPRIATE_CALL;
}

OZMERROR ozmPageManagerFlushAllPages(OZMPAGEMANAGER* manager) {
    return manager->flushAll();
}

OZMERROR ozmPageManagerGetPageSize(OZMPAGEMANAGER*, uint32_t* size) {
    *size = kPageSize;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerGetUsablePageSize(OZMPAGEMANAGER*, uint32_t* size) {
    *size = kUsableSize;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerGetPageCount(OZMPAGEMANAGER* manager, uint32_t* count) {
    *count = manager->pageCount();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerGetLocation(OZMPAGEMANAGER* manager, const char16_t** fileName) {
    *fileName = manager->name().given.c_str();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerGetStartPage(OZMPAGEMANAGER* manager, uint32_t* page) {
    *page = manager->startPage();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerSetStartPage(OZMPAGEMANAGER* manager, uint32_t page) {
    return manager->setStartPage(page);
}

OZMERROR ozmPageManagerFileIsDirty(const char16_t* fileName, uint32_t* dirty) {
    OwnedFile file;
    OZM_TRY(ozmFileOpenW(fileName, out(file), OZMFILE_READ | OZMFILE_WRITE));
    OZMPAGEFILEHEADER header{};
    OZM_TRY(readFileHeader(file.get(), header));
    *dirty = header.flags & OZMPAGEMAN_FILE_OPEN;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmPageManagerBackupWhileRunning(OZMPAGEMANAGER* manager) {
    return guarded([&] { return manager->backUpWhileRunning(); });
}

int pmAreMemPagesLocked(OZMPAGEMANAGER* manager) {
    const std::span<PageImage> slots = manager->cache().slots();
    return std::any_of(slots.begin(), slots.end(),
                       [&](PageImage& page) { return pmIsPageLocked(manager, page.usable) != 0; });
}

int pmIsPageLocked(OZMPAGEMANAGER* manager, void* area) {
    return manager->tracker().find(PageImage::around(area).header.number) != nullptr;
}

void pmTracePageManager(OZMPAGEMANAGER*) {}

void pmTraceFilePages(OZMPAGEMANAGER* manager) {
    for (uint32_t page = 0; page < manager->pageCount(); ++page) {
        void* area = nullptr;
        if (ozmPageManagerLoadPage(manager, OZMPAGELOCK_READ, page, &area) == OZMERROR_SUCCESS)
            ozmPageManagerUnloadPage(manager, area);
    }
}

void pmTraceCachePages(OZMPAGEMANAGER*) {}
