// The C interface to ozmlib/text.h.
#include <climits>

#include "ozmlib/system.h"
#include "ozmlib/text.h"

using namespace kelvor;

namespace {

constexpr int kTerminated = -1;

template <typename To, typename From>
int convert(const From* text, int length, To* buffer, int size) {
    if (!text || length < kTerminated || size < 0) return 0;
    const std::basic_string_view<From> source(text, length == kTerminated ? viewOf(text).size() + 1 : length);
    const size_t needed = convertedLength<To>(source).value_or(0);
    if (needed == 0 || needed > static_cast<size_t>(size > 0 ? size : INT_MAX)) return 0;
    if (size > 0) convertInto(source, buffer);
    return static_cast<int>(needed);
}

}  // namespace

int ozmWideCharToMultiByte(const char16_t* wide, int length, char* buffer, int size) {
    return convert(wide, length, buffer, size);
}

int ozmMultiByteToWideChar(const char* utf8, int length, char16_t* buffer, int size) {
    return convert(utf8, length == 0 && size == 0 ? kTerminated : length, buffer, size);
}

uint32_t ozmMultiByteChars(const char* text) {
    uint32_t count = 0;
    for (std::string_view rest = viewOf(text); !rest.empty(); takeCharacter(rest)) ++count;
    return count;
}

uint32_t ozmMultiByteBytes(const char* text) {
    return ozmMultiByteChars(text);
}

// UTF-8 sorts by its bytes as it does by its characters.
int ozmMultiByteCompare(const char* a, const char* b) {
    return viewOf(a).compare(viewOf(b));
}
int ozmMultiByteICompare(const char* a, const char* b) {
    return compareIgnoringCase(viewOf(a), viewOf(b));
}
