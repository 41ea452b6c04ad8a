/*
 * Runs one Java machine inside the test process and calls TestServer through JNI. startJava must
 * come before javaEnv and java, which use machine without a test. What the machine prints goes
 * through keepOutput into a buffer that takeJavaOutput empties, under a mutex because more than
 * one thread may print. setProbeScript and heapInUse need no machine: the one reaches into the
 * provider library, the other asks the allocator.
 */
#include "support/java/java_server.h"

#include <dlfcn.h>
#include <malloc.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "ozmlib/guards.h"
#include "ozmlib/text.h"

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kelvor::test {
namespace {

JavaVM* machine;
std::mutex outputMutex;
std::string output;

jint keepOutput(FILE* stream, const char* format, va_list arguments) {
    char text[4096];
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    const std::lock_guard lock(outputMutex);
    output += text;
    if (output.find("FATAL ERROR") != std::string::npos) std::fputs(text, stream);  // It is about to abort.
    return length;
}

// Goes through UTF-16 because NewStringUTF expects Java's modified UTF-8, which differs for zero
// characters and those beyond U+FFFF.
jstring toJava(JNIEnv& env, const std::string& text) {
    const std::u16string units = widen(text);
    return env.NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string fromJava(JNIEnv& env, jstring string) {
    std::u16string units(env.GetStringLength(string), u'\0');
    env.GetStringRegion(string, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return narrow(units);
}

}  // namespace

void startJava(JniChecks checks) {
    // A later call changes nothing, so the checks chosen by the first hold for the whole process.
    if (machine) return;
    std::vector<std::string> texts{"-Djava.class.path=" KELVOR_BINARY_DIR
                                   "/lib/jnicmpi.jar:" KELVOR_BINARY_DIR
                                   "/tests/support/java/test_server.jar",
                                   "-Djava.library.path=" KELVOR_BINARY_DIR "/lib",
                                   "-XX:+UseSerialGC",
                                   "-XX:TieredStopAtLevel=1",
                                   "-XX:-UsePerfData",
                                   "-Xms512m",
                                   "-Xrs"};
    if (checks == JniChecks::On) texts.emplace_back("-Xcheck:jni");

    std::vector<JavaVMOption> options{{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(keepOutput)}};
    // The options point into the strings, so texts must be complete by now: growing it later could
    // move them.
    for (std::string& text : texts) options.push_back({text.data(), nullptr});
    JavaVMInitArgs arguments{JNI_VERSION_10, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    void* env = nullptr;
    if (JNI_CreateJavaVM(&machine, &env, &arguments) != JNI_OK)
        throw std::runtime_error("Java does not start: " + takeJavaOutput());
}

JNIEnv& javaEnv() {
    void* env = nullptr;
    if (machine->GetEnv(&env, JNI_VERSION_10) != JNI_OK) {
        machine->AttachCurrentThread(&env, nullptr);
        // Being thread_local inside the branch, the guard exists only on threads attached here,
        // and detaches them as they end. The thread that started the machine never gets one.
        thread_local const ScopeGuard detach([] { machine->DetachCurrentThread(); });
    }
    return *static_cast<JNIEnv*>(env);
}

std::string java(const std::string& method, const std::vector<std::string>& arguments) {
    JNIEnv& env = javaEnv();
    const auto count = static_cast<jsize>(arguments.size());
    // A native thread does not return to Java after each call, which would free its local
    // references, so the frame does it. Two arguments need seven: their strings, the method's
    // name, two classes, the array and the result; the frame has room for ten.
    env.PushLocalFrame(count + 8);
    const ScopeGuard popFrame([&] { env.PopLocalFrame(nullptr); });

    jobjectArray texts = env.NewObjectArray(count, env.FindClass("java/lang/String"), nullptr);
    for (jsize index = 0; index < count; ++index)
        env.SetObjectArrayElement(texts, index, toJava(env, arguments[index]));
    jclass server = env.FindClass("TestServer");
    jmethodID dispatch = env.GetStaticMethodID(server, "dispatch",
                                               "(Ljava/lang/String;[Ljava/lang/String;)Ljava/lang/String;");
    jobject result = env.CallStaticObjectMethod(server, dispatch, toJava(env, method), texts);
    if (!env.ExceptionCheck()) return fromJava(env, static_cast<jstring>(result));
    env.ExceptionClear();
    throw std::runtime_error("cannot call TestServer." + method);
}

std::string takeJavaOutput() {
    const std::lock_guard lock(outputMutex);
    return std::exchange(output, {});
}

void setProbeScript(ProbeScript script) {
    // dlopen of a library that is already loaded gives the same copy, so the script reaches the
    // variable that the provider reads.
    static void* const library = dlopen(kProbeLibrary.c_str(), RTLD_NOW);
    *static_cast<ProbeScript*>(dlsym(library, "probeScript")) = std::move(script);
}

double heapInUse() {
#ifdef __SANITIZE_ADDRESS__
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    // Large blocks that are mapped on their own are counted in hblkhd and not in uordblks, so both
    // figures are needed.
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
#endif
}

}  // namespace kelvor::test
