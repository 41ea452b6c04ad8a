// Text: narrow is UTF-8, wide is UTF-16, case folding is ASCII, and nothing depends on the locale.
// Inline only: using it links nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelvor {

/// A view of a terminated text; NULL gives an empty view.
template <typename Char>
constexpr std::basic_string_view<Char> viewOf(const Char* text) {
    return text ? std::basic_string_view<Char>(text) : std::basic_string_view<Char>();
}

/// The same, cut to a limit; it reads no unit beyond that.
template <typename Char>
constexpr std::basic_string_view<Char> prefixOf(const Char* text, size_t limit) {
    size_t length = 0;
    while (text && length < limit && text[length] != 0) ++length;
    return {text, length};
}

/// Copies the text and a terminator, or answers false and writes nothing when they do not fit.
template <typename Char>
constexpr bool copyTerminated(std::basic_string_view<Char> text,
                              std::type_identity_t<std::span<Char>> buffer) {
    if (text.size() >= buffer.size()) return false;
    buffer[text.copy(buffer.data(), text.size())] = 0;
    return true;
}

// ---- Pieces. What comes back is a view of the argument.

template <typename Char>
constexpr std::basic_string_view<Char> withoutLeading(std::basic_string_view<Char> text, const Char* units) {
    return text.substr(std::min(text.find_first_not_of(units), text.size()));
}

template <typename Char>
constexpr std::basic_string_view<Char> withoutTrailing(std::basic_string_view<Char> text, const Char* units) {
    return text.substr(0, text.find_last_not_of(units) + 1);
}

/// Takes the next piece off the text, skipping empty ones between separators; empty at the end.
template <typename Char>
constexpr std::basic_string_view<Char> takePiece(std::basic_string_view<Char>& text, const Char* separators) {
    text = withoutLeading(text, separators);
    const std::basic_string_view<Char> piece = text.substr(0, text.find_first_of(separators));
    text.remove_prefix(piece.size());
    return piece;
}

// ---- Case. Stored orders and stored digests depend on exactly this folding.

template <typename Char>
constexpr Char asciiLower(Char unit) {
    return unit >= 'A' && unit <= 'Z' ? static_cast<Char>(unit + ('a' - 'A')) : unit;
}

template <typename Char>
constexpr Char asciiUpper(Char unit) {
    return unit >= 'a' && unit <= 'z' ? static_cast<Char>(unit - ('a' - 'A')) : unit;
}

namespace detail {

template <typename Char>
constexpr uint32_t foldedUnit(Char unit) {
    return static_cast<std::make_unsigned_t<Char>>(asciiLower(unit));
}

template <typename Char>
constexpr int compareFolded(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    const size_t shared = std::min(a.size(), b.size());
    for (size_t i = 0; i < shared; ++i) {
        if (a[i] == b[i] || foldedUnit(a[i]) == foldedUnit(b[i])) continue;
        return foldedUnit(a[i]) < foldedUnit(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename Char>
constexpr size_t hashFolded(std::basic_string_view<Char> text) {
    uint64_t hash = 0xCBF29CE484222325;  // FNV-1a
    for (const Char unit : text) hash = (hash ^ foldedUnit(unit)) * 0x100000001B3;
    return hash;
}

}  // namespace detail

/// -1, 0 or 1, over unsigned units folded to lower case: '_' sorts before the letters.
constexpr int compareIgnoringCase(std::string_view a, std::string_view b) {
    return detail::compareFolded(a, b);
}
constexpr int compareIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return detail::compareFolded(a, b);
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareIgnoringCase(a, b) == 0;
}
constexpr bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && compareIgnoringCase(a, b) == 0;
}

constexpr bool startsIgnoringCase(std::string_view text, std::string_view start) {
    return equalsIgnoringCase(text.substr(0, start.size()), start);
}
constexpr bool startsIgnoringCase(std::u16string_view text, std::u16string_view start) {
    return equalsIgnoringCase(text.substr(0, start.size()), start);
}

/// For maps and sets of names, narrow or wide; they look up by view without a copy.
struct CaseBlindLess {
    using is_transparent = void;
    bool operator()(const auto& a, const auto& b) const { return compareIgnoringCase(a, b) < 0; }
};

struct CaseBlindEqual {
    using is_transparent = void;
    bool operator()(const auto& a, const auto& b) const { return equalsIgnoringCase(a, b); }
};

struct CaseBlindHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return detail::hashFolded(text); }
    size_t operator()(std::u16string_view text) const { return detail::hashFolded(text); }
};

// ---- Characters

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// What takeCharacter gives for a malformed sequence or a lone surrogate.
inline constexpr char32_t kMalformed = 0xFFFFFFFF;

constexpr bool isAsciiDigit(char32_t unit) {
    return unit >= '0' && unit <= '9';
}
constexpr bool isAsciiLetter(char32_t unit) {
    return asciiLower(unit) >= 'a' && asciiLower(unit) <= 'z';
}

