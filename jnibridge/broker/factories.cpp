// The broker's constructors, its answers about types, and the providers' log.
#include <string>

#include "broker/tables.h"
#include "cmpibroker.h"
#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"
#include "ozmlib/text.h"
#include "runtime/java_log.h"

namespace kelvor::jni {

namespace {

using Broker = const CMPIBroker*;

// ---- The log

void writeLine(int level, const char* levelLabel, const char* idLabel, const char* id, const char* text,
               const CMPIString* string) {
    if (!text && !(string && string->hdl))
        return logCharMessage(level, "Both 'text' and 'string' are null, unable to log message");
    attempt([&] {
        logCharMessage(level, formatted("(CMPI %s: %d, %s: ", levelLabel, level, idLabel) +
                                  (id ? id : "<none>") +
                                  "): " + (text ? text : displayText(handleOf(string))));
    });
}

void logMessage(Broker, int severity, const char* id, const char* text, const CMPIString* string) {
    const bool known = severity >= CMPI_SEV_ERROR && severity <= CMPI_DEV_DEBUG;
    writeLine(known ? severity : CMPI_DEV_DEBUG, "Severity", "MsgID", id, text, string);
}

void trace(Broker, int level, const char* component, const char* text, const CMPIString* string) {
    const bool known = level >= CMPI_LEV_INFO && level <= CMPI_LEV_VERBOSE;
    writeLine(kLogFirstTrace + (known ? level : CMPI_LEV_VERBOSE) - CMPI_LEV_INFO, "Level", "Component",
              component, text, string);
}

// ---- Constructors

CMPIInstance* newInstance(Broker broker, const CMPIObjectPath* path) {
    handleOf(path);
    try {
        return newCMPIInstanceFromObjectPath(path);
    } catch (const Failure& failure) {
        logMessage(broker, CMPI_SEV_ERROR, "newInstance",
                   failure.message ? failure.message->c_str() : nullptr, nullptr);
        throw;
    }
}

CMPIObjectPath* newObjectPath(Broker, const char* nameSpace, const char* className) {
    return newCMPIObjectPath(nameSpace, className);
}

CMPIArgs* newEmptyArgs(Broker) {
    return newArgs();
}

CMPIString* newString(Broker, const char* text) {
    return newCMPIString(text);
}

CMPIArray* newArray(Broker, CMPICount size, CMPIType type) {
    return newCMPIArray(size, type);
}

CMPIDateTime* newDateTime(Broker) {
    return newCMPIDateTimeNow();
}

CMPIDateTime* newDateTimeFromBinary(Broker, CMPIUint64 microseconds, CMPIBoolean interval) {
    return newCMPIDateTimeFromBinary(microseconds, interval != 0);
}

CMPIDateTime* newDateTimeFromChars(Broker, const char* text) {
    return newCMPIDateTimeFromChars(text);
}

CMPISelectExp* newSelectExp(Broker, const char* query, const char* language, CMPIArray**) {
    if (!language) throw Failure(CMPI_RC_ERR_QUERY_LANGUAGE_NOT_SUPPORTED, "Lang parameter is NULL");
    const std::string_view name = language;
    if (name != "DMTF:CQL" && name != "CQL" && name != "WQL")
        throw Failure(CMPI_RC_ERR_QUERY_LANGUAGE_NOT_SUPPORTED,
                      formatted("Query language (%s) is not supported", language));
    return newCMPISelectExpFromQuery(query);
}

// ---- Types

constexpr std::pair<const void*, const char*> kTypeNames[] = {
    {&kInstanceTable, "CMPIInstance"},   {&kObjectPathTable, "CMPIObjectPath"},
    {&kArgsTable, "CMPIArgs"},           {&kStringTable, "CMPIString"},
    {&kArrayTable, "CMPIArray"},         {&kDateTimeTable, "CMPIDateTime"},
    {&kSelectExpTable, "CMPISelectExp"}, {&kEnumerationTable, "CMPIEnumeration"},
};

const char* typeNameOf(const void* object) {
    if (!object) throw Failure("getType: Object parameter is NULL.");
    for (const auto& [table, name] : kTypeNames) {
        if (table == AnyObject(object).ft) return name;
    }
    throw Failure("Unknown object Type");
}

CMPIString* getType(Broker, const void* object) {
    return newCMPIString(typeNameOf(object));
}

CMPIBoolean isOfType(Broker, const void* object, const char* typeName) {
    if (!typeName) throw Failure("isOfType: Type parameter is NULL.");
    return equalsIgnoringCase(typeNameOf(object), typeName);
}

/// Compares names only: the bridge knows no superclasses.
CMPIBoolean classPathIsA(Broker, const CMPIObjectPath* path, const char* className) {
    jobject object = handleOf(path);
    if (!className) return false;
    const LocalRef name = call<"CMPIObject.getName">(object);
    if (!name) throw Failure();
    return equalsIgnoringCase(displayText(name.get()), className);
}

CMPIString* toString(Broker, const void* object) {
    if (!object) throw Failure("Object parameter is NULL.");
    auto* handle = static_cast<jobject>(AnyObject(object).hdl);
    if (!handle) throw Failure("Objects 'hdl' member is NULL.");
    return newRecord<CMPIString>(call<"Object.toString">(handle), &kStringTable,
                                 "toMBStringCould not create CMPIString from a Java String.");
}

// ---- Message catalogues

CMPIString* getMessage(Broker, const char*, const char*, CMPIStatus* status, CMPICount, ...) {
    return unsupported<"getMessage is not supported", CMPIString*>(status);
}

CMPIString* getMessage2(Broker, const char*, CMPIMsgFileHandle, const char*, CMPIStatus* status, CMPICount,
                        ...) {
    return unsupported<"Not implemented.", CMPIString*>(status);
}

}  // namespace

constinit const CMPIBrokerEncFT kFactoryTable{
    .ftVersion = CMPIVersion200,
    .newInstance = slot<newInstance>,
    .newObjectPath = slot<newObjectPath>,
    .newArgs = slot<newEmptyArgs>,
    .newString = slot<newString>,
    .newArray = slot<newArray>,
    .newDateTime = slot<newDateTime>,
    .newDateTimeFromBinary = slot<newDateTimeFromBinary>,
    .newDateTimeFromChars = slot<newDateTimeFromChars>,
    .newSelectExp = slot<newSelectExp>,
    .classPathIsA = slot<classPathIsA>,
    .toString = slot<toString>,
    .isOfType = slot<isOfType>,
    .getType = slot<getType>,
    .getMessage = getMessage,
    .logMessage = slot<logMessage>,
    .trace = slot<trace>,
    .newCMPIError = unsupported<"getMessage is not supported">,
    .openMessageFile = unsupported<"Not implemented.">,
    .closeMessageFile = unsupported<"Not implemented.">,
    .getMessage2 = getMessage2,
};

}  // namespace kelvor::jni
