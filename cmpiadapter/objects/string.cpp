// CMPIString, over a CIMString.
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

CMPIString* clone(const CMPIString* self, CMPIStatus* status) {
    CMPIString* copy = cloneWith<CMPIString, copyText>(self, status);
    if (hasText(contentOf(copy))) recordOf(copy).state.only = createCharFromCIMString(contentOf(copy));
    return copy;
}

const char* getCharPtr(const CMPIString* self, CMPIStatus* status) {
    const CIMString* string = contentOf(self);
    if (!string) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    if (!hasText(string)) return nullptr;

    NarrowTexts& texts = recordOf(self).state;
    if (texts.only) return texts.only;
    const char* text = createCharFromWide(string->buffer);
    auto* link = text ? gc::make<NarrowTexts::Link>(text) : nullptr;
    if (!link) return fail(status, CMPI_RC_ERR_FAILED);
    link->next = texts.copies.exchange(link, std::memory_order_relaxed);
    return text;
}

}  // namespace

CIMString* copyText(const CIMString* string) {
    return hasText(string) ? newString(viewOf(string)) : copyCIMString(string);
}

const CMPIStringFT kStringTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<release<CMPIString>>,
    .clone = entry<clone>,
    .getCharPtr = entry<getCharPtr>,
};

}  // namespace kelvor::cmpi
