// Objects of the model as the library itself renders them, in UTF-8.
#pragma once

#include <gmock/gmock.h>

#include <string>

#include "cimapi.h"

namespace kelvor::test {

/// Tells NULL, a string without text and "" apart.
inline std::string shown(const CIMString* text) {
    if (!hasText(text)) return text ? "<no text>" : "<NULL>";
    EXPECT_EQ(text->buffer[text->length], 0);
    return narrow(viewOf(text));
}

inline std::string shown(const char* text) {
    return text ? text : "<NULL>";
}

/// "0", "6" or "4 the message".
inline std::string shown(const ReturnCode* result) {
    const std::string code = std::to_string(result->code);
    return result->message ? code + ' ' + shown(result->message) : code;
}

/// The text that an ...AsString operation gives, or its failure.
template <typename T>
std::string rendered(ReturnCode* (*asString)(const T*, CIMString**), const std::type_identity_t<T>* object) {
    OwnedString text;
    const OwnedReturnCode result(asString(object, out(text)));
    EXPECT_EQ(text != nullptr, succeeded(result.get()));
    return text ? shown(text.get()) : shown(result.get());
}

inline std::string shown(const CIMValue* value) {
    return value ? rendered(getCIMValueAsString, value) : "<NULL>";
}

inline std::string shown(const CIMObjectPath* objectPath) {
    return rendered(getCIMObjectPathAsString, objectPath);
}

inline std::string shown(const CIMInstance* instance) {
    return rendered(getCIMInstanceAsString, instance);
}

inline std::string shownProperties(const CIMList* properties) {
    return rendered(getCIMPropertyListAsString, properties);
}

}  // namespace kelvor::test
