#include "objects/values.h"

#include <cstring>
#include <string>

#include "objects/objects.h"
#include "objects/type_codes.h"
#include "runtime/java_call.h"
#include "runtime/java_log.h"

namespace kelvor::jni {

namespace {

// ---- To Java

/// The pointer may lead to a variable that is smaller, and less aligned, than the union.
template <typename T>
T read(const CMPIValue* value) {
    T member;
    std::memcpy(&member, static_cast<const void*>(value), sizeof member);
    return member;
}

LocalRef createArrayValueFromCMPIValue(const char* name, const CMPIValue* value, CMPIType type) {
    const CMPIArray* array = value ? read<CMPIArray*>(value) : nullptr;
    return call<"CMPIValue.createArrayValue">(name, array ? handleOf(array) : nullptr,
                                              cmpiTypeToValueTypeCode(type));
}

LocalRef createStringValue(const char* name, const CMPIValue* value) {
    const CMPIString* string = value ? read<CMPIString*>(value) : nullptr;
    if (value && !string) throw Failure("createValueFromCMPIValue: Could not get jstring from CMPIString");
    return call<"CMPIValue.createStringValue">(name, static_cast<jobject>(string ? string->hdl : nullptr));
}

LocalRef createDateTimeValue(const char* name, const CMPIValue* value) {
    const CMPIDateTime* dateTime = value ? read<CMPIDateTime*>(value) : nullptr;
    if (!dateTime) {
        logCharMessage(kLogWarning, "dateTime is NULL.");
        return nullptr;
    }
    return call<"CMPIValue.createDateTime">(name, call<"CMPIDateTime.getStringFormat">(dateTime));
}

template <Literal Factory, typename T>
LocalRef createScalar(const char* name, const CMPIValue* value) {
    return value ? call<Factory>(name, read<T>(value)) : nullptr;
}

LocalRef createUInt64(const char* name, const CMPIValue* value) {
    return value ? call<"CMPIValue.createUInt64">(name, std::to_string(read<CMPIUint64>(value)).c_str())
                 : nullptr;
}

// ---- From Java

CMPIType getCMPITypeFromCMPIValue(const LocalRef& value) {
    if (!value)
        throw Failure(formatted("invalid param, env: %p, cmpiValue: %p.", static_cast<void*>(getJNIEnv()),
                                static_cast<void*>(value.get())));
    const CMPIType type = valueTypeCodeToCMPIType(call<"CMPIValue.getType">(value));
    return type != CMPI_null && call<"CMPIValue.isArray", OnException::Ignore>(value) ? type | CMPI_ARRAY
                                                                                      : type;
}

void getValueFromCMPIValue(const LocalRef& value, CMPIType type, CMPIValue& into) {
    if (isArrayType(type)) {
        into.array = newCMPIArrayFromJava(call<"CMPIArray.convertCMPIValue2Array">(value));
        return;
    }
    switch (type) {
        case CMPI_null: break;
        case CMPI_boolean: into.boolean = call<"CMPIValue.getBoolValue">(value); break;
        case CMPI_char16: into.char16 = call<"CMPIValue.getCharValue">(value); break;
        case CMPI_real32: into.real32 = call<"CMPIValue.getFloatValue">(value); break;
        case CMPI_real64: into.real64 = call<"CMPIValue.getDoubleValue">(value); break;
        case CMPI_uint8: into.uint8 = call<"CMPIValue.getUInt8Value">(value); break;
        case CMPI_uint16: into.uint16 = call<"CMPIValue.getUInt16Value">(value); break;
        case CMPI_uint32: into.uint32 = call<"CMPIValue.getUInt32Value">(value); break;
        case CMPI_uint64: into.uint64 = call<"CMPIValue.getUInt64Value">(value); break;
        case CMPI_sint8: into.sint8 = call<"CMPIValue.getSInt8Value">(value); break;
        case CMPI_sint16: into.sint16 = call<"CMPIValue.getSInt16Value">(value); break;
        case CMPI_sint32: into.sint32 = call<"CMPIValue.getSInt32Value">(value); break;
        case CMPI_sint64: into.sint64 = call<"CMPIValue.getSInt64Value">(value); break;
        case CMPI_instance: into.inst = newCMPIInstance(call<"CMPIValue.getInstValue">(value)); break;
        case CMPI_ref: into.ref = newCMPIObjectPath(call<"CMPIValue.getRefValue">(value)); break;
        case CMPI_string: into.string = newCMPIStringFromJava(call<"CMPIValue.getStringValue">(value)); break;
        case CMPI_dateTime:
            into.dateTime = newDateTimeFromObject(call<"CMPIValue.getDateTimeValue">(value));
            break;
        default: throw Failure(formatted("Unsupported type of object: %d", type));
    }
}

constexpr CMPIData kNullData{CMPI_null, CMPI_nullValue, {.dataPtr = {}}};

CMPIData dataOfType(const LocalRef& value, CMPIType type) {
    CMPIData data = kNullData;
    getValueFromCMPIValue(value, type, data.value);
    data.type = type;
    if (type != CMPI_null) data.state = CMPI_goodValue;
    return data;
}

}  // namespace

LocalRef createValueFromCMPIValue(const char* name, const CMPIValue* value, CMPIType type) {
    if (isArrayType(type)) return createArrayValueFromCMPIValue(name, value, type);
    switch (type) {
        case CMPI_null:
        case CMPI_class: return nullptr;
        case CMPI_boolean:
            return value ? call<"CMPIValue.createBoolValue">(name, read<CMPIBoolean>(value) != 0) : nullptr;
        case CMPI_char16: return createScalar<"CMPIValue.createChar16", CMPIChar16>(name, value);
        case CMPI_real32: return createScalar<"CMPIValue.createFloat", CMPIReal32>(name, value);
        case CMPI_real64: return createScalar<"CMPIValue.createDouble", CMPIReal64>(name, value);
        case CMPI_uint8: return createScalar<"CMPIValue.createUInt8", CMPIUint8>(name, value);
        case CMPI_uint16: return createScalar<"CMPIValue.createUInt16", CMPIUint16>(name, value);
        case CMPI_uint32: return createScalar<"CMPIValue.createUInt32", CMPIUint32>(name, value);
        case CMPI_uint64: return createUInt64(name, value);
        case CMPI_sint8: return createScalar<"CMPIValue.createSInt8", CMPISint8>(name, value);
        case CMPI_sint16: return createScalar<"CMPIValue.createSInt16", CMPISint16>(name, value);
        case CMPI_sint32: return createScalar<"CMPIValue.createSInt32", CMPISint32>(name, value);
        case CMPI_sint64: return createScalar<"CMPIValue.createSInt64", CMPISint64>(name, value);
        case CMPI_instance:
            return createScalar<"CMPIValue.createInstValue", CMPIInstance*>(name ? name : "CMPI_INST", value);
        case CMPI_ref:
            return createScalar<"CMPIValue.createRefValue", CMPIObjectPath*>(name ? name : "CMPI_REF", value);
        case CMPI_string: return createStringValue(name, value);
        case CMPI_chars:
            return call<"CMPIValue.createStringValue">(name, reinterpret_cast<const char*>(value));
        case CMPI_dateTime: return createDateTimeValue(name, value);
        default: {
            const std::string text = formatted("%d is an unknown type.", type);
            logCharMessage(kLogWarning, text);
            throw Failure(text);
        }
    }
}

CMPIData getCMPIDataFromCMPIValue(const LocalRef& value) {
    if (value) return dataOfType(value, getCMPITypeFromCMPIValue(value));
    logCharMessage(kLogFirstTrace, "getCMPIDataFromCMPIValue: passed in cmpiValue is NULL.");
    return kNullData;
}

CMPIData requiredData(const LocalRef& value) {
    const CMPIType type = getCMPITypeFromCMPIValue(value);
    try {
        return dataOfType(value, type);
    } catch (Failure& failure) {
        failure.dataType = type;
        throw;
    }
}

void storeName(const LocalRef& value, CMPIString** place) {
    if (place && value) *place = newCMPIStringFromJava(call<"CMPIValue.getName">(value));
}

}  // namespace kelvor::jni
