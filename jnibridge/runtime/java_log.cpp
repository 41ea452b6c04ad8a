/*
 * Sends lines to Java's logMessage; Ignore drops an exception from that call and attempt catches a
 * Failure from making the string, so logging adds no failure of its own.
 */
#include "runtime/java_log.h"

#include "cmpibroker.h"
#include "runtime/java_call.h"

namespace kelvor::jni {

void logCharMessage(int level, std::string_view text) {
    const NoCancellation insideJava;
    if (!getJNIEnv()) return;
    attempt(
        [&] { call<"CMPIManagementBroker.logMessage", OnException::Ignore>(level, newDisplayString(text)); });
}

void logFailure(int level, std::string_view text, const Failure& failure) {
    logCharMessage(level, text);
    if (failure.message) logCharMessage(level, *failure.message);
}

}  // namespace kelvor::jni
