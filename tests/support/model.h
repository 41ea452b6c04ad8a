// Short ways to build the model's objects and to read them as UTF-8.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "cimapi.h"
#include "support/files.h"

namespace kelvor::test {

/// Under the sanitizers every free is carried out at once, so that early and double frees show.
inline const uint32_t* const kFreesAtOnce = setFindLeak(!gc::kCollects);

/// NULL for NULL.
inline CIMString* string(const char* text) {
    return text ? newString(text) : nullptr;
}

inline CIMValue* textValue(const char* text) {
    return newCIMValue(kTypeString, string(text));
}

template <typename Number>
CIMValue* number(CIMType type, Number data) {
    return newCIMValue(type, &data);
}

inline CIMValue* uint32(uint32_t data) {
    return number(kTypeUint32, data);
}

inline CIMQualifier* qualifier(const char* name, CIMValue* value) {
    return newQualifier(string(name), kFlavorToSubclass, value, kTypeBoolean, 0);
}

inline CIMQualifier* flag(const char* name, bool on) {
    return qualifier(name, number<uint32_t>(kTypeBoolean, on));
}

inline CIMProperty* property(const char* name, CIMValue* value, CIMList* qualifiers = nullptr) {
    return newProperty(string(name), nullptr, value, kTypeString, qualifiers, 0);
}

inline CIMProperty* key(const char* name, CIMValue* value) {
    return newPropertyKey(string(name), nullptr, value);
}

template <typename T>
CIMList* listOf(std::initializer_list<T*> items) {
    CIMList* list = newList(Record<T>::kListType);
    for (T* item : items) appendToList(list, item);
    return list;
}

inline CIMObjectPath* path(const char* host, const char* nameSpace, const char* className,
                           CIMList* keys = nullptr) {
    return newObjectPath(string(className), string(nameSpace), string(host), nullptr, keys);
}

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

/// Sends the message log to a folder of its own while it lives.
class CapturedLog {
public:
    explicit CapturedLog(int32_t level, uint32_t maxFiles = 5) {
        EXPECT_EQ(cimSetOutputFile(baseName().c_str(), 0, maxFiles), 0);
        cimSetErrorLevel(level);
    }
    ~CapturedLog() { cimSetErrorLevel(kLogOff); }

    std::string baseName() const { return folder_ / "log"; }
    std::string fileName(int index) const { return baseName() + '.' + std::to_string(index); }

    /// The text of one file, behind its byte-order mark.
    std::string text(int index) const {
        const std::string bytes = readFile(fileName(index));
        EXPECT_TRUE(bytes.starts_with("\xFF\xFE")) << fileName(index);
        std::u16string units(bytes.size() / 2, 0);
        bytes.copy(reinterpret_cast<char*>(units.data()), units.size() * 2);
        return units.empty() ? "" : narrow(units.substr(1));
    }

    /// What follows the thread on each line of a file.
    std::vector<std::string> messages(int index = 0) const {
        std::vector<std::string> found;
        const std::string lines = text(index);
        for (size_t start = 0, end; (end = lines.find("\r\n", start)) != lines.npos; start = end + 2) {
            const std::string line = lines.substr(start, end - start);
            const size_t thread = line.find("] ");
            found.push_back(thread == line.npos ? line : line.substr(thread + 2));
        }
        return found;
    }

private:
    TempDir folder_;
};

}  // namespace kelvor::test
