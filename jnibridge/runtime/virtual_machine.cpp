#include "runtime/virtual_machine.h"

#include <atomic>

#include "runtime/failure.h"

namespace kelvor::jni {

namespace {

/// The most that the machine grants. It needs no promise, but warns without one under -Xcheck:jni.
constexpr jint kLocalCapacity = 65536;

std::atomic<JavaVM*> knownMachine;

}  // namespace

JavaVM* virtualMachine() {
    return knownMachine;
}

void setVirtualMachine(JavaVM* machine) {
    knownMachine = machine;
}

JNIEnv* getJNIEnv() {
    JavaVM* machine = virtualMachine();
    void* found = nullptr;
    return machine && machine->GetEnv(&found, kJniVersion) == JNI_OK ? static_cast<JNIEnv*>(found) : nullptr;
}

JNIEnv& env() {
    JNIEnv* found = getJNIEnv();
    if (!found) throw Failure();
    return *found;
}

void reserveLocalRefs() {
    JNIEnv* java = getJNIEnv();
    if (java && java->EnsureLocalCapacity(kLocalCapacity) != JNI_OK) java->ExceptionClear();
}

void DeleteLocalRef::operator()(jobject object) const {
    if (JNIEnv* java = getJNIEnv()) java->DeleteLocalRef(object);
}

LocalRef newLocalRef(jobject object) {
    return LocalRef(env().NewLocalRef(object));
}

}  // namespace kelvor::jni
