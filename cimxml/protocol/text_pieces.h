// Cutting pieces out of narrow text. What comes back is a view of the argument.
#pragma once

#include <optional>
#include <string_view>

#include "ozmlib/text.h"

namespace kelvor::cimxml {

inline constexpr char kWhiteSpace[] = " \t\r\n";

constexpr bool contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != std::string_view::npos;
}

constexpr std::string_view trimWhiteSpace(std::string_view text) {
    return withoutTrailing(withoutLeading(text, kWhiteSpace), kWhiteSpace);
}

/// Drops the line breaks around a name.
constexpr std::string_view trimCRLF(std::string_view text) {
    text = withoutLeading(text, "\r\n");
    while (text.ends_with("\r\n")) text.remove_suffix(2);
    return text;
}

constexpr bool isDigitText(std::string_view text) {
    return !text.empty() && withoutLeading(text, "0123456789").empty();
}

/// From after the first opening character to the next closing one, or to the end; nothing when the
/// text has no opening character.
constexpr std::optional<std::string_view> getDelimitedText(std::string_view text, char opening,
                                                           char closing) {
    const size_t start = text.find(opening);
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start + 1);
    return text.substr(0, text.find(closing));
}

constexpr std::optional<std::string_view> getQuotedText(std::string_view text) {
    return getDelimitedText(text, '"', '"');
}

constexpr std::optional<std::string_view> getBracedText(std::string_view text) {
    return getDelimitedText(text, '{', '}');
}

}  // namespace kelvor::cimxml
