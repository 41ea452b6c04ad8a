// CIM objects as the fields of a serializer. Stored references hold their paths in this form.
//
//     string      UTF-8 with its terminator; an empty field for none and for a name ""
//     list        u32 count (0xFFFFFFFF for no list) | the items
//     value       i32 type | string reference class | number, string, path, instance or list of values
//     qualifier   string name | u32 flavors | u32 propagated | value
//     property    string name | string origin | u32 flags | value | qualifiers
//     method      string name | string origin | u32 flags | qualifiers | i32 return type | properties
//     path        string namespace | string class | properties (the keys)
//     instance    string namespace | string class | path | properties
//
// The string value "" is its terminator alone, and a null array has no list. A null number is written
// as 0, and a null path or instance as one without any member. A type that
// has no form here gives OZMERROR_NOT_IMPLEMENTED, and values nested over 100 deep give
// OZMERROR_OBJECT_TOO_BIG.
#pragma once

#include "cimapi/records.h"
#include "ozmlib/serializer.h"

// ---- Element writers. They append; after a failure the serializer is of no use.

OZM_API OZMERROR serializeString(const char16_t* text, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMString(const CIMString* string, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMDateTime(const char16_t* text, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMValue(const CIMValue* value, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMValueList(OZMSERIALIZER* serializer, CIMType arrayType, const CIMList* list);
OZM_API OZMERROR serializeCIMQualifier(const CIMQualifier* qualifier, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMQualifierList(const CIMList* list, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMProperty(const CIMProperty* property, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMPropertyList(const CIMList* list, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMParameterList(const CIMList* list, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMMethod(const CIMMethod* method, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMMethodList(const CIMList* list, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMObjectPath(const CIMObjectPath* path, OZMSERIALIZER* serializer);
OZM_API OZMERROR serializeCIMInstanceHelper(const CIMInstance* instance, OZMSERIALIZER* serializer);

// ---- Element readers. They read at *index and leave it behind the element. The result is new, NULL
// for no string or no list, and written only on success. Fields that are missing or too short give
// OZMERROR_INVALID_FORMAT.

/// The text is freed with ozmMemFree.
OZM_API OZMERROR unserializeString(OZMSERIALIZER* serializer, uint32_t* index, char16_t** text);
OZM_API OZMERROR unserializeCIMString(OZMSERIALIZER* serializer, uint32_t* index, CIMString** string);
/// Into a CIMDateTime. No text gives the zero interval.
OZM_API OZMERROR unserializeCIMDateTime(OZMSERIALIZER* serializer, uint32_t* index, char16_t* dateTime);
OZM_API OZMERROR unserializeCIMValue(OZMSERIALIZER* serializer, uint32_t* index, CIMValue** value);
OZM_API OZMERROR unserializeCIMValueList(OZMSERIALIZER* serializer, uint32_t* index, CIMList** list);
OZM_API OZMERROR unserializeCIMQualifier(OZMSERIALIZER* serializer, uint32_t* index,
                                         CIMQualifier** qualifier);
OZM_API OZMERROR unserializeCIMQualifierList(OZMSERIALIZER* serializer, uint32_t* index, CIMList** list);
OZM_API OZMERROR unserializeCIMProperty(OZMSERIALIZER* serializer, uint32_t* index, CIMProperty** property);
OZM_API OZMERROR unserializeCIMPropertyList(OZMSERIALIZER* serializer, uint32_t* index, CIMList** list);
/// Not offered: a method, and so a list that holds one, gives OZMERROR_NOT_IMPLEMENTED.
OZM_API OZMERROR unserializeCIMMethod(OZMSERIALIZER* serializer, uint32_t* index, CIMMethod** method);
OZM_API OZMERROR unserializeCIMMethodList(OZMSERIALIZER* serializer, uint32_t* index, CIMList** list);
OZM_API OZMERROR unserializeCIMObjectPath(OZMSERIALIZER* serializer, uint32_t* index, CIMObjectPath** path);
OZM_API OZMERROR unserializeCIMInstance(OZMSERIALIZER* serializer, uint32_t* index, CIMInstance** instance);

// ---- Records: each fills a serializer of its own, which the caller closes.

/// string namespace
OZM_API OZMERROR serializeCIMNamespace(const CIMString* nameSpace, OZMSERIALIZER** record);
OZM_API OZMERROR unserializeCIMNamespace(OZMSERIALIZER* record, CIMString** nameSpace);

/// string namespace | string name
OZM_API OZMERROR serializeCIMQualifierTypeKey(const CIMObjectPath* path, const char16_t* name,
                                              OZMSERIALIZER** record);
OZM_API OZMERROR serializeCIMClassObjectPathKey(const CIMObjectPath* path, OZMSERIALIZER** record);
OZM_API OZMERROR serializeCIMClassKey(const CIMClass* cimClass, OZMSERIALIZER** record);
/// Of a class record too.
OZM_API OZMERROR unserializeCIMClassName(OZMSERIALIZER* record, CIMString** name);

/// string name | u32 flavors | u32 scope | u32 propagated | value
OZM_API OZMERROR serializeCIMQualifierType(const CIMQualifierType* declaration, OZMSERIALIZER** record);
OZM_API OZMERROR unserializeCIMQualifierType(OZMSERIALIZER* record, CIMQualifierType** declaration);

/// string namespace | string name | string superclass | qualifiers | properties | methods | u32 flags
OZM_API OZMERROR serializeCIMClass(const CIMClass* cimClass, OZMSERIALIZER** record);
OZM_API OZMERROR unserializeCIMClass(OZMSERIALIZER* record, CIMClass** cimClass);

/// path
OZM_API OZMERROR serializeCIMInstanceKey(const CIMInstance* instance, OZMSERIALIZER** record);
/// instance
OZM_API OZMERROR serializeCIMInstance(const CIMInstance* instance, OZMSERIALIZER** record);
