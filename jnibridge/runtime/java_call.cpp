/*
 * Makes the JNI call that an Invocation describes and turns its outcome into a value or a Failure.
 * invoke fetches the cached method, then takes callOnClass for static methods and constructors, or
 * else callOnTarget. A Java exception is looked for after the call, and onException decides
 * whether it is thrown on as a Failure or dropped.
 */
#include "runtime/java_call.h"

#include "runtime/java_exceptions.h"

namespace kelvor::jni {

namespace {

jvalue callOnTarget(JNIEnv& java, jmethodID method, char resultType, jobject target,
                    const jvalue* arguments) {
    switch (resultType) {
        case 'L': return {.l = java.CallObjectMethodA(target, method, arguments)};
        case 'Z': return {.z = java.CallBooleanMethodA(target, method, arguments)};
        case 'B': return {.b = java.CallByteMethodA(target, method, arguments)};
        case 'C': return {.c = java.CallCharMethodA(target, method, arguments)};
        case 'S': return {.s = java.CallShortMethodA(target, method, arguments)};
        case 'I': return {.i = java.CallIntMethodA(target, method, arguments)};
        case 'J': return {.j = java.CallLongMethodA(target, method, arguments)};
        case 'F': return {.f = java.CallFloatMethodA(target, method, arguments)};
        case 'D': return {.d = java.CallDoubleMethodA(target, method, arguments)};
        default: java.CallVoidMethodA(target, method, arguments); return {};
    }
}

/// Every static method of the table answers an object or nothing.
jvalue callOnClass(JNIEnv& java, jmethodID method, const detail::Invocation& invocation,
                   const jvalue* arguments) {
    jclass owner = cachedClass(invocation.owner);
    if (invocation.isConstructor) return {.l = java.NewObjectA(owner, method, arguments)};
    if (invocation.resultType == 'L') return {.l = java.CallStaticObjectMethodA(owner, method, arguments)};
    java.CallStaticVoidMethodA(owner, method, arguments);
    return {};
}

}  // namespace

// handleOf passes three nulls for a null object, so the object has to be tested first for the
// message to name it.
void checkCMPIHandle(const void* object, const void* handle, const void* table) {
    if (!object) throw Failure(CMPI_RC_ERR_INVALID_HANDLE, "Object is NULL.");
    if (!handle) throw Failure(CMPI_RC_ERR_INVALID_HANDLE, "Object handle is NULL.");
    if (!table) throw Failure(CMPI_RC_ERR_INVALID_HANDLE, "Object function table is NULL.");
}

jvalue detail::invoke(const Invocation& invocation, const jvalue* arguments) {
    constexpr jvalue kNothing{.j = 0};
    JNIEnv& java = env();
    jmethodID method = cachedMethod(invocation.method);
    const bool onClass = invocation.isStatic || invocation.isConstructor;

    // Either of these would bring the machine down.
    if (!method || (!onClass && !arguments[0].l)) {
        if (invocation.onException == OnException::Ignore) return kNothing;
        throw Failure(formatted("Cannot call %s: %s", kJavaMethods[invocation.method].data(),
                                method ? "the object is null" : "the bridge is not initialized"));
    }

    // With a target, arguments[0] is the object and the method's own arguments begin at arguments
    // + 1; a static method or constructor gets the array from its start.
    const jvalue result =
        onClass ? callOnClass(java, method, invocation, arguments)
                : callOnTarget(java, method, invocation.resultType, arguments[0].l, arguments + 1);
    // While an exception is pending the result means nothing, so it is given out only after this
    // check.
    if (!java.ExceptionCheck()) return result;
    if (invocation.onException == OnException::Fail) checkJavaException();
    // Reached only under Ignore, as checkJavaException throws when an exception is pending.
    java.ExceptionClear();
    return kNothing;
}

}  // namespace kelvor::jni
