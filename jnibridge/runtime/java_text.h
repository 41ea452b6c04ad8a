// Texts between C and Java. JNI's own "UTF" calls garble what lies outside the basic plane, so the
// bridge converts between UTF-8 and UTF-16 itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/virtual_machine.h"

namespace kelvor::jni {

/// Null for NULL. Fails when the text is not UTF-8.
LocalRef newJavaString(const char* text);

/// Nothing for null, and for a string that no C text can hold: one with a NUL or a lone surrogate.
std::optional<std::string> exactText(jobject string);

// For texts that must get through: what is malformed becomes U+FFFD.
LocalRef newDisplayString(std::string_view text);
std::string displayText(jobject string);

}  // namespace kelvor::jni
