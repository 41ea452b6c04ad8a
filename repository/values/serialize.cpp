// Writes CIM objects as fields. The layout is drawn in ozmrepository/serialization.h.
#include "ozmrepository/serialization.h"
#include "values/fields.h"
#include "values/making.h"

using namespace kelvor;
using namespace kelvor::repo;

namespace {

constexpr uint32_t kSerializedAssociation = 1;
constexpr uint32_t kSerializedAbstract = 2;

template <typename T>
OZMERROR writeList(const CIMList* list, OZMSERIALIZER* serializer,
                   OZMERROR (*writeItem)(const T*, OZMSERIALIZER*)) {
    OZM_TRY(writeWord(list ? getLength(list) : kNoList, serializer));
    for (const T* item : elements<T>(list)) OZM_TRY(writeItem(item, serializer));
    return OZMERROR_SUCCESS;
}

/// A name without text is an empty field, but the string value "" is its terminator alone, which reads
/// back as "" rather than as null.
OZMERROR writeStringValue(const CIMValue& value, OZMSERIALIZER* serializer) {
    if (value.isNull || !viewOf(value.data.string).empty())
        return serializeCIMString(value.isNull ? nullptr : value.data.string, serializer);
    constexpr char kTerminator = 0;
    return ozmSerializerInsert(serializer, &kTerminator, sizeof(kTerminator));
}

OZMERROR writePayload(const CIMValue& value, OZMSERIALIZER* serializer) {
    if (const FixedType* fixed = fixedTypeOf(value.type)) {
        return ozmSerializerInsert(serializer, numberIn(value), fixed->width);
    }
    switch (value.type) {
        case kTypeString: return writeStringValue(value, serializer);
        case kTypeDateTime: return serializeCIMDateTime(value.data.dateTime, serializer);
        case kTypeReference: return serializeCIMObjectPath(value.data.reference, serializer);
        case kTypeObject: return serializeCIMInstanceHelper(value.data.instance, serializer);
        // A null array has a list too, but is written as none.
        default:
            return serializeCIMValueList(serializer, value.type, value.isNull ? nullptr : value.data.array);
    }
}

OZMERROR writeNames(const CIMObjectPath* path, OZMSERIALIZER* serializer) {
    OZM_TRY(serializeCIMString(path ? getObjectPathNameSpace(path) : nullptr, serializer));
    return serializeCIMString(path ? path->className : nullptr, serializer);
}

/// Hands out a new serializer that write(serializer) has filled.
template <typename Write>
OZMERROR writeRecord(OZMSERIALIZER** record, Write&& write) {
    OwnedSerializer serializer;
    OZM_TRY(ozmSerializerCreate(out(serializer)));
    OZM_TRY(write(serializer.get()));
    *record = serializer.release();
    return OZMERROR_SUCCESS;
}

}  // namespace

OZMERROR serializeString(const char16_t* text, OZMSERIALIZER* serializer) {
    if (viewOf(text).empty()) return ozmSerializerInsert(serializer, nullptr, 0);
    return guarded([&] {
        const std::optional<std::string> utf8 = toUtf8(text);
        if (!utf8) return OZMERROR_INVALID_FORMAT;
        return ozmSerializerInsert(serializer, utf8->c_str(), utf8->size() + 1);
    });
}

OZMERROR serializeCIMString(const CIMString* string, OZMSERIALIZER* serializer) {
    return serializeString(formatStringParam(string), serializer);
}

OZMERROR serializeCIMDateTime(const char16_t* text, OZMSERIALIZER* serializer) {
    return serializeString(text, serializer);
}

OZMERROR serializeCIMValue(const CIMValue* value, OZMSERIALIZER* serializer) {
    if (!value) return OZMERROR_OBJECT_INVALID;
    const Nesting nesting;
    OZM_TRY(nesting.check());
    OZM_TRY(writeWord(value->type, serializer));
    OZM_TRY(serializeCIMString(value->referenceClass, serializer));
    return writePayload(*value, serializer);
}

OZMERROR serializeCIMValueList(OZMSERIALIZER* serializer, CIMType arrayType, const CIMList* list) {
    if (!isArrayType(arrayType) || arrayType > arrayOf(kTypeObject)) return OZMERROR_NOT_IMPLEMENTED;
    return writeList(list, serializer, serializeCIMValue);
}

OZMERROR serializeCIMQualifier(const CIMQualifier* qualifier, OZMSERIALIZER* serializer) {
    OZM_TRY(serializeCIMString(qualifier->name, serializer));
    OZM_TRY(writeWord(qualifier->flavors, serializer));
    OZM_TRY(writeWord(qualifier->propagated, serializer));
    return serializeCIMValue(qualifier->value, serializer);
}

OZMERROR serializeCIMQualifierList(const CIMList* list, OZMSERIALIZER* serializer) {
    return writeList(list, serializer, serializeCIMQualifier);
}

