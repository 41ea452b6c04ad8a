// Making, editing and comparing CIM strings.
#include "cimapi/string.h"

#include <algorithm>

#include "cimapi/conveniences.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

void adopt(CIMString& string, char16_t* buffer, size_t length) {
    if (string.buffer != buffer) real_free(string.buffer);
    string = {buffer, static_cast<uint32_t>(length)};
}

/// Gives the string a buffer, even for no characters. The texts may lie in its old one.
bool assign(CIMString& string, std::u16string_view first, std::u16string_view second = {}) {
    const size_t length = first.size() + second.size();
    auto* buffer = newTextBlock<char16_t>(length);
    if (!buffer) return false;
    first.copy(buffer, first.size());
    second.copy(buffer + first.size(), second.size());
    adopt(string, buffer, length);
    return true;
}

/// The same, but for no characters it leaves no buffer.
int addAndReassign(CIMString& string, std::u16string_view first, std::u16string_view second = {}) {
    if (first.empty() && second.empty()) {
        adopt(string, nullptr, 0);
    } else if (!assign(string, first, second)) {
        return failed(u"addAndReassign: Allocation failed");
    }
    return 1;
}

ReturnCode* editResult(bool done, std::u16string_view failureMessage) {
    return done ? success() : logged(failure(CIM_ERR_FAILED, failureMessage));
}

CIMString* newStringOf(std::u16string_view text) {
    OwnedString string(newCIMStringEmpty());
    if (!string) return failed(u"newCIMString: newCIMStringEmpty failed");
    if (!addAndReassign(*string, text)) return failed(u"newCIMString: addAndReassign failed");
    return string.release();
}

int compareExactly(std::u16string_view a, std::u16string_view b) {
    return std::clamp(a.compare(b), -1, 1);
}

/// The order of two strings of which at least one has no text.
int compareAbsent(const CIMString* a, const CIMString* b) {
    return int{hasText(b)} - int{hasText(a)};
}

}  // namespace

CIMString* newCIMStringEmpty() {
    auto* string = gc::make<CIMString>();
    return string ? string : failed(u"newCIMStringEmpty: Memory allocation failed");
}

CIMString* newCIMString(const char16_t* text) {
    return newStringOf(viewOf(text));
}

CIMString* newCIMStringFromUtf16(const char16_t* text, size_t length) {
    OwnedString string(newCIMStringEmpty());
    return string && assign(*string, {text, length}) ? string.release() : nullptr;
}

CIMString* copyCIMString(const CIMString* string) {
    if (!string) return nullptr;
    CIMString* copy = newStringOf(viewOf(string));
    return copy ? copy : failed(u"copyCIMString: newCIMString failed");
}

void freeCIMString(CIMString* string) {
    if (!string) return;
    real_free(string->buffer);
    releaseRecord(string);
}

int isEmptyCIMString(const CIMString* string) {
    if (!string) CIM_LOG(kLogError, u"isEmptyCIMString: Invalid parameter 1");
    return !hasText(string);
}

int isValidName(const CIMString* name) {
    return isEmptyCIMString(name) ? failed(u"Name parameter is an empty String") : 1;
}

uint32_t cimStringLength(const CIMString* string) {
    return string ? string->length : 0;
}

char16_t* getCIMStringBuffer(const CIMString* string) {
    return string ? string->buffer : nullptr;
}

const char16_t* formatStringParam(const CIMString* string) {
    return getCIMStringBuffer(string);
}

// ---- Editing

ReturnCode* clearCIMString(CIMString* string) {
    adopt(*string, nullptr, 0);
    return success();
}

ReturnCode* createCIMString(CIMString* string, const char16_t* text) {
    return editResult(addAndReassign(*string, viewOf(text)), u"createCIMString - addAndReassign failed");
}

ReturnCode* cimStringCopy(CIMString* destination, const CIMString* source) {
    return editResult(addAndReassign(*destination, viewOf(source)),
                      u"cimStringCopy - Could not reallocate buffer");
}

ReturnCode* cimStringCat(CIMString* destination, const CIMString* source) {
    return editResult(addAndReassign(*destination, viewOf(destination), viewOf(source)),
                      u"cimStringCat - Could not reallocate buffer");
}

int setCIMString(CIMString* string, const char16_t* text) {
    if (!text) return attachCIMString(string, nullptr);
    return assign(*string, text) ? 1 : failed(u"setCIMString: buffer duplicate failed");
}

int attachCIMString(CIMString* string, char16_t* buffer) {
    adopt(*string, buffer, viewOf(buffer).size());
    return 1;
}

int appendArrayToCIMString(CIMString* string, const char16_t* text) {
    const std::u16string_view addition = viewOf(text);
    return addition.empty() || assign(*string, viewOf(string), addition);
}

int stripCIMString(CIMString* string, char16_t character) {
    if (!hasText(string)) return 1;
    const std::u16string_view text = viewOf(string);
    const size_t length = text.size() - std::ranges::count(text, character);
    auto* buffer = newTextBlock<char16_t>(length);
    if (!buffer) return 0;
    std::ranges::remove_copy(text, buffer, character);
    adopt(*string, buffer, length);
    return 1;
}

void makeCIMStringUpper(CIMString* string) {
    std::ranges::transform(viewOf(string), string->buffer, asciiUpper<char16_t>);
}

void makeCIMStringLower(CIMString* string) {
    std::ranges::transform(viewOf(string), string->buffer, asciiLower<char16_t>);
}

// ---- Comparing

int cimStringCmp(const CIMString* a, const CIMString* b) {
    return hasText(a) && hasText(b) ? compareExactly(viewOf(a), viewOf(b)) : compareAbsent(a, b);
}

int cimStringCaseCmp(const CIMString* a, const CIMString* b) {
    return hasText(a) && hasText(b) ? compareIgnoringCase(viewOf(a), viewOf(b)) : compareAbsent(a, b);
}

int local_wcscmp(const char16_t* a, const char16_t* b) {
    return compareExactly(viewOf(a), viewOf(b));
}

int local_wcscasecmp(const char16_t* a, const char16_t* b) {
    return compareIgnoringCase(viewOf(a), viewOf(b));
}

int local_strcasecmp(const char* a, const char* b) {
    return compareIgnoringCase(viewOf(a), viewOf(b));
}

int local_strncasecmp(const char* a, const char* b, size_t count) {
    return compareIgnoringCase(prefixOf(a, count), prefixOf(b, count));
}
