// The exports that load the bridge and its providers.
#include <dlfcn.h>

#include "jnicmpi.h"
#include "natives/native.h"
#include "natives/provider.h"
#include "objects/objects.h"
#include "runtime/global_refs.h"
#include "runtime/java_cache.h"
#include "runtime/java_log.h"
#include "runtime/java_text.h"

using namespace kelvor::jni;

namespace {

jlong loadProvider(jstring libraryName, jstring providerName, jobject broker) {
    if (!hasThreadMemoryList()) throw Failure("Unable to create GC handle for thread!");
    const std::optional<std::string> file = exactText(libraryName);
    if (!file) throw Failure("Unable to convert library name to chars");
    const std::optional<std::string> name = exactText(providerName);
    if (!name) throw Failure("Unable to convert class name to chars");

    void* library = dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library) return createCMPIProvider(library, name->c_str(), broker);

    const char* reason = dlerror();
    logCharMessage(kLogFailure, formatted("Unable to load '%s', system error message: %s", file->c_str(),
                                          reason ? reason : "Unknown"));
    return 0;
}

void throwLoadFailure(const Failure& failure) {
    throwJavaException(failure.message
                           ? failure
                           : Failure("loadNativeLib: createCMPIProvider failed for an unknown reason"));
}

}  // namespace

jint JNI_OnLoad(JavaVM* vm, void*) {
    setVirtualMachine(vm);
    if (getJNIEnv() && !openThreadMemory())
        attempt([] {
            throwJavaException(Failure("JNI_OnLoad: Could not alloc TLS key object for memory list"));
        });
    return kJniVersion;
}

void JNI_OnUnload(JavaVM*, void*) {
    attempt(releaseSharedEmptyContext);
    attempt(freeAllGlobalRefs);
    setVirtualMachine(nullptr);
    closeThreadMemory();
}

void JNICMPI_NATIVE(initializeHelpers)(JNIEnv*, jclass) {
    serveJava<throwJavaException>([] {
        cacheClasses();
        cacheMethods();
        makeSharedEmptyContext();
        cacheStaticMethods();
    });
}

jlong JNICMPI_NATIVE(loadNativeLib)(JNIEnv*, jclass, jstring library, jstring name, jobject broker) {
    return serveJava<throwLoadFailure>([&] { return loadProvider(library, name, broker); });
}

jshort JNICMPI_NATIVE(getProviderCapabilities)(JNIEnv*, jclass, jlong handle) {
    return serveJava([&]() -> jshort {
        if (const CMPIProvider* provider = findProvider(handle)) return provider->kindFlags;
        throw Failure(formatted("getProviderCapabilities: provider handle is bad: %p",
                                reinterpret_cast<void*>(handle)));
    });
}