OZMERROR serializeCIMProperty(const CIMProperty* property, OZMSERIALIZER* serializer) {
    const uint32_t flags = flagIf(propertyIsKey(property), kSerializedKey) |
                           flagIf(isPropertyPropagated(property), kSerializedPropagated) |
                           flagIf(propertyIsRefType(property), kSerializedReference);
    OZM_TRY(serializeCIMString(property->name, serializer));
    OZM_TRY(serializeCIMString(property->classOrigin, serializer));
    OZM_TRY(writeWord(flags, serializer));
    OZM_TRY(serializeCIMValue(property->value, serializer));
    return serializeCIMQualifierList(property->qualifiers, serializer);
}

OZMERROR serializeCIMPropertyList(const CIMList* list, OZMSERIALIZER* serializer) {
    return writeList(list, serializer, serializeCIMProperty);
}

OZMERROR serializeCIMParameterList(const CIMList* list, OZMSERIALIZER* serializer) {
    return serializeCIMPropertyList(list, serializer);
}

OZMERROR serializeCIMMethod(const CIMMethod* method, OZMSERIALIZER* serializer) {
    OZM_TRY(serializeCIMString(method->name, serializer));
    OZM_TRY(serializeCIMString(method->classOrigin, serializer));
    OZM_TRY(writeWord(method->propagated != 0, serializer));
    OZM_TRY(serializeCIMQualifierList(method->qualifiers, serializer));
    OZM_TRY(writeWord(method->returnType, serializer));
    return serializeCIMParameterList(method->parameters, serializer);
}

OZMERROR serializeCIMMethodList(const CIMList* list, OZMSERIALIZER* serializer) {
    return writeList(list, serializer, serializeCIMMethod);
}

OZMERROR serializeCIMObjectPath(const CIMObjectPath* path, OZMSERIALIZER* serializer) {
    OZM_TRY(writeNames(path, serializer));
    return serializeCIMPropertyList(getObjectPathKeys(path), serializer);
}

OZMERROR serializeCIMInstanceHelper(const CIMInstance* instance, OZMSERIALIZER* serializer) {
    const CIMObjectPath* path = instance ? instance->objectPath : nullptr;
    OZM_TRY(writeNames(path, serializer));
    OZM_TRY(serializeCIMObjectPath(path, serializer));
    return serializeCIMPropertyList(instance ? instance->properties : nullptr, serializer);
}

OZMERROR serializeCIMNamespace(const CIMString* nameSpace, OZMSERIALIZER** record) {
    return writeRecord(record, [&](OZMSERIALIZER* fields) { return serializeCIMString(nameSpace, fields); });
}

OZMERROR serializeCIMQualifierTypeKey(const CIMObjectPath* path, const char16_t* name,
                                      OZMSERIALIZER** record) {
    return writeRecord(record, [&](OZMSERIALIZER* fields) {
        OZM_TRY(serializeCIMString(getObjectPathNameSpace(path), fields));
        return serializeString(name, fields);
    });
}

OZMERROR serializeCIMClassObjectPathKey(const CIMObjectPath* path, OZMSERIALIZER** record) {
    return writeRecord(record, [&](OZMSERIALIZER* fields) { return writeNames(path, fields); });
}

OZMERROR serializeCIMClassKey(const CIMClass* cimClass, OZMSERIALIZER** record) {
    return serializeCIMClassObjectPathKey(cimClass->objectPath, record);
}

OZMERROR serializeCIMQualifierType(const CIMQualifierType* declaration, OZMSERIALIZER** record) {
    return writeRecord(record, [&](OZMSERIALIZER* fields) {
        OZM_TRY(serializeCIMString(declaration->name, fields));
        OZM_TRY(writeWord(declaration->flavors, fields));
        OZM_TRY(writeWord(declaration->scope, fields));
        OZM_TRY(writeWord(declaration->propagated, fields));
        return serializeCIMValue(declaration->value, fields);
    });
}

OZMERROR serializeCIMClass(const CIMClass* cimClass, OZMSERIALIZER** record) {
    return writeRecord(record, [&](OZMSERIALIZER* fields) {
        OZM_TRY(writeNames(cimClass->objectPath, fields));
        OZM_TRY(serializeCIMString(cimClass->superClassName, fields));
        OZM_TRY(serializeCIMQualifierList(cimClass->qualifiers, fields));
        OZM_TRY(serializeCIMPropertyList(cimClass->properties, fields));
        OZM_TRY(serializeCIMMethodList(cimClass->methods, fields));
        return writeWord(flagIf(isClassAssociation(cimClass), kSerializedAssociation) |
                             flagIf(isClassAbstract(cimClass), kSerializedAbstract),
                         fields);
    });
}

OZMERROR serializeCIMInstanceKey(const CIMInstance* instance, OZMSERIALIZER** record) {
    return writeRecord(
        record, [&](OZMSERIALIZER* fields) { return serializeCIMObjectPath(instance->objectPath, fields); });
}

OZMERROR serializeCIMInstance(const CIMInstance* instance, OZMSERIALIZER** record) {
    return writeRecord(record,
                       [&](OZMSERIALIZER* fields) { return serializeCIMInstanceHelper(instance, fields); });
}
