// An encapsulated object is a record of two words, a Java reference and a table. It has one of three
// owners: the current call (newRecord), the provider (newClone), or a native method that lends it.
#pragma once

#include <cstdlib>

#include "ozmlib/guards.h"
#include "runtime/global_refs.h"
#include "runtime/java_call.h"
#include "runtime/thread_memory.h"

namespace kelvor::jni {

/// A record that takes over the reference. Fails with the text when there is no memory.
template <Encapsulated T>
T* newRecord(LocalRef object, decltype(T::ft) table, const char* noMemory) {
    void* memory = allocateRecord();
    if (!memory) throw Failure(noMemory);
    return new (memory) T{object.release(), table};
}

/// A record on the C heap with a global reference, good on any attached thread until it is released.
template <Encapsulated T>
T* newClone(const LocalRef& object, decltype(T::ft) table, const char* noMemory,
            const char* noReference = "Unable to create a global reference.") {
    Owned<void, std::free> memory(std::malloc(sizeof(T)));
    if (!memory) throw Failure(noMemory);
    jobject reference = makeGlobalRef(object.get());
    if (!reference) throw Failure(noReference);
    return new (memory.release()) T{reference, table};
}

/// Frees a clone or a record of the current call. What is only lent stays as it is.
template <Encapsulated T>
void releaseRecord(T* object) {
    if (!object) return;
    if (freeGlobalRef(static_cast<jobject>(object->hdl))) {
        std::free(object);
    } else {
        freeRecord(object);
    }
}

/// A record on the stack, for a provider to use during one call.
template <Encapsulated T>
class Lent {
public:
    Lent(LocalRef object, decltype(T::ft) table)
        : object_(std::move(object)), record_{object_.get(), table} {}

    T* get() { return &record_; }
    jobject object() const { return object_.get(); }

private:
    LocalRef object_;
    T record_;
};

/// For the texts that say which parameter was bad: "env", the given name, or NULL when all is well.
template <Encapsulated T>
const char* badParameter(const T* object, const char* name) {
    if (!getJNIEnv()) return "env";
    return object && object->hdl ? nullptr : name;
}

inline LocalRef cloneJavaObject(jobject object) {
    return call<"Object.clone">(object);
}

}  // namespace kelvor::jni
