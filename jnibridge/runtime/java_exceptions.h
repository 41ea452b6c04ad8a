// Java exceptions in both directions.
#pragma once

#include "runtime/failure.h"

namespace kelvor::jni {

/// Takes a pending exception, if there is one, and throws it as a Failure: with the code of a
/// WBEMException, else 1, and with its toString() as the message.
void checkJavaException();

// The last step of a native method: no Java may be called with the exception pending.

/// Throws a javax.wbem.WBEMException to Java.
void throwCMPIStatus(const Failure& failure);

/// Throws a java.lang.Exception to Java. It works before the cache is filled.
void throwJavaException(const Failure& failure);

}  // namespace kelvor::jni
