// Reads CIM objects from fields. The layout is drawn in ozmrepository/serialization.h.
#include "ozmlib/memory.h"
#include "ozmrepository/serialization.h"
#include "values/fields.h"
#include "values/making.h"

using namespace kelvor;
using namespace kelvor::repo;

namespace {

template <typename T>
OZMERROR readList(OZMSERIALIZER* serializer, uint32_t* index, CIMList** list,
                  OZMERROR (*readItem)(OZMSERIALIZER*, uint32_t*, T**)) {
    uint32_t count = 0;
    OZM_TRY(readWord(serializer, index, count));
    if (count == kNoList) {
        *list = nullptr;
        return OZMERROR_SUCCESS;
    }
    OwnedList<T> items = newListOf<T>();
    for (uint32_t i = 0; i < count; ++i) {
        OwnedRecord<T> item;
        OZM_TRY(readItem(serializer, index, out(item)));
        OZM_TRY(addTo(items, std::move(item)));
    }
    return deliver(items.release(), list);
}

/// A path or an instance without any member stands for a null one.
bool isBlank(const CIMObjectPath& path) {
    return !path.nameSpace && !path.className && !path.keys;
}
bool isBlank(const CIMInstance& instance) {
    return isBlank(*instance.objectPath) && !instance.properties;
}

template <typename T>
OZMERROR readObjectValue(OZMSERIALIZER* serializer, uint32_t* index, CIMType type, CIMValue** value,
                         OZMERROR (*readObject)(OZMSERIALIZER*, uint32_t*, T**)) {
    OwnedRecord<T> object;
    OZM_TRY(readObject(serializer, index, out(object)));
    if (isBlank(*object)) object.reset();
    return deliverValue(type, object, value);
}

OZMERROR readPayload(OZMSERIALIZER* serializer, uint32_t* index, CIMType type, CIMValue** value) {
    if (const FixedType* fixed = fixedTypeOf(type)) {
        std::string_view bytes;
        OZM_TRY(readField(serializer, index, bytes));
        return makeFixedValue(*fixed, bytes, value);
    }
    if (type == kTypeString) {
        OwnedString string;
        OZM_TRY(unserializeCIMString(serializer, index, out(string)));
        return deliverValue(type, string, value);
    }
    if (type == kTypeDateTime) {
        CIMDateTime dateTime;
        OZM_TRY(unserializeCIMDateTime(serializer, index, dateTime));
        return deliver(newCIMValue(type, dateTime), value);
    }
    if (type == kTypeReference)
        return readObjectValue(serializer, index, type, value, unserializeCIMObjectPath);
    if (type == kTypeObject) return readObjectValue(serializer, index, type, value, unserializeCIMInstance);
    if (!isArrayType(type) || type > arrayOf(kTypeObject)) return OZMERROR_NOT_IMPLEMENTED;

    OwnedList<CIMValue> items;
    OZM_TRY(unserializeCIMValueList(serializer, index, out(items)));
    return deliverValue(type, items, value);
}

/// The two strings with which a path, an instance and a class begin.
struct Names {
    OwnedString nameSpace;
    OwnedString className;

    OZMERROR read(OZMSERIALIZER* serializer, uint32_t* index) {
        OZM_TRY(unserializeCIMString(serializer, index, out(nameSpace)));
        return unserializeCIMString(serializer, index, out(className));
    }
};

}  // namespace

OZMERROR unserializeString(OZMSERIALIZER* serializer, uint32_t* index, char16_t** text) {
    OwnedString string;
    OZM_TRY(unserializeCIMString(serializer, index, out(string)));
    if (string) return deliver(ozmMemDupStringW(string->buffer), text);
    *text = nullptr;
    return OZMERROR_SUCCESS;
}

OZMERROR unserializeCIMString(OZMSERIALIZER* serializer, uint32_t* index, CIMString** string) {
    std::string_view bytes;
    OZM_TRY(readField(serializer, index, bytes));
    if (!bytes.empty()) return deliverString(beforeTerminator(bytes), string);
    *string = nullptr;
    return OZMERROR_SUCCESS;
}

OZMERROR unserializeCIMDateTime(OZMSERIALIZER* serializer, uint32_t* index, char16_t* dateTime) {
    OwnedString text;
    OZM_TRY(unserializeCIMString(serializer, index, out(text)));
    zeroCIMDateTime(dateTime);
    const bool fits = !text || copyTerminated(viewOf(text.get()), {dateTime, std::extent_v<CIMDateTime>});
    return fits ? OZMERROR_SUCCESS : OZMERROR_INVALID_FORMAT;
}

OZMERROR unserializeCIMValue(OZMSERIALIZER* serializer, uint32_t* index, CIMValue** value) {
    const Nesting nesting;
    OZM_TRY(nesting.check());
    CIMType type = kTypeInvalid;
    OwnedString referenceClass;
    OZM_TRY(readWord(serializer, index, type));
    OZM_TRY(unserializeCIMString(serializer, index, out(referenceClass)));
    OZM_TRY(readPayload(serializer, index, type, value));
    setCIMValueReferenceType(*value, referenceClass.release());
    return OZMERROR_SUCCESS;
}

OZMERROR unserializeCIMValueList(OZMSERIALIZER* serializer, uint32_t* index, CIMList** list) {
    return readList(serializer, index, list, unserializeCIMValue);
}

