// A provider's requests to the server, each a call of the Java CMPIManagementBroker.
#include "broker/tables.h"
#include "cmpi/cmpimacs.h"
#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"
#include "objects/values.h"
#include "runtime/java_log.h"
#include "runtime/property_lists.h"

namespace kelvor::jni {

namespace {

constexpr unsigned kCapabilities = 0x41BF;
constexpr int kBrokerVersion = 20;

using Broker = const CMPIBroker*;
using Context = const CMPIContext*;
using Path = const CMPIObjectPath*;

jobject serverOf(Broker broker) {
    if (!getJNIEnv()) throw Failure();
    checkCMPIHandle(broker, broker ? broker->hdl : nullptr, broker ? broker->eft : nullptr);
    return static_cast<jobject>(broker->hdl);
}

struct InvocationFlags {
    bool localOnly;
    bool deepInheritance;
    bool includeClassOrigin;
};

InvocationFlags getInvocationFlags(Context context) {
    if (!context || !context->hdl || !context->ft)
        return {.localOnly = true, .deepInheritance = false, .includeClassOrigin = true};

    CMPIStatus status{};
    const CMPIFlags flags = CMGetContextEntry(context, CMPIInvocationFlags, &status).value.uint32;
    if (status.rc == CMPI_RC_OK)
        return {(flags & CMPI_FLAG_LocalOnly) != 0, (flags & CMPI_FLAG_DeepInheritance) != 0,
                (flags & CMPI_FLAG_IncludeClassOrigin) != 0};

    const Owned<CMPIString, freeRecord> message(status.msg);
    if (message) logCharMessage(kLogWarning, displayText(handleOf(message.get())));
    logCharMessage(kLogNotice, "Unable to get invocation flags.");
    return {.localOnly = false, .deepInheritance = true, .includeClassOrigin = true};
}

// ---- Threads

CMPIContext* prepareAttachThread(Broker, Context context) {
    return context && context->ft ? CMClone(context, nullptr) : nullptr;
}

void attachThread(Broker, Context) {
    attachCurrentThread();
}

void detachThread(Broker, Context) {
    detachCurrentThread();
}

// ---- Instances

void deliverIndication(Broker broker, Context, const char*, const CMPIInstance* indication) {
    call<"CMPIManagementBroker.DeliverEvent">(serverOf(broker), indication);
}

CMPIEnumeration* enumerateInstanceNames(Broker broker, Context, Path path) {
    return newCMPIEnumeration(call<"CMPIManagementBroker.enumerateInstanceNames">(serverOf(broker), path));
}

CMPIEnumeration* enumerateInstances(Broker broker, Context context, Path path, const char** properties) {
    jobject server = serverOf(broker);
    const InvocationFlags flags = getInvocationFlags(context);
    return newCMPIEnumeration(call<"CMPIManagementBroker.enumerateInstances">(
        server, path, flags.localOnly, flags.deepInheritance, flags.includeClassOrigin,
        convertPropertiesToArrayList(properties)));
}

CMPIInstance* getInstance(Broker broker, Context context, Path path, const char** properties) {
    jobject server = serverOf(broker);
    const InvocationFlags flags = getInvocationFlags(context);
    return newCMPIInstance(call<"CMPIManagementBroker.getInstance">(
        server, path, flags.deepInheritance, flags.includeClassOrigin,
        convertPropertiesToArrayList(properties)));
}

CMPIObjectPath* createInstance(Broker broker, Context, Path, const CMPIInstance* instance) {
    return newCMPIObjectPath(call<"CMPIManagementBroker.createInstance">(serverOf(broker), instance));
}

void modifyInstance(Broker broker, Context, Path, const CMPIInstance* instance, const char** properties) {
    jobject server = serverOf(broker);
    call<"CMPIManagementBroker.modifyInstance">(server, instance, convertPropertiesToArrayList(properties));
}

void deleteInstance(Broker broker, Context, Path path) {
    call<"CMPIManagementBroker.deleteInstance">(serverOf(broker), path);
}

CMPIEnumeration* execQuery(Broker broker, Context, Path path, const char* query, const char* language) {
    return newCMPIEnumeration(
        call<"CMPIManagementBroker.execQuery">(serverOf(broker), path, query, language));
}

// ---- Associations

constexpr bool kIncludeQualifiers = false;

CMPIEnumeration* associators(Broker broker, Context context, Path path, const char* assocClass,
                             const char* resultClass, const char* role, const char* resultRole,
                             const char** properties) {
    jobject server = serverOf(broker);
    return newCMPIEnumeration(call<"CMPIManagementBroker.associators">(
        server, path, assocClass, resultClass, role, resultRole, kIncludeQualifiers,
        getInvocationFlags(context).includeClassOrigin, convertPropertiesToArrayList(properties)));
}

CMPIEnumeration* associatorNames(Broker broker, Context, Path path, const char* assocClass,
                                 const char* resultClass, const char* role, const char* resultRole) {
    return newCMPIEnumeration(call<"CMPIManagementBroker.associatorNames">(serverOf(broker), path, assocClass,
                                                                           resultClass, role, resultRole));
}

CMPIEnumeration* references(Broker broker, Context context, Path path, const char* resultClass,
                            const char* role, const char** properties) {
    jobject server = serverOf(broker);
    return newCMPIEnumeration(call<"CMPIManagementBroker.references">(
        server, path, resultClass, role, kIncludeQualifiers, getInvocationFlags(context).includeClassOrigin,
        convertPropertiesToArrayList(properties)));
}

CMPIEnumeration* referenceNames(Broker broker, Context, Path path, const char* resultClass,
                                const char* role) {
    return newCMPIEnumeration(
        call<"CMPIManagementBroker.referenceNames">(serverOf(broker), path, resultClass, role));
}

// ---- Methods and properties

CMPIData invokeMethod(Broker broker, Context, Path path, const char* method, const CMPIArgs* in,
                      CMPIArgs* out) {
    if (!method) throw Failure("Method name is NULL.");
    return requiredData(call<"CMPIManagementBroker.invokeMethod">(serverOf(broker), path, method, in, out));
}

void setProperty(Broker broker, Context context, Path path, const char* name, const CMPIValue* value,
                 CMPIType type) {
    serverOf(broker);
    Lent<CMPIInstance> instance(newJavaCMPIObject(ObjectKind::Instance), &kInstanceTable);
    call<"CMPIObject.setObject">(instance.object(), path);
    call<"CMPIObject.addProperty">(instance.object(), createValueFromCMPIValue(name, value, type));
    const char* properties[] = {name, nullptr};
    modifyInstance(broker, context, path, instance.get(), properties);
}

CMPIData getProperty(Broker broker, Context context, Path path, const char* name) {
    const char* properties[] = {name, nullptr};
    const Owned<CMPIInstance, freeRecord> instance(getInstance(broker, context, path, properties));
    return requiredData(call<"CMPIObject.getProperty">(instance.get(), name));
}

}  // namespace

constinit const CMPIBrokerFT kUpCallTable{
    .brokerCapabilities = kCapabilities,
    .brokerVersion = kBrokerVersion,
    .brokerName = "Corvane, Tarnwick Inc.",
    .prepareAttachThread = prepareAttachThread,
    .attachThread = slot<attachThread>,
    .detachThread = slot<detachThread>,
    .deliverIndication = slot<deliverIndication>,
    .enumerateInstanceNames = slot<enumerateInstanceNames>,
    .getInstance = slot<getInstance>,
    .createInstance = slot<createInstance>,
    .modifyInstance = slot<modifyInstance>,
    .deleteInstance = slot<deleteInstance>,
    .execQuery = slot<execQuery>,
    .enumerateInstances = slot<enumerateInstances>,
    .associators = slot<associators>,
    .associatorNames = slot<associatorNames>,
    .references = slot<references>,
    .referenceNames = slot<referenceNames>,
    .invokeMethod = slot<invokeMethod>,
    .setProperty = slot<setProperty>,
    .getProperty = slot<getProperty>,
};

}  // namespace kelvor::jni
