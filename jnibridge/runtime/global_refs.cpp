/*
 * Makes, records and deletes global references so that two callers do not both delete the same
 * one. The registry decides who deletes: a reference is handed to deleteGlobalRef only after it
 * has left the list under the lock. Failures while deleting are logged and not passed on.
 */
#include "runtime/global_refs.h"

#include <utility>

#include "runtime/java_exceptions.h"
#include "runtime/java_log.h"
#include "runtime/pointer_list.h"
#include "runtime/shared.h"
#include "runtime/virtual_machine.h"

namespace kelvor::jni {

namespace {

Shared<PointerList> registry;

void deleteGlobalRef(void* reference) {
    JNIEnv* java = getJNIEnv();
    if (!java) return;
    java->DeleteGlobalRef(static_cast<jobject>(reference));
    if (const std::optional<Failure> failure = attempt(checkJavaException)) {
        logCharMessage(kLogFailure, "Failed to release a global ref");
        if (failure->message) logCharMessage(kLogWarning, *failure->message);
    }
}

}  // namespace

jobject makeGlobalRef(jobject object) {
    jobject reference = env().NewGlobalRef(object);
    checkJavaException();
    if (reference && !registry.with([&](PointerList& all) { return all.append(reference); })) {
        logCharMessage(kLogWarning,
                       "makeGlobalRef: Failed to add a global ref to list, item may never be deleted");
    }
    return reference;
}

bool freeGlobalRef(jobject reference) {
    if (!reference) return false;
    if (!registry.with([&](PointerList& all) { return all.remove(reference); })) {
        logCharMessage(kLogDiagnostic, "freeGlobalRef: Item not in global list.");
        return false;
    }
    deleteGlobalRef(reference);
    return true;
}

void freeAllGlobalRefs() {
    // The whole list is swapped out under the lock and walked after the lock is released, so no
    // call into Java runs while other threads wait for the registry.
    registry.with([](PointerList& all) { return std::exchange(all, {}); }).destroy(deleteGlobalRef);
}

}  // namespace kelvor::jni
