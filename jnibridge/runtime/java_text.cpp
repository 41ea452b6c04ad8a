/*
 * Moves texts between UTF-8 and Java's UTF-16 by way of whole strings of UTF-16 units.
 * newJavaString and exactText refuse what they cannot convert. The display pair goes through widen
 * and narrow instead, and lets such a text through in changed form.
 */
#include "runtime/java_text.h"

#include "ozmlib/text.h"
#include "runtime/java_exceptions.h"

namespace kelvor::jni {

namespace {

LocalRef newString(std::u16string_view units) {
    LocalRef string(
        env().NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size())));
    // NewString answers null with an exception pending when memory runs out.
    if (!string) checkJavaException();
    return string;
}

std::u16string unitsOf(jobject object) {
    if (!object) return {};
    JNIEnv& java = env();
    auto* string = static_cast<jstring>(object);
    // Counts UTF-16 units and not characters: U+1F600 alone gives 2.
    const jsize length = java.GetStringLength(string);
    std::u16string units(length, u'\0');
    java.GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(units.data()));
    return units;
}

}  // namespace

LocalRef newJavaString(const char* text) {
    if (!text) return nullptr;
    const std::optional<std::u16string> units = toUtf16(text);
    if (!units) throw Failure(formatted("Text is not UTF-8: %s", text));
    return newString(*units);
}

std::optional<std::string> exactText(jobject string) {
    const std::u16string units = unitsOf(string);
    return string && units.find(u'\0') == std::u16string::npos ? toUtf8(units) : std::nullopt;
}

LocalRef newDisplayString(std::string_view text) {
    return newString(widen(text));
}

std::string displayText(jobject string) {
    return narrow(unitsOf(string));
}

}  // namespace kelvor::jni
