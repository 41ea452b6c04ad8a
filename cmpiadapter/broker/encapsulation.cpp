// The broker's constructors, its answers about classes and types, and a provider's lines in the log.
#include <array>
#include <string_view>

#include "broker/broker.h"
#include "cmpibroker.h"
#include "objects/conversion.h"
#include "objects/object.h"
#include "ozmrepository.h"

namespace kelvor::cmpi {
namespace {

// ---- Constructors

CMPIInstance* newInstance(const CMPIBroker* broker, const CMPIObjectPath* name, CMPIStatus* status) {
    const CIMObjectPath* path = contentOf(name);
    // The order of the checks decides the status: a path that lacks both class name and namespace
    // is answered with CMPI_RC_ERR_NOT_FOUND.
    if (!kelvorOf(broker) || !path) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    if (!path->className) return fail(status, CMPI_RC_ERR_NOT_FOUND);
    if (!getObjectPathNameSpace(path)) return fail(status, CMPI_RC_ERR_INVALID_NAMESPACE);

    // The instance gets a path of its own, so that clearing the host below leaves the provider's
    // path alone. The owner holds the copy until release() hands it to the instance.
    OwnedPath ownPath = copyOf(path);
    if (!ownPath) return fail(status, CMPI_RC_ERR_FAILED);
    setObjectPathHost(ownPath.get(), nullptr);
    return made(wrap<CMPIInstance>(gc::make<CIMInstance>(ownPath.release())), status);
}

CMPIObjectPath* newObjectPath(const CMPIBroker* broker, const char* nameSpace, const char* className,
                              CMPIStatus* status) {
    if (!kelvorOf(broker)) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    // Only the class name is refused for being NULL. The namespace goes to the conversion as it
    // is, and a NULL result from either conversion ends the call.
    if (!className) return fail(status, CMPI_RC_ERR_NOT_FOUND);
    CIMString* wideNameSpace = createCIMStringFromChar(nameSpace);
    CIMString* wideClassName = createCIMStringFromChar(className);
    if (!wideNameSpace || !wideClassName) return fail(status, CMPI_RC_ERR_FAILED);
    // The leading :: reaches the object model's function, which the one of the same name here
    // would hide. It takes the class name before the namespace, the reverse of this slot's order.
    CIMObjectPath* path = ::newObjectPath(wideClassName, wideNameSpace, nullptr, nullptr, nullptr);
    return made(wrap<CMPIObjectPath>(path), status);
}

CMPIArgs* newArgs(const CMPIBroker* broker, CMPIStatus* status) {
    if (!kelvorOf(broker)) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return made(wrap<CMPIArgs>(newCIMPropertyList()), status);
}

CMPIString* newString(const CMPIBroker* broker, const char* text, CMPIStatus* status) {
    if (!kelvorOf(broker)) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return made(wrap<CMPIString>(createCIMStringFromChar(text)), status);
}

CMPIArray* newArray(const CMPIBroker* broker, CMPICount size, CMPIType type, CMPIStatus* status) {
    if (!kelvorOf(broker)) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    if (!isStorable(type)) return fail(status, CMPI_RC_ERR_INVALID_DATA_TYPE);
    OwnedList<CIMValue> values(newCIMValueList());
    // The array has its full length from the start, with an empty value in each place: a size of 3
    // appends three, a size of 0 none. The owner drops the partial list when an append fails.
    for (CMPICount i = 0; i < size; ++i) {
        if (!succeeded(append(values.get(), own(newCIMValueEmpty()))))
            return fail(status, CMPI_RC_ERR_FAILED);
    }
    return made(wrap<CMPIArray>(values.release()), status);
}

/// When write(buffer) fails the date-time is still answered, as an interval of no length.
template <typename Write>
CMPIDateTime* writtenDateTime(CMPIStatus* status, Write write) {
    CMPIDateTime* dateTime = made(newZeroDateTime(), status);
    // Zeroing removes whatever a failed write left in the buffer. The caller then gets a date-time
    // together with CMPI_RC_ERR_FAILED, so a pointer that is not NULL does not prove success; the
    // status does.
    if (dateTime && !isSuccessfulLogFree(kLogError, write(contentOf(dateTime)))) {
        zeroCIMDateTime(contentOf(dateTime));
        fail(status, CMPI_RC_ERR_FAILED);
    }
    return dateTime;
}

CMPIDateTime* newDateTime(const CMPIBroker*, CMPIStatus* status) {
    // The function itself serves as the write step and fills the buffer of the new date-time.
    return writtenDateTime(status, newDateTimeToday);
}

CMPIDateTime* newDateTimeFromBinary(const CMPIBroker*, CMPIUint64 microseconds, CMPIBoolean interval,
                                    CMPIStatus* status) {
    return writtenDateTime(status, [&](char16_t* buffer) {
        return newDateTimeFrom1970EpochBinary(buffer, microseconds, interval != 0);
    });
}

CMPIDateTime* newDateTimeFromChars(const CMPIBroker* broker, const char* text, CMPIStatus* status) {
    // Converted before the broker is checked, so a NULL text gives CMPI_RC_ERR_FAILED even when
    // the broker is disconnected.
    const char16_t* wide = text ? createWideFromChar(text) : nullptr;
    if (!wide) return fail(status, CMPI_RC_ERR_FAILED);
    if (!kelvorOf(broker)) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return writtenDateTime(status, [&](char16_t* buffer) { return newDateTimeFromString(wide, buffer); });
}

CMPISelectExp* newSelectExp(const CMPIBroker*, const char* query, const char* language,
                            CMPIArray** projection, CMPIStatus* status) {
    // No projection is worked out. The caller finds NULL there whether the call succeeds or fails.
    if (projection) *projection = nullptr;
    const OwnedString wideQuery(createCIMStringFromChar(query));
    const OwnedString wideLanguage(createCIMStringFromChar(language));
    if (!wideQuery || !wideLanguage) return fail(status, CMPI_RC_ERR_FAILED);
    // The language comes before the query here, the reverse of this slot's parameters. Both
    // strings are released when the slot returns.
    CIMSelectExp* expression = newCIMSelectExp(wideLanguage.get(), wideQuery.get(), kDefaultSelectExpOptions);
    return made(wrap<CMPISelectExp>(expression), status);
}

// ---- Classes and types

CMPIBoolean classPathIsA(const CMPIBroker* broker, const CMPIObjectPath* classPath, const char* className,
                         CMPIStatus* status) {
    const KelvorHandle* kelvor = kelvorOf(broker);
    CIMObjectPath* path = contentOf(classPath);
    if (!kelvor || !path) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const char16_t* base = className ? createWideFromChar(className) : nullptr;
    if (!base) {
        CIM_LOG(kLogError, u"CMPI PPA: ClassPathIsAFailed to format 'type' parameter ");
        return fail(status, CMPI_RC_ERR_FAILED);
    }
    // A path without a class name derives from nothing, which is an answer and not an error. A
    // false may also stand for a failure, and only the status tells the two apart.
    if (!hasText(path->className)) return false;

    const OZMREPFT& repository = *kelvor->repository;
    uint32_t derives = 0;
    // The supposed base goes before the class in question. To learn whether CIM_ComputerSystem is
    // a CIM_System, the call passes "CIM_System" and then "CIM_ComputerSystem", and the answer
    // arrives in derives.
    const OZMERROR error =
        repository.ozmrepIsSubclassOf(repository.handle, path, base, path->className->buffer, &derives);
    if (error != OZMERROR_SUCCESS) {
        CIM_LOG(kLogError, u"CMPI PPA: KELVOR isSubclassOf failed. Returned: %ls", ozmErrorGetString(error));
        return fail(status, CMPI_RC_ERR_FAILED);
    }
    return derives == 1;
}

// Pairs a type's name with the address of its function table. That address identifies the type of
// an object, so no two types may share a table.
struct NamedType {
    const char* name;
    const void* table;
};

// Read in both directions, by isOfType from the name and by getType from the table. A type without
// a row here is refused by both with CMPI_RC_ERR_INVALID_PARAMETER.
constexpr std::array<NamedType, 7> kNamedTypes = {{
    {"CMPIInstance", &kInstanceTable},
    {"CMPIObjectPath", &kObjectPathTable},
    {"CMPIArgs", &kArgsTable},
    {"CMPIString", &kStringTable},
    {"CMPIArray", &kArrayTable},
    {"CMPIDateTime", &kDateTimeTable},
    {"CMPISelectExp", &kSelectExpTable},
}};

CMPIBoolean isOfType(const CMPIBroker* broker, const void* object, const char* typeName, CMPIStatus* status) {
    if (!kelvorOf(broker) || !object) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    if (!typeName) return fail(status, CMPI_RC_ERR_FAILED);
    for (const NamedType& type : kNamedTypes) {
        // The first equal name settles the answer. A CMPIArgs asked about as "CMPIString" gives a
        // plain false, while a name that is in no row, such as "cmpistring" with its other case,
        // runs on to the error below.
        if (viewOf(typeName) == type.name) return AnyObject(object).ft == type.table;
    }
    return fail(status, CMPI_RC_ERR_INVALID_PARAMETER);
}

CMPIString* getType(const CMPIBroker* broker, const void* object, CMPIStatus* status) {
    if (!kelvorOf(broker) || !object) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    for (const NamedType& type : kNamedTypes) {
        // Reads the table pointer out of the object, so the argument must point to a CMPI object
        // and not to other memory.
        if (AnyObject(object).ft == type.table) return newString(broker, type.name, status);
    }
    return fail(status, CMPI_RC_ERR_INVALID_PARAMETER);
}

// ---- Messages

/// There are no message files, so the default text is all that can be had.
CMPIString* getMessage(const CMPIBroker* broker, const char*, const char* defaultText, CMPIStatus* status,
                       CMPICount, ...) {
    // The table holds this function without entry<>, as a wrapper cannot pass on a variable
    // argument list, so the guard is taken here.
    const EntryGuard guard;
    CMPIString* text = newString(broker, defaultText, status);
    // The status reports that no message was looked up, although the default text is returned.
    // When newString fails, its own status stands. The further arguments are not read, so
    // placeholders in the text stay as they are.
    if (text) fail(status, CMPI_RC_ERR_NOT_SUPPORTED);
    return text;
}

CMPIString* getMessage2(const CMPIBroker* broker, const char* id, CMPIMsgFileHandle, const char* defaultText,
                        CMPIStatus* status, CMPICount, ...) {
    // The guard is taken in getMessage. The caller's arguments are dropped, and 0 says that none
    // follow.
    return getMessage(broker, id, defaultText, status, 0);
}

CMPIStatus writeLine(const CMPIBroker* broker, int32_t logLevel, int level, const char* label,
                     const char* source, const char* text, const CMPIString* string) {
    if (!kelvorOf(broker)) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    if (!source) source = "<none>";
    // The narrow text wins when both are given, and with neither the line has only its heading.
    // The formats differ with the argument: %s for narrow text, %ls for the wide buffer.
    if (text) {
        CIM_LOG(logLevel, u"(CMPI Level: %d, %s: %s): %s", level, label, source, text);
    } else if (string) {
        const CIMString* wide = contentOf(string);
        if (!wide) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
        CIM_LOG(logLevel, u"(CMPI Level: %d, %s: %s): %ls", level, label, source,
                hasText(wide) ? wide->buffer : u"");
    } else {
        CIM_LOG(logLevel, u"(CMPI Level: %d, %s: %s)", level, label, source);
    }
    return kOk;
}

CMPIStatus logMessage(const CMPIBroker* broker, int severity, const char* id, const char* text,
                      const CMPIString* string) {
    // The severity appears only within the line. Whatever its value, the log level is kLogWarning,
    // and trace likewise logs at kLogDebug.
    return writeLine(broker, kLogWarning, severity, "MsgID", id, text, string);
}

CMPIStatus trace(const CMPIBroker* broker, int level, const char* component, const char* text,
                 const CMPIString* string) {
    return writeLine(broker, kLogDebug, level, "Component", component, text, string);
}

}  // namespace

// Designated initializers must follow the order in which CMPIBrokerEncFT declares its fields, so a
// new slot goes in its declared place. Slots that this broker does not serve are filled with
// NotSupported{} explicitly.
const CMPIBrokerEncFT kEncapsulationTable = {
    .ftVersion = CMPIVersion100,
    .newInstance = entry<newInstance>,
    .newObjectPath = entry<newObjectPath>,
    .newArgs = entry<newArgs>,
    .newString = entry<newString>,
    .newArray = entry<newArray>,
    .newDateTime = entry<newDateTime>,
    .newDateTimeFromBinary = entry<newDateTimeFromBinary>,
    .newDateTimeFromChars = entry<newDateTimeFromChars>,
    .newSelectExp = entry<newSelectExp>,
    .classPathIsA = entry<classPathIsA>,
    .toString = NotSupported{},
    .isOfType = entry<isOfType>,
    .getType = entry<getType>,
    .getMessage = getMessage,
    .logMessage = entry<logMessage>,
    .trace = entry<trace>,
    .newCMPIError = NotSupported{},
    .openMessageFile = NotSupported{},
    .closeMessageFile = NotSupported{},
    .getMessage2 = getMessage2,
};

}  // namespace kelvor::cmpi
