// The registry of the global references that clones hold.
#pragma once

#include <jni.h>

namespace kelvor::jni {

/// A registered reference, or null when the machine has none to give.
jobject makeGlobalRef(jobject object);

/// Deletes a registered reference. False for any other, which is left alone.
bool freeGlobalRef(jobject reference);

void freeAllGlobalRefs();

}  // namespace kelvor::jni
