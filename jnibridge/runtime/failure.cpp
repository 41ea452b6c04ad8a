/*
 * Formats messages through a fixed buffer on the stack; when vsnprintf reports an error, the
 * answer is an empty text.
 */
#include "runtime/failure.h"

#include <cstdarg>
#include <cstdio>

namespace kelvor::jni {

std::string formatted(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return length < 0 ? "" : text;
}

}  // namespace kelvor::jni
