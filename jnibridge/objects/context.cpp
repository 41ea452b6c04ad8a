// CMPIContext over a Java ArrayList of named values.
#include <mutex>

#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"
#include "objects/values.h"
#include "ozmlib/text.h"
#include "runtime/java_log.h"
#include "runtime/property_lists.h"

namespace kelvor::jni {

namespace {

CMPIContext* sharedContext;

/// Providers on several threads may add to the shared context, and an ArrayList has no lock.
std::unique_lock<std::recursive_mutex> lockIfShared(const CMPIContext* context) {
    static std::recursive_mutex mutex;
    return context == sharedContext ? std::unique_lock(mutex) : std::unique_lock<std::recursive_mutex>();
}

// ---- The table

void releaseContext(CMPIContext* context) {
    if (context != sharedContext) releaseRecord(context);
}

CMPIContext* cloneContext(const CMPIContext* context) {
    if (!context) return nullptr;
    const auto lock = lockIfShared(context);
    return newClone<CMPIContext>(cloneJavaObject(handleOf(context)), &kContextTable,
                                 "Failed to allocate context struct");
}

CMPICount getEntryCount(const CMPIContext* context) {
    const auto lock = lockIfShared(context);
    return call<"ArrayList.size">(context);
}

/// A later entry hides an earlier one of its name.
CMPIData getEntry(const CMPIContext* context, const char* name) {
    const auto lock = lockIfShared(context);
    for (CMPICount count = name && getJNIEnv() ? getEntryCount(context) : 0; count > 0; --count) {
        const LocalRef entry = call<"ArrayList.get">(context, count - 1);
        if (equalsIgnoringCase(displayText(call<"CMPIValue.getName">(entry).get()), name))
            return requiredData(entry);
    }
    throw Failure(CMPI_RC_ERR_NO_SUCH_PROPERTY,
                  formatted("Could not find a context property with name: %s.", name ? name : "(null)"));
}

CMPIData getEntryAt(const CMPIContext* context, CMPICount index, CMPIString** name) {
    const auto lock = lockIfShared(context);
    const LocalRef entry = call<"ArrayList.get", OnException::Ignore>(context, index);
    if (!entry)
        throw Failure(CMPI_RC_ERR_NO_SUCH_PROPERTY,
                      formatted("Context does not contain an entry # %d.", static_cast<int>(index)));
    storeName(entry, name);
    return requiredData(entry);
}

void addEntry(const CMPIContext* context, const char* name, const CMPIValue* value, CMPIType type) {
    const LocalRef entry = createValueFromCMPIValue(name, value, type);
    if (!entry) throw Failure("A context entry needs a value.");
    const auto lock = lockIfShared(context);
    call<"ArrayList.add(L">(context, entry);
}

// ---- The entries of a call

void addText(const LocalRef& entries, const char* name, const LocalRef& text) {
    call<"ArrayList.add(L">(entries, call<"CMPIValue.createStringValue">(name, text));
}

void addIdentity(const LocalRef& entries, const char* name, const char* kind, const LocalRef& identity) {
    if (identity) return addText(entries, name, identity);
    logCharMessage(kLogWarning, formatted("MB returned NULL for %s Name.", kind));
}

LocalRef requestedLocales(jobject broker) {
    try {
        return call<"CMPIManagementBroker.getRequestedLocales">(broker);
    } catch (const Failure& failure) {
        logFailure(kLogDiagnostic, "Unable to obtain requested locales.", failure);
        return newJavaString("Accept-Lang: *");
    }
}

CMPIContext* newEmptyCMPIContext() {
    return newClone<CMPIContext>(call<"ArrayList.<init>">(0), &kContextTable,
                                 "Failed to allocate context struct");
}

}  // namespace

constinit const CMPIContextFT kContextTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseContext>,
    .clone = slot<cloneContext>,
    .getEntry = slot<getEntry>,
    .getEntryAt = slot<getEntryAt>,
    .getEntryCount = slot<getEntryCount>,
    .addEntry = slot<addEntry>,
};

LocalRef newCMPIContext(jobject path, jobject broker, CMPIFlags flags) {
    if (!hasThreadMemoryList()) throw Failure("Unable to allocate TLS GC list!");
    LocalRef entries = call<"ArrayList.<init>">(kListCapacity);
    addText(entries, CMPIInitNameSpace, call<"CMPIObject.getNameSpace">(path));
    call<"ArrayList.add(L">(entries, call<"CMPIValue.createUInt32">(CMPIInvocationFlags, flags));
    addIdentity(entries, CMPIPrincipal, "User",
                call<"CMPIManagementBroker.getUser", OnException::Ignore>(broker));
    addIdentity(entries, CMPIRole, "Role", call<"CMPIManagementBroker.getRole", OnException::Ignore>(broker));
    addText(entries, CMPIAcceptLanguage, requestedLocales(broker));
    return entries;
}

CMPIContext* sharedEmptyContext() {
    return sharedContext;
}

void makeSharedEmptyContext() {
    if (const std::optional<Failure> failure = attempt([] { sharedContext = newEmptyCMPIContext(); })) {
        logFailure(kLogWarning, "newEmptyCMPIContext: Unable to create array handle.", *failure);
        throw Failure("JNI_OnLoad: Could not allocate Context!");
    }
}

void releaseSharedEmptyContext() {
    releaseRecord(std::exchange(sharedContext, nullptr));
}

}  // namespace kelvor::jni