constexpr bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Takes the first character off a text that is not empty. Where that is malformed, takes one unit.
constexpr char32_t takeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;

    const size_t trailing = lead >= 0xF0 ? 3 : (lead >= 0xE0 ? 2 : 1);
    if (lead < 0xC2 || lead > 0xF4 || text.size() < trailing) return kMalformed;
    char32_t character = lead & (0x3F >> trailing);
    for (const char unit : text.substr(0, trailing)) {
        if ((unit & 0xC0) != 0x80) return kMalformed;
        character = character << 6 | (unit & 0x3F);
    }
    const bool overlong = character < (trailing == 3 ? 0x10000U : (trailing == 2 ? 0x800U : 0x80U));
    if (overlong || character > 0x10FFFF || isHighSurrogate(character) || isLowSurrogate(character))
        return kMalformed;
    text.remove_prefix(trailing);
    return character;
}

constexpr char32_t takeCharacter(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (!isHighSurrogate(first)) return isLowSurrogate(first) ? kMalformed : first;
    if (text.empty() || !isLowSurrogate(text.front())) return kMalformed;
    const char32_t second = text.front();
    text.remove_prefix(1);
    return 0x10000 + ((first - 0xD800) << 10 | (second - 0xDC00));
}

/// Hands the units of one character, in the encoding of Char, to put.
template <typename Char, typename Put>
constexpr void encodeCharacter(char32_t character, Put&& put) {
    if constexpr (sizeof(Char) == 1) {
        if (character < 0x80) return put(static_cast<Char>(character));
        const int trailing = character >= 0x10000 ? 3 : (character >= 0x800 ? 2 : 1);
        put(static_cast<Char>(0xFF80 >> trailing | character >> (6 * trailing)));
        for (int i = trailing - 1; i >= 0; --i) put(static_cast<Char>(0x80 | (character >> (6 * i) & 0x3F)));
    } else {
        if (character < 0x10000) return put(static_cast<Char>(character));
        put(static_cast<Char>(0xD800 + ((character - 0x10000) >> 10)));
        put(static_cast<Char>(0xDC00 + (character & 0x3FF)));
    }
}

// ---- Conversion

enum class OnMalformed { Fail, Replace };

/// Hands the text, in the encoding of To, unit by unit to put. False when it stopped at a malformed
/// sequence. A wide text never has more units than its narrow form, nor a narrow one more than
/// three times the units of its wide form.
template <typename To, typename From, typename Put>
constexpr bool transcode(std::basic_string_view<From> text, OnMalformed onMalformed, Put&& put) {
    while (!text.empty()) {
        char32_t character = takeCharacter(text);
        if (character == kMalformed) {
            if (onMalformed == OnMalformed::Fail) return false;
            character = kReplacementCharacter;
        }
        encodeCharacter<To>(character, put);
    }
    return true;
}

/// The number of units that the text has in the encoding of To; nothing when it is malformed.
template <typename To, typename From>
constexpr std::optional<size_t> convertedLength(std::basic_string_view<From> text) {
    size_t length = 0;
    if (!transcode<To>(text, OnMalformed::Fail, [&](To) { ++length; })) return std::nullopt;
    return length;
}

/// Converts into a buffer that is known to be large enough, and writes no terminator. Answers the
/// number of units written; nothing when the text is malformed.
template <typename To, typename From>
constexpr std::optional<size_t> convertInto(std::basic_string_view<From> text, To* buffer) {
    size_t length = 0;
    if (!transcode<To>(text, OnMalformed::Fail, [&](To unit) { buffer[length++] = unit; }))
        return std::nullopt;
    return length;
}

/// Appends the text to a string of the other encoding. False when it stopped at a malformed sequence.
template <typename String, typename From>
bool appendConverted(String& target, std::basic_string_view<From> text, OnMalformed onMalformed) {
    using To = typename String::value_type;
    return transcode<To>(text, onMalformed, [&](To unit) { target.push_back(unit); });
}

/// Nothing when the text is malformed.
inline std::optional<std::u16string> toUtf16(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    if (!appendConverted(wide, text, OnMalformed::Fail)) return std::nullopt;
    return wide;
}

inline std::optional<std::string> toUtf8(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    if (!appendConverted(narrow, text, OnMalformed::Fail)) return std::nullopt;
    return narrow;
}

/// For text that is only shown: what is malformed becomes U+FFFD.
inline std::u16string widen(std::string_view text) {
    std::u16string wide;
    appendConverted(wide, text, OnMalformed::Replace);
    return wide;
}

inline std::string narrow(std::u16string_view text) {
    std::string bytes;
    appendConverted(bytes, text, OnMalformed::Replace);
    return bytes;
}

}  // namespace kelvor
