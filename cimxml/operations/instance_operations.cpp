// The operations on instances and their properties, queries, extrinsic methods and exports.
#include <utility>

#include "encode/objects.h"
#include "encode/paths.h"
#include "encode/requests.h"
#include "encode/values.h"
#include "operations/operations.h"

namespace kelvor::cimxml {
namespace {

/// The parameter InstanceName, in the namespace of the call whatever it says itself.
CIMObjectPath* instanceName(const Request& request, std::u16string_view complaint) {
    CIMObjectPath* path = request.require(request.path(u"InstanceName"), complaint);
    if (!hasText(request.message.target->nameSpace)) request.refuse(u" failed - Namespace is NULL!");
    removePseudoClassName(*path);
    request.moveToTargetNameSpace(*path);
    return path;
}

CIMObjectPath* propertyOwner(const Request& request) {
    return instanceName(request, u" - No InstanceName parameter.");
}

CIMString* propertyName(const Request& request) {
    return request.require(request.text(u"PropertyName"), u" failed - PropertyName parameter is null!");
}

/// Puts the instance into the namespace of the call, and answers the path of its class there.
CIMObjectPath* placeInstance(const Request& request, CIMInstance& instance) {
    request.moveToTargetNameSpace(*instance.objectPath);
    return request.targetNamed(getInstanceName(&instance));
}

}  // namespace

// ---- Instances

void KELVORhdle_createInstance(Request& request) {
    CIMInstance* instance =
        request.require(request.instance(u"NewInstance"), u" failed - NewInstance parameter is null.");
    OwnedPath created;
    ReturnCode* status =
        request.kelvor.ozm_CreateInstance(placeInstance(request, *instance), instance, out(created));
    request.answerOne(status, created.get(), cim_instancename_toxml);
}

void KELVORhdle_setInstance(Request& request) {
    CIMInstance* instance = request.require(request.instance(u"ModifiedInstance"),
                                            u" failed - modifiedInstance parameter is null");
    CIMObjectPath* path = placeInstance(request, *instance);
    if (!request.message.objectPaths)
        CIM_LOG(kLogDebug, u"get_namedinstance_path: failed - CCIMObjectPathList is null.");
    if (CIMObjectPath* named = getCIMObjectPathAt(request.message.objectPaths.get(), 0))
        std::swap(path->keys, named->keys);
    request.answer(request.kelvor.ozm_SetInstance(
        path, instance, request.getParamBoolean(u"IncludeQualifiers", true), request.propertyList().get()));
}

void KELVORhdle_deleteInstance(Request& request) {
    CIMObjectPath* path = instanceName(request, u" failed - InstanceName parameter is NULL!");
    ReturnCode* status = request.kelvor.ozm_DeleteInstance(path);
    if (!succeeded(status)) CIM_LOG(kLogError, u"KELVORhdle_deleteInstance - failed!");
    request.answer(status);
}

void KELVORhdle_getInstance(Request& request) {
    CIMObjectPath* path = instanceName(request, u" failed - InstanceName parameter is null.");
    OwnedInstance found;
    ReturnCode* status = request.kelvor.ozm_GetInstance(path, request.getParamBoolean(u"LocalOnly", true),
                                                        request.getParamBoolean(u"IncludeQualifiers", false),
                                                        request.getParamBoolean(u"IncludeClassOrigin", false),
                                                        request.propertyList().get(), out(found));
    request.answerOne(status, found.get(), cim_instance_toxml);
}

void KELVORhdle_enumerateInstances(Request& request) {
    CIMObjectPath* path = request.targetClass(
        request.require(request.text(u"ClassName"), u" failed - ClassName parameter is null."));
    OwnedList<CIMInstance> instances;
    ReturnCode* status = request.kelvor.ozm_EnumInstances(
        path, request.getParamBoolean(u"LocalOnly", true), request.getParamBoolean(u"DeepInheritance", true),
        request.getParamBoolean(u"IncludeQualifiers", false),
        request.getParamBoolean(u"IncludeClassOrigin", false), request.propertyList().get(), out(instances));
    if (!succeeded(status))
        CIM_LOG(kLogError, u"KELVORhdle_enumerateInstances - pfn_enumerateInstances failed!");
    request.answerEach(status, instances.get(), cim_namedinstance_toxml);
}

void KELVORhdle_enumerateInstanceNames(Request& request) {
    CIMObjectPath* path =
        request.targetClass(request.require(request.text(u"ClassName"), u": failed - ClassName is null!"));
    OwnedList<CIMObjectPath> names;
    ReturnCode* status = request.kelvor.ozm_EnumInstanceNames(path, out(names));
    request.answerEach(status, names.get(), cim_instancename_toxml);
}

// ---- Properties

void KELVORhdle_getProperty(Request& request) {
    CIMObjectPath* path = propertyOwner(request);
    OwnedValue value;
    ReturnCode* status = request.kelvor.ozm_GetProperty(path, propertyName(request), out(value));
    request.answerOne(status, value.get(),
                      [](XmlWriter& xml, const CIMValue& found) { propertyvalue_toxml(xml, &found); });
}

/// Without a NewValue the property becomes null.
void KELVORhdle_setProperty(Request& request) {
    CIMObjectPath* path = propertyOwner(request);
    CIMString* name = propertyName(request);
    CIMValue* value = request.getParamCIMValue(u"NewValue");
    request.answer(
        request.kelvor.ozm_SetProperty(path, name, value ? value : made(newCIMValueNULL(kTypeString))));
}

// ---- Queries, methods and exports

void KELVORhdle_execQuery(Request& request) {
    CIMString* language =
        request.require(request.text(u"QueryLanguage"), u" failed - QueryLanguage parameter is null.");
    CIMString* query = request.require(request.text(u"Query"), u" failed - Query parameter is null.");
    OwnedResults objects;
    ReturnCode* status =
        request.kelvor.ozm_ExecQuery(request.message.target.get(), query, language, out(objects));
    if (getListType(objects.get()) == kListClass)
        return request.answerLocated(status, objects.get(), cim_objectwithpath_toxml<CIMClass>);
    request.answerLocated(status, objects.get(), cim_objectwithpath_toxml<CIMInstance>);
}

void KELVORhdle_invokeMethod(Request& request) {
    CIMMethod& method = *request.message.method;
    if (!method.parameters) method.parameters = made(newCIMPropertyList());
    const OwnedList<CIMProperty> outParameters(made(newCIMPropertyList()));
    OwnedValue returnValue;
    ReturnCode* status = request.kelvor.ozm_InvokeMethod(
        request.message.target.get(), method.name, method.parameters, outParameters.get(), out(returnValue));
    request.answerWith(status, true, [&](XmlWriter& xml) {
        if (returnValue) cim_returnvalue_toxml(xml, *returnValue);
        writeEach(xml, outParameters.get(), cim_paramvalue_toxml);
    });
}

/// The indication is acknowledged and reaches nobody: this server is no listener.
void KELVORhdle_exportIndication(Request& request) {
    const CIMInstance* indication =
        request.require(request.instance(u"NewIndication"), u" failed - NewIndication parameter is null!");
    request.answerOne(success(), indication, [](XmlWriter& /*xml*/, const CIMInstance& /*acknowledged*/) {});
}

}  // namespace kelvor::cimxml
