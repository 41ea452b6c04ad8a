/*
 * Turns a pending Java exception into a Failure, and a Failure into a Java exception. Inward, the
 * exception is taken and cleared before its code and text are asked for. Outward, throwCMPIStatus
 * tries a WBEMException and falls back to throwJavaException, which needs no cached class or
 * method.
 */
#include "runtime/java_exceptions.h"

#include <cstdint>

#include "runtime/java_call.h"
#include "runtime/java_log.h"

namespace kelvor::jni {

namespace {

CMPIrc codeOf(jobject exception) {
    if (!isInstanceOf<"WBEMException">(exception)) return CMPI_RC_ERR_FAILED;
    // A getID that throws answers 0 here. Both 0 and 256 become CMPI_RC_ERR_FAILED, while 5 stays
    // 5.
    const jint id = call<"WBEMException.getID", OnException::Ignore>(exception);
    // An exception is never a success, whatever it calls itself.
    return id > 0 && id <= UINT8_MAX ? static_cast<CMPIrc>(id) : CMPI_RC_ERR_FAILED;
}

LocalRef messageOf(const Failure& failure) {
    return failure.message ? newDisplayString(*failure.message) : nullptr;
}

LocalRef newWBEMException(const Failure& failure) {
    return call<"WBEMException.<init>">(failure.code, messageOf(failure));
}

/// Made by its constructor because ThrowNew does not take UTF-8.
LocalRef newException(const Failure& failure) {
    JNIEnv& java = env();
    const LocalRef found(java.FindClass("java/lang/Exception"));
    checkJavaException();
    auto* type = static_cast<jclass>(found.get());
    jmethodID constructor = java.GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
    checkJavaException();
    LocalRef exception(java.NewObject(type, constructor, messageOf(failure).get()));
    checkJavaException();
    return exception;
}

void throwToJava(const LocalRef& exception) {
    if (env().Throw(static_cast<jthrowable>(exception.get())) != JNI_OK)
        logCharMessage(kLogFailure, "VM was unable to Throw exception!");
}

}  // namespace

void checkJavaException() {
    JNIEnv& java = env();
    const LocalRef exception(java.ExceptionOccurred());
    if (!exception) return;
    java.ExceptionDescribe();
    java.ExceptionClear();

    Failure failure(codeOf(exception.get()));
    failure.fromJava = true;
    // Ignore keeps a toString() that throws from leading back into this function.
    if (const LocalRef text = call<"Object.toString", OnException::Ignore>(exception))
        failure.message = displayText(text.get());
    throw Failure(std::move(failure));
}

void throwCMPIStatus(const Failure& failure) {
    // attempt answers a Failure when the WBEMException could not be made, as when the cache is
    // still empty; only then is the plain exception tried.
    if (!attempt([&] { throwToJava(newWBEMException(failure)); })) return;
    logCharMessage(kLogFailure, "Unable to create a WBEMException!");
    throwJavaException(failure);
}

void throwJavaException(const Failure& failure) {
    attempt([&] { throwToJava(newException(failure)); });
}

}  // namespace kelvor::jni
