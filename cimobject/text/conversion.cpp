// Between UTF-8, wide text and CIM strings.
#include <algorithm>
#include <span>

#include "cimapi/conveniences.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

// The log texts for one direction of conversion, so that convert can serve both.
struct Messages {
    const char16_t* noMemory;
    const char16_t* malformed;
};

constexpr Messages kNarrowing{u"createCharFromWide: Failed to allocate Buffer",
                              u"createCharFromWide: wcstombs failed"};
constexpr Messages kWidening{u"createWideFromChar: Failed to allocate Buffer",
                             u"createWideFromChar: mbstowcs failed"};

template <typename Char>
bool isAscii(std::basic_string_view<Char> text) {
    // The unit is taken as unsigned because char may be signed: the byte C3 would then be -61 and
    // pass as less than 0x80.
    return std::ranges::all_of(text, [](std::make_unsigned_t<Char> unit) { return unit < 0x80; });
}

/// The text in a new terminated block; on failure a span without data.
template <typename To, typename From>
std::span<To> convert(std::basic_string_view<From> text, const Messages& messages) {
    const bool ascii = isAscii(text);
    // ASCII has the same number of units in both forms, so counting is needed only for other text.
    // An empty optional means that the text is malformed.
    const std::optional<size_t> length = ascii ? text.size() : convertedLength<To>(text);
    To* block = length ? newTextBlock<To>(*length) : nullptr;
    if (!block) {
        // A length that was found but got no block means lack of memory, or a text too long for
        // newTextBlock.
        CIM_LOG(kLogError, length ? messages.noMemory : messages.malformed);
        return {};
    }

    if (ascii) {
        std::ranges::copy(text, block);
    } else {
        convertInto(text, block);
    }
    // The size leaves out the terminator, which newTextBlock has already set.
    return {block, *length};
}

}  // namespace

char* createCharFromWide(const char16_t* text) {
    return text ? convert<char>(viewOf(text), kNarrowing).data() : failed(kNarrowing.malformed);
}

char16_t* createWideFromChar(const char* text) {
    return text ? convert<char16_t>(viewOf(text), kWidening).data() : failed(kWidening.malformed);
}

char16_t* createWideFromMulti(const char* text) {
    return createWideFromChar(text);
}

CIMString* newCIMStringFromUtf8(const char* text, size_t length) {
    OwnedString string(newCIMStringEmpty());
    if (!string) return failed(u"createCIMStringFromChar: newCIMStringEmpty failed");
    const std::span<char16_t> wide = convert<char16_t>(std::string_view(text, length), kWidening);
    // Tests the data and not the size, since an empty text converts to a valid block of size 0. On
    // failure the owner frees the string made above.
    if (!wide.data()) return nullptr;
    *string = {wide.data(), static_cast<uint32_t>(wide.size())};
    return string.release();
}

CIMString* createCIMStringFromChar(const char* text) {
    // NULL gives an empty string here, whereas createWideFromChar treats it as a failure.
    return text ? newString(text) : newCIMStringEmpty();
}

CIMString* createCIMStringFromMulti(const char* text) {
    CIMString* string = createCIMStringFromChar(text);
    return string ? string : failed(u"createCIMStringFromChar: createWideFromMulti failed");
}

char* createCharFromCIMString(const CIMString* string) {
    // A string without text is logged at debug level only and gives NULL, not an empty text.
    if (hasText(string)) return convert<char>(viewOf(string), kNarrowing).data();
    CIM_LOG(kLogDebug, u"createCharFromCIMString: getCIMStringBuffer returned NULL");
    return nullptr;
}

char* createUpperCharFromCIMString(const CIMString* string) {
    char* text = createCharFromCIMString(string);
    // Done in place: each unit replaces exactly one, so the length and the terminator stay as they
    // are.
    std::ranges::transform(viewOf(text), text, asciiUpper<char>);
    return text;
}

// The place is of no use here: with its terminator a copy is never a request for no bytes.
char* real_dupChar(const char* text, const char* /*file*/, int /*line*/) {
    const std::string_view original = viewOf(text);
    // newTextBlock adds room for the terminator and sets it, so only the characters themselves are
    // copied.
    char* copy = text ? newTextBlock<char>(original.size()) : nullptr;
    if (copy) std::ranges::copy(original, copy);
    return copy;
}
