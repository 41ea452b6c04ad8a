// The one formatter. It reads the format and lays out texts itself, and lets the C library write
// the digits of each number.
#include <array>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "ozmlib/format.h"
#include "ozmlib/text.h"

using namespace kelvor;

namespace {

enum class Size { Default, Short, Long, Bits64 };

/// What stands between a percent sign and the end of its conversion.
struct Conversion {
    std::array<char, 8> flags{};
    bool leftAligned = false;
    int width = 0;
    int precision = -1;
    Size size = Size::Default;
    char32_t letter = 0;
};

template <typename Char>
class Formatter {
public:
    /// plainIsWide and capitalIsWide say what "%s" and "%S" take.
    Formatter(std::span<Char> buffer, bool plainIsWide, bool capitalIsWide, va_list arguments)
        : buffer_(buffer), plainIsWide_(plainIsWide), capitalIsWide_(capitalIsWide) {
        va_copy(arguments_, arguments);
    }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;
    ~Formatter() { va_end(arguments_); }

    /// Stores what fits and answers the length of the whole text.
    size_t write(const Char* format) {
        for (rest_ = viewOf(format); !rest_.empty();) {
            const Char unit = take();
            if (unit == '%') {
                convert(readConversion());
            } else {
                put(unit);
            }
        }
        return length_;
    }

private:
    static constexpr int kMaxNumberWidth = 400;
    static constexpr int kMaxNumberPrecision = 100;

    // ---- Reading the format

    Char peek() const { return rest_.empty() ? 0 : rest_.front(); }

    Char take() {
        const Char unit = peek();
        if (unit) rest_.remove_prefix(1);
        return unit;
    }

    bool skip(std::string_view expected) {
        if (rest_.size() < expected.size() || !std::equal(expected.begin(), expected.end(), rest_.begin()))
            return false;
        rest_.remove_prefix(expected.size());
        return true;
    }

    template <typename T>
    T nextArgument() {
        return va_arg(arguments_, T);
    }

    int readCount() {
        if (skip("*")) return nextArgument<int>();
        int count = 0;
        while (isAsciiDigit(peek())) count = std::min(count, INT_MAX / 10 - 1) * 10 + (take() - '0');
        return count;
    }

    Size readSize() {
        if (skip("I64") || skip("ll") || skip("z")) return Size::Bits64;
        if (skip("l")) return Size::Long;
        return skip("h") ? Size::Short : Size::Default;
    }

    Conversion readConversion() {
        Conversion conversion;
        for (size_t count = 0; std::u16string_view(u"-+ #0").find(peek()) != std::u16string_view::npos;) {
            const auto flag = static_cast<char>(take());
            conversion.leftAligned |= flag == '-';
            if (count + 1 < conversion.flags.size()) conversion.flags[count++] = flag;
        }
        const int width = std::max(readCount(), -INT_MAX);
        conversion.leftAligned |= width < 0;
        conversion.width = std::abs(width);
        if (skip(".")) conversion.precision = readCount();
        conversion.size = readSize();
        conversion.letter = static_cast<std::make_unsigned_t<Char>>(take());
        return conversion;
    }

    // ---- Writing

    void put(Char unit) {
        if (length_ < buffer_.size()) buffer_[length_] = unit;
        ++length_;
    }

    void convert(const Conversion& conversion) {
        switch (conversion.letter) {
            case 'd':
            case 'i': return putInteger<long long, int, short>(conversion);
            case 'u':
            case 'o':
            case 'x':
            case 'X': return putInteger<unsigned long long, unsigned, unsigned short>(conversion);
            case 'e':
            case 'E':
            case 'f':
            case 'g':
            case 'G': return putNumber(conversion, "", nextArgument<double>());
            case 'p': return putNumber(conversion, "", nextArgument<void*>());
            case 'c':
            case 'C':
                return takesWide(conversion) ? putCharacter<char16_t>(conversion)
                                             : putCharacter<char>(conversion);
            case 's':
            case 'S':
                return takesWide(conversion) ? putString<char16_t>(conversion) : putString<char>(conversion);
            case 0: return;
            default: return put(static_cast<Char>(conversion.letter));
        }
    }

