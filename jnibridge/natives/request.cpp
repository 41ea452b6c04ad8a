#include "natives/request.h"

#include "cmpibroker.h"

namespace kelvor::jni {

namespace {

CMPIProvider& providerOf(jlong handle, const char* badHandle) {
    CMPIProvider* provider = findProvider(handle);
    if (!provider) throw Failure(badHandle);
    return *provider;
}

/// An empty path would reach the provider as one whose namespace and class are no text.
LocalRef requiredPath(jobject path) {
    if (!path) throw Failure(CMPI_RC_ERR_INVALID_PARAMETER, "The object path is null");
    return newLocalRef(path);
}

}  // namespace

TextArgument::TextArgument(jstring string, const char* unreadable) : text_(exactText(string)) {
    if (string && !text_) throw Failure(unreadable);
}

TextArgument TextArgument::required(jstring string, const char* unreadable) {
    if (!string) throw Failure(unreadable);
    return {string, unreadable};
}

Request::Request(jlong handle, const char* badHandle, jobject path, CMPIFlags flags)
    : provider_(providerOf(handle, badHandle)),
      path_(requiredPath(path), &kObjectPathTable),
      context_(newCMPIContext(path_.object(), static_cast<jobject>(provider_.broker->hdl), flags),
               &kContextTable) {}

void Request::enableIndications() {
    const std::lock_guard lock(provider_.indicationsMutex);
    if (provider_.indicationsEnabled) return;
    check(switchIndications(provider_.mi<CMPIIndicationMI>(), &CMPIIndicationMIFT::enableIndications,
                            context_.get()));
    provider_.indicationsEnabled = true;
}

void Request::check(CMPIStatus status) {
    if (status.rc == CMPI_RC_OK) return;
    if (!status.msg || !status.msg->hdl || status.msg->ft != &kStringTable) throw Failure(status.rc);
    throw Failure(status.rc, displayText(handleOf(status.msg)));
}

}  // namespace kelvor::jni
