#include "client/request_encoders.h"

#include "client/intrinsic_call.h"
#include "client/path_text.h"
#include "client/request_text.h"
#include "encode/paths.h"

namespace kelvor::cimxml {
namespace {

OwnedPath pathOfNamespaceObject(const CIMString& nameSpace) {
    return own(newClassObjectPathFromWide(kNamespaceClass, nameSpace.buffer, nullptr));
}

/// NULL when memory runs out.
CIMProperty* propertyOf(const char16_t* name, CIMType type, const void* data) {
    CIMValue* value = data ? newCIMValue(type, data) : nullptr;
    return value ? newProperty(newCIMString(name), nullptr, value, type, nullptr, 0) : nullptr;
}

}  // namespace

// ---- Classes

char* CIMXMLencode_getClass(const CIMObjectPath* path, int localOnly, int includeQualifiers,
                            int includeClassOrigin, const CIMList* propertyList, int bodyOnly) {
    return IntrinsicCall(__func__, "GetClass", path, "getClass")
        .className()
        .flag(u"LocalOnly", localOnly)
        .detail(includeQualifiers, includeClassOrigin)
        .propertyList(propertyList)
        .encode(bodyOnly);
}

char* CIMXMLencode_enumerateClasses(const CIMObjectPath* path, int deepInheritance, int localOnly,
                                    int includeQualifiers, int includeClassOrigin, int bodyOnly) {
    return IntrinsicCall(__func__, "EnumerateClasses", path)
        .className()
        .flag(u"DeepInheritance", deepInheritance)
        .flag(u"LocalOnly", localOnly)
        .detail(includeQualifiers, includeClassOrigin)
        .encode(bodyOnly);
}

char* CIMXMLencode_enumerateClassNames(const CIMObjectPath* path, int deepInheritance, int bodyOnly) {
    return IntrinsicCall(__func__, "EnumerateClassNames", path)
        .className()
        .flag(u"DeepInheritance", deepInheritance)
        .encode(bodyOnly);
}

char* CIMXMLencode_createClass(const CIMObjectPath* path, const CIMClass* newClass, int bodyOnly) {
    return IntrinsicCall(__func__, "CreateClass", path).cimClass(u"NewClass", newClass).encode(bodyOnly);
}

char* CIMXMLencode_modifyClass(const CIMObjectPath* path, const CIMClass* modifiedClass, int bodyOnly) {
    return IntrinsicCall(__func__, "ModifyClass", path)
        .cimClass(u"ModifiedClass", modifiedClass)
        .encode(bodyOnly);
}

char* CIMXMLencode_deleteClass(const CIMObjectPath* path, int bodyOnly) {
    return IntrinsicCall(__func__, "DeleteClass", path).className().encode(bodyOnly);
}

// ---- Instances

char* CIMXMLencode_getInstance(const CIMObjectPath* path, int localOnly, int includeQualifiers,
                               int includeClassOrigin, const CIMList* propertyList, int bodyOnly) {
    return IntrinsicCall(__func__, "GetInstance", path, "getInstance")
        .targetAs(u"InstanceName")
        .flag(u"LocalOnly", localOnly)
        .detail(includeQualifiers, includeClassOrigin)
        .propertyList(propertyList)
        .encode(bodyOnly);
}

char* CIMXMLencode_enumerateInstances(const CIMObjectPath* path, int deepInheritance, int localOnly,
                                      int includeQualifiers, int includeClassOrigin,
                                      const CIMList* propertyList, int bodyOnly) {
    return IntrinsicCall(__func__, "EnumerateInstances", path)
        .className()
        .flag(u"LocalOnly", localOnly)
        .flag(u"DeepInheritance", deepInheritance)
        .detail(includeQualifiers, includeClassOrigin)
        .propertyList(propertyList)
        .encode(bodyOnly);
}

char* CIMXMLencode_enumerateInstanceNames(const CIMObjectPath* path, int bodyOnly) {
    return IntrinsicCall(__func__, "EnumerateInstanceNames", path).className().encode(bodyOnly);
}

char* CIMXMLencode_createInstance(const CIMObjectPath* path, const CIMInstance* newInstance, int bodyOnly) {
    return IntrinsicCall(__func__, "CreateInstance", path)
        .instance(u"NewInstance", newInstance)
        .encode(bodyOnly);
}

char* CIMXMLencode_modifyInstance(const CIMObjectPath* path, const CIMInstance* modifiedInstance,
                                  int includeQualifiers, const CIMList* propertyList, int bodyOnly) {
    if (!path || !modifiedInstance || !modifiedInstance->objectPath)
        return encodingFailed(__func__, kNullParameter);
    CIMObjectPath name = *modifiedInstance->objectPath;
    if (!hasKeys(name)) name.keys = path->keys;
    const CIMInstance named{&name, modifiedInstance->properties};
    return IntrinsicCall(__func__, "ModifyInstance", path)
        .instance(u"ModifiedInstance", &named)
        .flag(u"IncludeQualifiers", includeQualifiers)
        .propertyList(propertyList)
        .encode(bodyOnly);
}

char* CIMXMLencode_deleteInstance(const CIMObjectPath* path, int bodyOnly) {
    return IntrinsicCall(__func__, "DeleteInstance", path).targetAs(u"InstanceName").encode(bodyOnly);
}

char* CIMXMLencode_getProperty(const CIMObjectPath* path, const CIMString* propertyName, int bodyOnly) {
    return IntrinsicCall(__func__, "GetProperty", path)
        .targetAs(u"InstanceName")
        .text(u"PropertyName", propertyName)
        .encode(bodyOnly);
}

char* CIMXMLencode_setProperty(const CIMObjectPath* path, const CIMString* propertyName,
                               const CIMValue* newValue, int bodyOnly) {
    return IntrinsicCall(__func__, "SetProperty", path)
        .targetAs(u"InstanceName")
        .text(u"PropertyName", propertyName)
        .newValue(newValue)
        .encode(bodyOnly);
}

char* CIMXMLencode_execQuery(const CIMObjectPath* path, const CIMString* query,
                             const CIMString* queryLanguage, int bodyOnly) {
    return IntrinsicCall(__func__, "ExecQuery", path)
        .text(u"QueryLanguage", queryLanguage)
        .text(u"Query", query)
        .encode(bodyOnly);
}

char* CIMXMLencode_invokeMethod(const CIMObjectPath* path, const CIMString* methodName,
                                const CIMList* inParameters, int bodyOnly) {
    if (!path) return encodingFailed(__func__, kNullParameter);
    const auto writeCall = [&](XmlWriter& xml) {
        return inParameters && cim_methodcall_toxml(xml, viewOf(methodName), *path, inParameters);
    };
    const auto buildHeader = [&](int contentLength) {
        return build_cimRequest_header(narrow(viewOf(methodName)), objectPathText(*path), contentLength);
    };
    char* request = join_cimmessage(bodyOnly, writeCall, buildHeader);
    return request ? request : encodingFailed(__func__);
}

// ---- Associations

char* CIMXMLencode_associators(const CIMObjectPath* path, const CIMString* assocClass,
                               const CIMString* resultClass, const CIMString* role,
                               const CIMString* resultRole, int includeQualifiers, int includeClassOrigin,
                               const CIMList* propertyList, int bodyOnly) {
    return IntrinsicCall(__func__, "Associators", path)
        .targetAs(u"ObjectName")
        .text(u"AssocClass", assocClass)
        .text(u"ResultClass", resultClass)
        .text(u"Role", role)
        .text(u"ResultRole", resultRole)
        .detail(includeQualifiers, includeClassOrigin)
        .propertyList(propertyList)
        .encode(bodyOnly);
}

char* CIMXMLencode_associatorNames(const CIMObjectPath* path, const CIMString* assocClass,
                                   const CIMString* resultClass, const CIMString* role,
                                   const CIMString* resultRole, int bodyOnly) {
    return IntrinsicCall(__func__, "AssociatorNames", path)
        .targetAs(u"ObjectName")
        .text(u"AssocClass", assocClass)
        .text(u"ResultClass", resultClass)
        .text(u"Role", role)
        .text(u"ResultRole", resultRole)
        .encode(bodyOnly);
}

char* CIMXMLencode_references(const CIMObjectPath* path, const CIMString* resultClass, const CIMString* role,
                              int includeQualifiers, int includeClassOrigin, const CIMList* propertyList,
                              int bodyOnly) {
    return IntrinsicCall(__func__, "References", path)
        .targetAs(u"ObjectName")
        .text(u"ResultClass", resultClass)
        .text(u"Role", role)
        .detail(includeQualifiers, includeClassOrigin)
        .propertyList(propertyList)
        .encode(bodyOnly);
}

char* CIMXMLencode_referenceNames(const CIMObjectPath* path, const CIMString* resultClass,
                                  const CIMString* role, int bodyOnly) {
    return IntrinsicCall(__func__, "ReferenceNames", path)
        .targetAs(u"ObjectName")
        .text(u"ResultClass", resultClass)
        .text(u"Role", role)
        .encode(bodyOnly);
}

// ---- Qualifier types

char* CIMXMLencode_getQualifier(const CIMObjectPath* path, int bodyOnly) {
    return IntrinsicCall(__func__, "GetQualifier", path).qualifierName().encode(bodyOnly);
}

char* CIMXMLencode_deleteQualifier(const CIMObjectPath* path, int bodyOnly) {
    return IntrinsicCall(__func__, "DeleteQualifier", path).qualifierName().encode(bodyOnly);
}

char* CIMXMLencode_setQualifier(const CIMObjectPath* path, const CIMQualifierType* declaration,
                                int bodyOnly) {
    return IntrinsicCall(__func__, "SetQualifier", path).declaration(declaration).encode(bodyOnly);
}

char* CIMXMLencode_enumerateQualifiers(const CIMObjectPath* path, int bodyOnly) {
    if (!path) return encodingFailed(__func__, "failed; parameter is null.");
    return IntrinsicCall(__func__, "EnumerateQualifiers", path).encode(bodyOnly);
}

// ---- Namespaces

char* CIMXMLencode_createNamespace(const CIMString* nameSpace, int bodyOnly) {
    if (!hasText(nameSpace)) return encodingFailed(__func__, kNullParameter);
    const OwnedPath path = pathOfNamespaceObject(*nameSpace);
    if (!path) return encodingFailed(__func__, "setObjectPathName failed.");

    constexpr uint16_t kClassInfoUnknown = 0;
    const OwnedList<CIMProperty> properties(newCIMPropertyList());
    for (CIMProperty* property : {propertyOf(u"Name", kTypeString, copyCIMString(nameSpace)),
                                  propertyOf(u"ClassInfo", kTypeUint16, &kClassInfoUnknown)}) {
        if (!succeeded(append(properties.get(), own(property))))
            return encodingFailed(__func__, "instanceAddProperty failed.");
    }
    const CIMInstance description{path.get(), properties.get()};
    return CIMXMLencode_createInstance(path.get(), &description, bodyOnly);
}

char* CIMXMLencode_deleteNamespace(const CIMString* nameSpace, int bodyOnly) {
    if (!hasText(nameSpace)) return encodingFailed(__func__, kNullParameter);
    const OwnedPath path = pathOfNamespaceObject(*nameSpace);
    if (!path) return encodingFailed(__func__, "setObjectPathName failed.");

    CIMProperty* key = propertyOf(u"Name", kTypeString, copyCIMString(nameSpace));
    if (!key || !succeeded(objectPathAddKey(path.get(), key)))
        return encodingFailed(__func__, "objectPathAddKey failed.");
    return CIMXMLencode_deleteInstance(path.get(), bodyOnly);
}

}  // namespace kelvor::cimxml