    bool takesWide(const Conversion& conversion) const {
        if (conversion.size != Size::Default) return conversion.size != Size::Short;
        return conversion.letter == asciiLower(conversion.letter) ? plainIsWide_ : capitalIsWide_;
    }

    template <typename Bits64, typename Bits32, typename Bits16>
    void putInteger(const Conversion& conversion) {
        const Bits64 value =
            conversion.size == Size::Bits64 ? nextArgument<Bits64>() : nextArgument<Bits32>();
        putNumber(conversion, "ll", conversion.size == Size::Short ? static_cast<Bits16>(value) : value);
    }

    template <typename Number>
    void putNumber(const Conversion& conversion, const char* sizePrefix, Number value) {
        static const auto kCLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        char format[24];
        std::snprintf(format, sizeof format, "%%%s*.*%s%c", conversion.flags.data(), sizePrefix,
                      static_cast<char>(conversion.letter));
        const int width = std::min(conversion.width, kMaxNumberWidth);

        char digits[512];
        const locale_t previous = uselocale(kCLocale);
        std::snprintf(digits, sizeof digits, format, conversion.leftAligned ? -width : width,
                      std::min(conversion.precision, kMaxNumberPrecision), value);
        uselocale(previous);
        for (const char digit : std::string_view(digits)) put(digit);
    }

    template <typename From>
    void putCharacter(const Conversion& conversion) {
        const auto unit = static_cast<From>(nextArgument<int>());
        putText(conversion, std::basic_string_view<From>(&unit, 1));
    }

    template <typename From>
    void putString(const Conversion& conversion) {
        const From* text = nextArgument<const From*>();
        if (!text) return putText(conversion, std::string_view("(null)"));
        // With a precision the text need not be terminated.
        putText(conversion, conversion.precision < 0 ? viewOf(text) : prefixOf(text, conversion.precision));
    }

    template <typename From>
    void putText(const Conversion& conversion, std::basic_string_view<From> text) {
        const auto forEachUnit = [&](auto&& use) {
            if constexpr (std::is_same_v<From, Char>) {
                for (const Char unit : text) use(unit);
            } else {
                transcode<Char>(text, OnMalformed::Replace, use);
            }
        };
        int blanks = conversion.width;
        if (blanks > 0) forEachUnit([&](Char) { --blanks; });
        if (!conversion.leftAligned) putBlanks(blanks);
        forEachUnit([&](Char unit) { put(unit); });
        if (conversion.leftAligned) putBlanks(blanks);
    }

    void putBlanks(int count) {
        for (; count > 0; --count) put(' ');
    }

    std::span<Char> buffer_;
    size_t length_ = 0;
    std::basic_string_view<Char> rest_;
    bool plainIsWide_;
    bool capitalIsWide_;
    va_list arguments_;
};

template <typename Char>
int formatBounded(Char* buffer, size_t count, const Char* format, va_list arguments) {
    constexpr bool kWide = std::is_same_v<Char, char16_t>;
    const size_t length = Formatter<Char>({buffer, count}, kWide, !kWide, arguments).write(format);
    if (length < count) buffer[length] = 0;
    return length <= std::min<size_t>(count, INT_MAX) ? static_cast<int>(length) : -1;
}

}  // namespace

int ozmswprintf(char16_t* buffer, size_t count, const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = formatBounded(buffer, count, format, arguments);
    va_end(arguments);
    return length;
}

int ozmvswprintf(char16_t* buffer, size_t count, const char16_t* format, va_list arguments) {
    return formatBounded(buffer, count, format, arguments);
}

int ozmsprintf(char* buffer, size_t count, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = formatBounded(buffer, count, format, arguments);
    va_end(arguments);
    return length;
}

int ozmvsprintf(char* buffer, size_t count, const char* format, va_list arguments) {
    return formatBounded(buffer, count, format, arguments);
}

size_t ozmFormatWide(char16_t* buffer, size_t count, OZMPlainText plainText, const char16_t* format,
                     va_list arguments) {
    return Formatter<char16_t>({buffer, count}, plainText == OZMPlainText::Wide, false, arguments)
        .write(format);
}
