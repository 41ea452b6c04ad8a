// Checks that read a database file directly and never change it.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "chains/chain_page.h"
#include "ozmdb/database.h"

using namespace kelvor;
using namespace kelvor::db;

namespace {

/// Each check answers the number of faults that it found.
using Check = uint32_t (*)(OZMFILE* file, const OZMPAGEFILEHEADER& header);

uint32_t dbValidateFile(OZMFILE* file, const OZMPAGEFILEHEADER& header) {
    uint32_t errors = 0;
    if (header.flags & OZMPAGEMAN_FILE_OPEN) {
        ozmError(u"ozmdbvalidate: dbValidateFile() Database was shut down in a dirty state\n");
        ++errors;
    }
    uint32_t size = 0;
    if (header.pageSize != kPageSize || ozmFileGetSize(file, &size) != OZMERROR_SUCCESS) return errors + 1;
    if (pagesIn(size) != header.pageCount) {
        ozmError(
            u"ozmdbvalidate: dbValidateFile() File size mismatch; file contains %ld pages but reports %ld "
            u"pages\n",
            pagesIn(size), header.pageCount);
        ++errors;
    }
    return errors;
}

void printLinks(const PageLinks& links) {
    const auto asSigned = [](uint32_t page) { return static_cast<int32_t>(page); };
    std::printf("\nValidating page %d\n", asSigned(links.number));
    std::printf("========================\n");
    std::printf("Page = %d\nParent = %d\n", asSigned(links.number), asSigned(links.parent));
    std::printf("Previous = %d\nNext = %d\n", asSigned(links.left), asSigned(links.right));
}

/// Checks one page, and gives the links that are to be checked against the other pages.
uint32_t checkPage(OZMFILE* file, uint32_t number, PageLinks& links) {
    links = {number, OZMDB_NO_PAGE, OZMDB_NO_PAGE, OZMDB_NO_PAGE};
    PageImage page;
    if (readPage(file, number, page) != OZMERROR_SUCCESS) return 1;
    links = linksOf(page);
    printLinks(links);

    const ItemTree items(areaOf(page));
    if (!items.isConsistent(kAreaBytes)) return BlockPage(areaOf(page)).isConsistent(kAreaBytes) ? 0 : 1;
    // A page that has left its tree still names the children that it had.
    if (items.isEmpty()) links.left = links.right = OZMDB_NO_PAGE;
    return 0;
}

uint32_t dbCheckPages(OZMFILE* file, const OZMPAGEFILEHEADER& header) {
    uint32_t size = 0;
    if (header.pageSize != kPageSize || ozmFileGetSize(file, &size) != OZMERROR_SUCCESS) return 1;
    const uint32_t present = std::min(header.pageCount, pagesIn(size));
    std::vector<PageLinks> pages;
    if (!guardedOr(false, [&] { return pages.resize(present), true; })) {
        ozmError(u"ozmdbvalidate: dbCheckPages() Could not allocate memory for links\n");
        return 1;
    }

    uint32_t errors = std::min(header.pageCount - present, kMaxPages);
    for (uint32_t number = 0; number < present; ++number) errors += checkPage(file, number, pages[number]);
    for (uint32_t number = 0; number < present; ++number) {
        for (const uint32_t child : {pages[number].left, pages[number].right}) {
            if (child != OZMDB_NO_PAGE && (child >= present || pages[child].parent != number)) ++errors;
        }
    }
    return errors;
}

int validate(const char16_t* fileName, Check check, uint32_t& errors) {
    errors = 1;
    OwnedFile file;
    if (ozmFileOpenW(fileName, out(file), OZMFILE_READ) != OZMERROR_SUCCESS) return 0;
    OZMPAGEFILEHEADER header{};
    uint32_t count = sizeof(header);
    if (ozmFileRead(file.get(), &header, &count) != OZMERROR_SUCCESS) return 0;
    if (count == sizeof(header)) errors = check(file.get(), header);
    return 1;
}

}  // namespace

int ozmdbValidateFile(const char16_t* fileName, uint32_t, uint32_t* errors) {
    return validate(fileName, dbValidateFile, *errors);
}

int ozmdbValidatePages(const char16_t* fileName, uint32_t, uint32_t* errors) {
    return validate(fileName, dbCheckPages, *errors);
}
