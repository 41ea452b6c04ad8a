// CMPIResult over the Java object that receives a provider's answer.
#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"
#include "objects/values.h"
#include "runtime/java_log.h"

namespace kelvor::jni {

namespace {

/// A result belongs to the native method that made it.
void releaseResult(CMPIResult*) {}

/// The native method closes the holder.
void returnDone(const CMPIResult*) {}

void returnData(const CMPIResult* result, const CMPIValue* value, CMPIType type) {
    jobject holder = handleOf(result);
    if (!isInstanceOf<"CMPIValue">(holder)) throw Failure();
    call<"CMPIValue.setValue">(holder, createValueFromCMPIValue("retVal", value, type));
}

void addObjectToResult(const CMPIResult* result, jobject object) {
    ScopeGuard complain([] { logCharMessage(kLogFailure, "Invalid Result object!"); });
    jobject holder = handleOf(result);
    complain.dismiss();

    if (isInstanceOf<"CMPIObject">(holder)) return call<"CMPIObject.setObject">(holder, object);
    if (!isInstanceOf<"CMPIProviderIterator">(holder)) throw Failure();
    if (!call<"CMPIProviderIterator.add">(holder, object)) throw Failure("Unable to add object to iterator.");
}

template <typename T>
void returnObject(const CMPIResult* result, const T* returned) {
    jobject object = nullptr;
    if (const std::optional<Failure> failure = attempt([&] { object = handleOf(returned); }))
        throw Failure(failure->message.value_or(""));
    addObjectToResult(result, object);
}

void closeCMPIResult(jobject holder) {
    if (!isInstanceOf<"CMPIProviderIterator">(holder))
        return logCharMessage(kLogDiagnostic, "closeCMPIResult: Not an iterator.");
    try {
        call<"CMPIProviderIterator.close">(holder);
    } catch (const Failure& failure) {
        logFailure(kLogFailure, "closeCMPIResult Caught exception from CMPIProviderIterator.close", failure);
    }
}

}  // namespace

constinit const CMPIResultFT kResultTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseResult>,
    .clone = unsupported,
    .returnData = slot<returnData>,
    .returnInstance = slot<returnObject<CMPIInstance>>,
    .returnObjectPath = slot<returnObject<CMPIObjectPath>>,
    .returnDone = slot<returnDone>,
    .returnError = unsupported,
};

CallResult::CallResult(jobject holder) : record_{holder, &kResultTable} {
    if (!holder) logCharMessage(kLogDiagnostic, "newCMPIResult: passed in handle is NULL");
}

// NOLINTNEXTLINE(bugprone-exception-escape): attempt lets no C++ exception pass.
CallResult::~CallResult() {
    if (record_.hdl) attempt([&] { closeCMPIResult(static_cast<jobject>(record_.hdl)); });
}

}  // namespace kelvor::jni
