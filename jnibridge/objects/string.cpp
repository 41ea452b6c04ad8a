// CMPIString over a Java String.
#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"
#include "runtime/java_log.h"

namespace kelvor::jni {

namespace {

/// A Java string never changes, so a clone shares it.
CMPIString* cloneString(const CMPIString* string) {
    if (!string || !string->hdl) throw Failure("CMPIString.Clone: Passed in CMPIString is not valid.");
    if (!getJNIEnv()) throw Failure("Unable to get Java ENV for cloneString.");
    return newClone<CMPIString>(newLocalRef(static_cast<jobject>(string->hdl)), &kStringTable,
                                "Unable to calloc CMPIString");
}

/// A new copy each time, which lasts as long as the thread.
const char* getCharPtr(const CMPIString* string) {
    if (!string) throw Failure("getCharPtr: Passed in CMPIString is NULL");
    if (!string->hdl) return nullptr;
    const char* copy = copyToMemory(displayText(static_cast<jobject>(string->hdl)));
    if (!copy) throw Failure("getCharPtr: could not allocate memory");
    return copy;
}

}  // namespace

constinit const CMPIStringFT kStringTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseRecord<CMPIString>>,
    .clone = slot<cloneString>,
    .getCharPtr = slot<getCharPtr>,
};

CMPIString* newCMPIStringFromJava(LocalRef string) {
    return newRecord<CMPIString>(std::move(string), &kStringTable, "Unable to allocate CMPIString.");
}

CMPIString* newCMPIString(const char* text) {
    if (!getJNIEnv()) throw Failure();
    try {
        return newCMPIStringFromJava(newJavaString(text));
    } catch (const Failure& failure) {
        if (failure.fromJava)
            logCharMessage(kLogFailure, "newCMPIString: OUT OF MEMORY could not create java string");
        throw;
    }
}

CMPIString* newRequiredString(LocalRef string) {
    if (!string) throw Failure();
    return newCMPIStringFromJava(std::move(string));
}

}  // namespace kelvor::jni
