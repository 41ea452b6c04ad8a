// The virtual machine, the calling thread's way into it, and the owner of a local reference.
#pragma once

#include <jni.h>

#include <memory>

namespace kelvor::jni {

inline constexpr jint kJniVersion = JNI_VERSION_1_4;

/// NULL before the library is loaded and after it is unloaded.
JavaVM* virtualMachine();
void setVirtualMachine(JavaVM* machine);

/// NULL on a thread that is not attached.
JNIEnv* getJNIEnv();

/// The same, but fails where there is none.
JNIEnv& env();

/// Tells the machine that a provider may hold many objects at once.
void reserveLocalRefs();

struct DeleteLocalRef {
    void operator()(jobject object) const;
};

using LocalRef = std::unique_ptr<_jobject, DeleteLocalRef>;

/// One more reference to the object, or null for null.
LocalRef newLocalRef(jobject object);

}  // namespace kelvor::jni
