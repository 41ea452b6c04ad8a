// Every test runs in a real virtual machine under -Xcheck:jni, and fails on any of its findings.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "support/java/java_server.h"

namespace kelvor::test {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

inline std::string text(const CMPIString* string) {
    const char* characters = string ? CMGetCharPtr(string) : nullptr;
    return characters ? characters : "NULL";
}

/// "code" or "code message".
inline std::string text(CMPIStatus status) {
    return std::to_string(status.rc) + (status.msg ? ' ' + text(status.msg) : "");
}

/// The status that a call with a status parameter stores: STATUS_OF(CMGetKey, path, "Id").
#define STATUS_OF(function, ...)                   \
    ([&] {                                         \
        CMPIStatus stored{CMPI_RC_ERROR, nullptr}; \
        function(__VA_ARGS__, &stored);            \
        return text(stored);                       \
    }())

class BridgeTest : public testing::Test {
protected:
    void SetUp() override {
        startJava(JniChecks::On);
        setProbeScript([this](const ProbeCall& call) {
            broker = call.broker;
            return CMPIStatus{};
        });
        probe = java("load", {kProbeLibrary, "Probe"});
        setProbeScript({});
        java("takeLog");
        java("takeCalls");
    }

    void TearDown() override {
        setProbeScript({});
        EXPECT_THAT(takeJavaOutput(), Not(testing::ContainsRegex("WARNING|Warning|FATAL")));
    }

    /// Runs body as the provider, in a call of doGetInstance about ns:Disk.Id="a".
    void asProvider(const std::function<void(const ProbeCall&)>& body) {
        setProbeScript([&](const ProbeCall& call) {
            body(call);
            return CMPIStatus{};
        });
        EXPECT_THAT(java("request", {probe, "doGetInstance"}), testing::EndsWith("}"));
        setProbeScript({});
    }

    /// How Java shows the object.
    std::string shown(const void* object) const { return text(CDToString(broker, object, nullptr)); }

    CMPIObjectPath* newPath(const char* className, const char* nameSpace = "ns") const {
        return CMNewObjectPath(broker, nameSpace, className, nullptr);
    }

    CMPIInstance* newInstance(const char* className) const {
        return CMNewInstance(broker, newPath(className), nullptr);
    }

    std::string probe;  ///< Its handle.
    const CMPIBroker* broker = nullptr;
};

/// Lets a test replace JNI functions on the calling thread.
class JniOverride {
public:
    JniOverride() {
        real = javaEnv().functions;
        functions = *real;
        javaEnv().functions = &functions;
    }
    JniOverride(const JniOverride&) = delete;
    JniOverride& operator=(const JniOverride&) = delete;
    ~JniOverride() { javaEnv().functions = real; }

    static inline const JNINativeInterface_* real;
    JNINativeInterface_ functions;
};

/// Counts the global references that the calling thread makes and has not deleted.
class GlobalRefCount : JniOverride {
public:
    GlobalRefCount() {
        live = 0;
        functions.NewGlobalRef = [](JNIEnv* env, jobject object) {
            return ++live, real->NewGlobalRef(env, object);
        };
        functions.DeleteGlobalRef = [](JNIEnv* env, jobject object) {
            --live, real->DeleteGlobalRef(env, object);
        };
    }

    static inline int live;
};

}  // namespace kelvor::test