OZMERROR unserializeCIMQualifier(OZMSERIALIZER* serializer, uint32_t* index, CIMQualifier** qualifier) {
    OwnedString name;
    uint32_t flavors = 0;
    uint32_t propagated = 0;
    OwnedValue value;
    OZM_TRY(unserializeCIMString(serializer, index, out(name)));
    OZM_TRY(readWord(serializer, index, flavors));
    OZM_TRY(readWord(serializer, index, propagated));
    OZM_TRY(unserializeCIMValue(serializer, index, out(value)));
    return deliver(newQualifier(name.get(), flavors, value.get(), value->type, propagated), qualifier, name,
                   value);
}

OZMERROR unserializeCIMQualifierList(OZMSERIALIZER* serializer, uint32_t* index, CIMList** list) {
    return readList(serializer, index, list, unserializeCIMQualifier);
}

OZMERROR unserializeCIMProperty(OZMSERIALIZER* serializer, uint32_t* index, CIMProperty** property) {
    OwnedString name;
    OwnedString origin;
    uint32_t flags = 0;
    OwnedValue value;
    OwnedList<CIMQualifier> qualifiers;
    OZM_TRY(unserializeCIMString(serializer, index, out(name)));
    OZM_TRY(unserializeCIMString(serializer, index, out(origin)));
    OZM_TRY(readWord(serializer, index, flags));
    OZM_TRY(unserializeCIMValue(serializer, index, out(value)));
    OZM_TRY(unserializeCIMQualifierList(serializer, index, out(qualifiers)));
    CIMProperty* made = newProperty(name.get(), origin.get(), value.get(), value->type, qualifiers.get(),
                                    flags & kSerializedPropagated);
    if (made && (flags & kSerializedKey)) setPropertyKey(made);
    return deliver(made, property, name, origin, value, qualifiers);
}

OZMERROR unserializeCIMPropertyList(OZMSERIALIZER* serializer, uint32_t* index, CIMList** list) {
    return readList(serializer, index, list, unserializeCIMProperty);
}

OZMERROR unserializeCIMMethod(OZMSERIALIZER*, uint32_t*, CIMMethod**) {
    return OZMERROR_NOT_IMPLEMENTED;
}

OZMERROR unserializeCIMMethodList(OZMSERIALIZER* serializer, uint32_t* index, CIMList** list) {
    return readList(serializer, index, list, unserializeCIMMethod);
}

OZMERROR unserializeCIMObjectPath(OZMSERIALIZER* serializer, uint32_t* index, CIMObjectPath** path) {
    Names names;
    OwnedList<CIMProperty> keys;
    OZM_TRY(names.read(serializer, index));
    OZM_TRY(unserializeCIMPropertyList(serializer, index, out(keys)));
    return deliver(newObjectPath(names.className.get(), names.nameSpace.get(), nullptr, nullptr, keys.get()),
                   path, names.className, names.nameSpace, keys);
}

OZMERROR unserializeCIMInstance(OZMSERIALIZER* serializer, uint32_t* index, CIMInstance** instance) {
    Names names;
    OwnedPath unused;  // The instance makes its own from its keys.
    OwnedList<CIMProperty> properties;
    OZM_TRY(names.read(serializer, index));
    OZM_TRY(unserializeCIMObjectPath(serializer, index, out(unused)));
    OZM_TRY(unserializeCIMPropertyList(serializer, index, out(properties)));
    return deliver(newInstance(names.className.get(), names.nameSpace.get(), properties.get()), instance,
                   names.className, names.nameSpace, properties);
}

OZMERROR unserializeCIMNamespace(OZMSERIALIZER* record, CIMString** nameSpace) {
    uint32_t index = 0;
    return unserializeCIMString(record, &index, nameSpace);
}

OZMERROR unserializeCIMClassName(OZMSERIALIZER* record, CIMString** name) {
    uint32_t index = 1;
    return unserializeCIMString(record, &index, name);
}

OZMERROR unserializeCIMQualifierType(OZMSERIALIZER* record, CIMQualifierType** declaration) {
    uint32_t index = 0;
    OwnedString name;
    uint32_t flavors = 0;
    uint32_t scope = 0;
    uint32_t propagated = 0;
    OwnedValue value;
    OZM_TRY(unserializeCIMString(record, &index, out(name)));
    for (uint32_t* word : {&flavors, &scope, &propagated}) OZM_TRY(readWord(record, &index, *word));
    OZM_TRY(unserializeCIMValue(record, &index, out(value)));
    return deliver(newQualifierType(name.get(), flavors, value.get(), value->type, propagated, scope),
                   declaration, name, value);
}

OZMERROR unserializeCIMClass(OZMSERIALIZER* record, CIMClass** cimClass) {
    uint32_t index = 0;
    Names names;
    OwnedString superclass;
    OwnedList<CIMQualifier> qualifiers;
    OwnedList<CIMProperty> properties;
    OwnedList<CIMMethod> methods;
    uint32_t unusedFlags = 0;  // The class derives them from its members.
    OZM_TRY(names.read(record, &index));
    OZM_TRY(unserializeCIMString(record, &index, out(superclass)));
    OZM_TRY(unserializeCIMQualifierList(record, &index, out(qualifiers)));
    OZM_TRY(unserializeCIMPropertyList(record, &index, out(properties)));
    OZM_TRY(unserializeCIMMethodList(record, &index, out(methods)));
    OZM_TRY(readWord(record, &index, unusedFlags));
    CIMClass* made = newCIMClass(names.className.get(), names.nameSpace.get(), superclass.get(),
                                 qualifiers.get(), properties.get(), methods.get());
    return deliver(made, cimClass, names.className, names.nameSpace, superclass, qualifiers, properties,
                   methods);
}
