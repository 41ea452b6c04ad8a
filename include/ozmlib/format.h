// The one formatter. It follows printf, but for these points:
//   - "%ld", "%lu" and "%lx" take 32 bits; "%I64d", "%lld" and "%zu" take 64.
//   - "%ls" is wide text and "%hs" narrow text. "%s" is text of the format's own width and "%S" of
//     the other. NULL prints "(null)", and what is malformed in a converted text U+FFFD.
//   - Reals never follow the locale, and there is no "%n".
// It takes no memory from the collector. A client's text is an argument, never a format.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "ozmlib/export.h"
#include "ozmlib/guards.h"

/// These write at most count units and answer the length. A text of exactly count units is stored
/// without a terminator; of a longer one the first count units are stored and the answer is -1.
OZM_API int ozmswprintf(char16_t* buffer, size_t count, const char16_t* format, ...);
OZM_API int ozmvswprintf(char16_t* buffer, size_t count, const char16_t* format, va_list arguments);
OZM_API int ozmsprintf(char* buffer, size_t count, const char* format, ...);
OZM_API int ozmvsprintf(char* buffer, size_t count, const char* format, va_list arguments);

/// What "%s" takes in a wide format. "%S" is narrow text either way.
enum class OZMPlainText { Wide, Narrow };

/// Writes the first count units of the text, never a terminator, and answers its whole length.
/// The arguments are read through a copy, so the call can be repeated with a larger buffer.
OZM_API size_t ozmFormatWide(char16_t* buffer, size_t count, OZMPlainText plainText, const char16_t* format,
                             va_list arguments);

namespace kelvor {

/// The months as dates print them, January first.
inline constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// The whole text, however long.
inline std::u16string vformatWide(const char16_t* format, va_list arguments,
                                  OZMPlainText plainText = OZMPlainText::Wide) {
    constexpr size_t kUsualLength = 128;
    std::u16string text(kUsualLength, u'\0');
    text.resize(ozmFormatWide(text.data(), text.size(), plainText, format, arguments));
    if (text.size() > kUsualLength) ozmFormatWide(text.data(), text.size(), plainText, format, arguments);
    return text;
}

inline std::u16string formatWide(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const ScopeGuard end([&] { va_end(arguments); });
    return vformatWide(format, arguments);
}

}  // namespace kelvor
