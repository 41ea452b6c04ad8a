// The classes and methods of java_members.h, looked up once. Code names them by text, which the
// compiler turns into an index: a name that is not in the tables does not compile.
#pragma once

#include <jni.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "runtime/java_members.h"

namespace kelvor::jni {

/// A text as a template argument.
template <size_t Size>
struct Literal {
    constexpr Literal(const char (&characters)[Size]) { std::copy_n(characters, Size, text); }
    constexpr operator std::string_view() const { return {text, Size - 1}; }

    char text[Size];
};

constexpr std::optional<size_t> findClass(std::string_view shortName) {
    for (size_t index = 0; index < std::size(kJavaClasses); ++index) {
        const std::string_view name = kJavaClasses[index];
        if (name.substr(name.rfind('/') + 1) == shortName) return index;
    }
    return std::nullopt;
}

/// An entry of kJavaMethods.
class JavaMethod {
public:
    constexpr explicit JavaMethod(size_t index) : index_(index) {}

    /// By "Class.method", followed by enough of the signature to tell overloads apart.
    static constexpr std::optional<JavaMethod> find(std::string_view name) {
        const bool hasSignature = std::count(name.begin(), name.end(), '(') != 0;
        std::optional<JavaMethod> found;
        for (size_t index = 0; index < std::size(kJavaMethods); ++index) {
            const std::string_view entry = kJavaMethods[index];
            if (!entry.starts_with(name) || (!hasSignature && entry[name.size()] != '(')) continue;
            if (found && found->entry() != entry) return std::nullopt;
            found = JavaMethod(index);
        }
        return found;
    }

    constexpr size_t index() const { return index_; }
    constexpr size_t classIndex() const { return findClass(entry().substr(0, nameAt() - 1)).value(); }
    constexpr std::string_view name() const { return entry().substr(nameAt(), entry().find('(') - nameAt()); }
    constexpr std::string_view signature() const { return entry().substr(entry().find('(')); }

    constexpr bool isStatic() const { return index_ >= kFirstStaticMethod; }
    constexpr bool isConstructor() const { return name() == "<init>"; }
    constexpr bool hasTarget() const { return !isStatic() && !isConstructor(); }

    /// The JNI letter of the result's type; 'L' for a constructor.
    constexpr char resultType() const { return isConstructor() ? 'L' : entry()[entry().find(')') + 1]; }

    /// The JNI letter of an argument's type, where the target counts as the first; ')' after the last.
    constexpr char argumentType(size_t position) const {
        if (hasTarget() && position-- == 0) return 'L';
        std::string_view rest = signature().substr(1);
        for (; position > 0; --position) rest.remove_prefix(rest.front() == 'L' ? rest.find(';') + 1 : 1);
        return rest.front();
    }

private:
    constexpr std::string_view entry() const { return kJavaMethods[index_]; }
    constexpr size_t nameAt() const { return entry().find('.') + 1; }

    size_t index_;
};

// These fill the cache, in this order, and fail at the first entry that Java lacks.
void cacheClasses();
void cacheMethods();
void cacheStaticMethods();

// NULL while the entry is not filled.
jclass cachedClass(size_t index);
jmethodID cachedMethod(size_t index);

}  // namespace kelvor::jni
