/*
 * Fills two arrays, one of class references and one of method IDs, at the same indices as the
 * tables kJavaClasses and kJavaMethods. Classes must be cached first, because each method is
 * looked up in its class by that index. The first lookup that fails throws a Failure, and the
 * entries after it in that table are not looked up.
 */
#include "runtime/java_cache.h"

#include <string>

#include "runtime/failure.h"
#include "runtime/virtual_machine.h"

namespace kelvor::jni {

namespace {

jclass classes[std::size(kJavaClasses)];
jmethodID methods[std::size(kJavaMethods)];

/// The signature with full class names. What is not in the table of classes is from java.lang.
std::string fullSignature(std::string_view signature) {
    std::string full;
    // For "(LString;I)V", with String not in the table, the 'L' is copied, "java/lang/String"
    // follows, and the ';' is copied on the next turn, giving "(Ljava/lang/String;I)V".
    while (!signature.empty()) {
        full += signature.front();
        signature.remove_prefix(1);
        if (full.back() != 'L') continue;

        const std::string_view shortName = signature.substr(0, signature.find(';'));
        const std::optional<size_t> index = findClass(shortName);
        full += index ? std::string(kJavaClasses[*index]) : "java/lang/" + std::string(shortName);
        signature.remove_prefix(shortName.size());
    }
    return full;
}

void cacheMethod(JavaMethod method) {
    const std::string name(method.name());
    const auto lookUp = method.isStatic() ? &JNIEnv::GetStaticMethodID : &JNIEnv::GetMethodID;
    methods[method.index()] = (env().*lookUp)(classes[method.classIndex()], name.c_str(),
                                              fullSignature(method.signature()).c_str());
    if (methods[method.index()]) return;

    // The Failure takes the place of the pending Java exception.
    env().ExceptionClear();
    throw Failure(formatted(method.isStatic() ? "Failed to get static method '%s' from class: %s"
                                              : "Failed to get method %s in class: %s",
                            name.c_str(), kJavaClasses[method.classIndex()].data()));
}

}  // namespace

void cacheClasses() {
    for (size_t index = 0; index < std::size(kJavaClasses); ++index) {
        const char* name = kJavaClasses[index].data();
        const LocalRef found(env().FindClass(name));
        // A failed FindClass leaves an exception pending, under which NewGlobalRef may not be
        // called. NewGlobalRef answers null for a null reference, so the test below catches both
        // failures.
        env().ExceptionClear();
        classes[index] = static_cast<jclass>(env().NewGlobalRef(found.get()));
        if (!classes[index]) throw Failure(formatted("Failed to get class %s", name));
    }
}

void cacheMethods() {
    for (size_t index = 0; index < kFirstStaticMethod; ++index) cacheMethod(JavaMethod(index));
}

void cacheStaticMethods() {
    for (size_t index = kFirstStaticMethod; index < std::size(kJavaMethods); ++index)
        cacheMethod(JavaMethod(index));
}

jclass cachedClass(size_t index) {
    return classes[index];
}

jmethodID cachedMethod(size_t index) {
    return methods[index];
}

}  // namespace kelvor::jni
