// CMPIArray and CMPIArgs, both over a Java CMPIArray.
#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"
#include "objects/type_codes.h"
#include "objects/values.h"

namespace kelvor::jni {

namespace {

// ---- What both have

template <typename T>
CMPICount getSize(const T* list) {
    return call<"CMPIArray.getSize">(list);
}

// ---- Arrays

CMPIArray* cloneArray(const CMPIArray* array) {
    return newClone<CMPIArray>(cloneJavaObject(handleOf(array)), &kArrayTable,
                               "Unable to allocate array object.",
                               "Unable to create global ref to cloned array.");
}

CMPIType getSimpleType(const CMPIArray* array) {
    return arrayTypeCodeToCMPIType(call<"CMPIArray.getSimpleType">(array));
}

CMPIData getElementAt(const CMPIArray* array, CMPICount index) {
    return getCMPIDataFromCMPIValue(call<"CMPIArray.get">(array, index));
}

void setElementAt(const CMPIArray* array, CMPICount index, const CMPIValue* value, CMPIType type) {
    jobject object = handleOf(array);
    call<"CMPIArray.add">(object, index, createValueFromCMPIValue("setElementAt", value, type));
}

// ---- Arguments

/// What Java's constructor is given for a list of arguments.
constexpr jint kArgumentsCapacity = 5;
constexpr jint kArgumentsCode = 0x1100;

CMPIArgs* cloneArgs(const CMPIArgs* args) {
    const LocalRef copy = call<"Object.clone", OnException::Ignore>(args);
    if (!copy) throw Failure("newArgs: Unable to clone array for CMPIArgs.");
    return newClone<CMPIArgs>(copy, &kArgsTable, "clone: Unable to allocate CMPIArgs.");
}

void addArg(const CMPIArgs* args, const char* name, const CMPIValue* value, CMPIType type) {
    jobject object = handleOf(args);
    call<"CMPIArray.append">(object, createValueFromCMPIValue(name, value, type));
}

CMPIData getArg(const CMPIArgs* args, const char* name) {
    if (!name) throw Failure(CMPI_RC_ERR_INVALID_PARAMETER, "The 'str' parameter is NULL");
    return getCMPIDataFromCMPIValue(call<"CMPIArray.find">(args, name));
}

CMPIData getArgAt(const CMPIArgs* args, CMPICount index, CMPIString** name) {
    const LocalRef value = call<"CMPIArray.get">(args, index);
    const CMPIData data = getCMPIDataFromCMPIValue(value);
    storeName(value, name);
    return data;
}

}  // namespace

constinit const CMPIArrayFT kArrayTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseRecord<CMPIArray>>,
    .clone = slot<cloneArray>,
    .getSize = slot<getSize<CMPIArray>>,
    .getSimpleType = slot<getSimpleType>,
    .getElementAt = slot<getElementAt>,
    .setElementAt = slot<setElementAt>,
};

constinit const CMPIArgsFT kArgsTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseRecord<CMPIArgs>>,
    .clone = slot<cloneArgs>,
    .addArg = slot<addArg>,
    .getArg = slot<getArg>,
    .getArgAt = slot<getArgAt>,
    .getArgCount = slot<getSize<CMPIArgs>>,
};

CMPIArray* newCMPIArray(CMPICount size, CMPIType type) {
    return newRecord<CMPIArray>(call<"CMPIArray.<init>">(size, cmpiTypeToArrayTypeCode(type)), &kArrayTable,
                                "Unable to allocate CMPIArray.");
}

CMPIArray* newCMPIArrayFromJava(LocalRef array) {
    if (!array) throw Failure("Invalid param, cmpiArray is NULL.");
    return newRecord<CMPIArray>(std::move(array), &kArrayTable, "allocateMemory failed for CMPIArray");
}

LocalRef argumentsOrEmpty(LocalRef array) {
    return array ? std::move(array) : call<"CMPIArray.<init>">(kArgumentsCapacity, kArgumentsCode);
}

CMPIArgs* newArgs() {
    return newRecord<CMPIArgs>(argumentsOrEmpty(nullptr), &kArgsTable,
                               "newArgs: Unable to allocate CMPIArgs.");
}

}  // namespace kelvor::jni
