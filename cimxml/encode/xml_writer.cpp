#include "encode/xml_writer.h"

#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelvor::cimxml {
namespace {

/// With its terminator, 2048 would cost a whole page of the collector for every answer.
constexpr size_t kInitialSize = 2040;
constexpr size_t kBytesForEachResult = 2048;
constexpr size_t kResultsToMeasure = 2048;
constexpr size_t kLargestReserve = size_t{256} << 20;

/// Printable ASCII that stands for itself: nearly all text. In content a tab and a line feed do too.
constexpr bool standsForItself(char16_t unit, TextPlace place) {
    if (unit < ' ') return place == TextPlace::Content && (unit == '\t' || unit == '\n');
    return unit < 0x80 && unit != '"' && unit != '&' && unit != '\'' && unit != '<' && unit != '>';
}

/// Copies the units at the start of the text that stand for themselves, and answers how many.
size_t copyPlain(std::u16string_view text, char* out, TextPlace place) {
    size_t copied = 0;
#ifdef __SSE2__
    // Sixteen units at a time, packed to bytes with unsigned saturation of the units read as signed: a
    // unit from 0x80 to 0x7FFF becomes a byte from 0x80 up, which is negative as a signed byte, and one
    // from 0x8000 up becomes zero, so one signed comparison finds either together with the controls.
    constexpr size_t kUnits = 16;
    const __m128i below = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i greaterThan = _mm_set1_epi8('>');
    const bool inContent = place == TextPlace::Content;
    for (; copied + kUnits <= text.size(); copied += kUnits) {
        const auto* units = reinterpret_cast<const __m128i*>(text.data() + copied);
        const __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(units), _mm_loadu_si128(units + 1));
        __m128i special = _mm_cmplt_epi8(bytes, below);
        if (inContent) {
            special = _mm_andnot_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, tab), _mm_cmpeq_epi8(bytes, lineFeed)), special);
        }
        const __m128i reserved = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, ampersand)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, apostrophe), _mm_cmpeq_epi8(bytes, lessThan)),
                         _mm_cmpeq_epi8(bytes, greaterThan)));
        special = _mm_or_si128(special, reserved);
        if (_mm_movemask_epi8(special) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + copied), bytes);
    }
#endif
    for (; copied < text.size() && standsForItself(text[copied], place); ++copied)
        out[copied] = static_cast<char>(text[copied]);
    return copied;
}

/// Empty for a character that needs none.
constexpr std::string_view referenceFor(char32_t character, TextPlace place) {
    switch (character) {
        case '"': return "&quot;";
        case '&': return "&amp;";
        case '\'': return "&apos;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '\r': return "&#13;";
        case '\t': return place == TextPlace::Attribute ? "&#9;" : "";
        case '\n': return place == TextPlace::Attribute ? "&#10;" : "";
        default: return "";
    }
}

constexpr bool isXmlCharacter(char32_t character) {
    if (character < ' ') return character == '\t' || character == '\n' || character == '\r';
    return character != 0xFFFE && character != 0xFFFF && character != kMalformed;
}

}  // namespace

XmlWriter::XmlWriter(PoolString& pool, const char* label)
    : pool_(pool), failed_(!pool.text && !init_PoolString(&pool, 1, 1, 1, kInitialSize, label)) {
    if (failed_) {
        CIM_LOG(kLogError, u"Unable to initialize string pool");
        return;
    }
    pool.length = 0;
    pool.text[0] = '\0';
}

void XmlWriter::xml_escape_to_pool(std::u16string_view text, TextPlace place) {
    // Written straight into the pool, with room for the worst: no unit becomes more than "&quot;". The
    // pool grants a few megabytes at a time at most, hence the slices.
    constexpr size_t kLongestReference = 6;
    constexpr size_t kSlice = size_t{1} << 16;
    while (!failed_ && !text.empty()) {
        size_t length = std::min(kSlice, text.size());
        if (length < text.size() && isHighSurrogate(text[length - 1])) --length;  // Pairs stay whole.
        std::u16string_view slice = text.substr(0, length);
        text.remove_prefix(length);
        const bool fits = slice.size() * kLongestReference <= pool_.capacity - pool_.length;
        if (!fits && !resize_PoolString(&pool_, slice.size(), kLongestReference)) {
            failed_ = true;
            return;
        }
        char* end = pool_.text + pool_.length;
        const auto put = [&](char byte) { *end++ = byte; };
        while (!slice.empty()) {
            const size_t plain = copyPlain(slice, end, place);
            end += plain;
            slice.remove_prefix(plain);
            if (slice.empty()) break;
            const char32_t character = takeCharacter(slice);
            if (const std::string_view reference = referenceFor(character, place); !reference.empty()) {
                end = std::copy(reference.begin(), reference.end(), end);
            } else {
                encodeCharacter<char>(isXmlCharacter(character) ? character : kReplacementCharacter, put);
            }
        }
        *end = '\0';
        pool_.length = static_cast<size_t>(end - pool_.text);
    }
}

void XmlWriter::expectResults(size_t count, size_t written) {
    if (failed_ || count < 2) return;
    if (written == 0) resize_PoolString(&pool_, count, kBytesForEachResult);
    // The pool puts little trust in that guess. By now there is a measure, and an eighth is added.
    if (written == kResultsToMeasure)
        reserve(std::min(pool_.length / written * (count + count / 8), kLargestReserve));
}

void XmlWriter::reserve(size_t capacity) {
    PoolString larger{};
    if (capacity <= pool_.capacity || !init_PoolString(&larger, 1, 1, 1, capacity, "cim_ireturnvalue_toxml"))
        return;
    appendToPool(larger, {pool_.text, pool_.length});
    release_PoolStringBuffer(&pool_);
    pool_ = larger;
}

void XmlWriter::openCdata() {
    append("<![CDATA[");
    ++openSections_;
}

// A "]]>" would end the sections around this one too, so each of those is closed in the middle of it
// and opened again: one level out it reads "]]" "]]>" "<![CDATA[" ">". As text has its ">" escaped,
// this is the only place where the three characters meet.
void XmlWriter::closeCdata() {
    --openSections_;
    for (int level = 0; level < openSections_; ++level) append("]]");
    append("]]>");
    for (int level = 0; level < openSections_; ++level) append("<![CDATA[>");
}

void attribute_encodeformat(XmlWriter& xml, std::string_view name, std::u16string_view text) {
    if (text.empty()) return;
    xml.append(" ", name, "=\"");
    xml.xml_escape_to_pool(text, TextPlace::Attribute);
    xml.append("\"");
}

void attribute_encodeformat(XmlWriter& xml, std::string_view name, std::string_view word) {
    if (!word.empty()) xml.append(" ", name, "=\"", word, "\"");
}

}  // namespace kelvor::cimxml
