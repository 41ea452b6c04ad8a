// The four operations that follow associations, from a class or from an instance.
#include <utility>

#include "encode/objects.h"
#include "encode/paths.h"
#include "operations/operations.h"

namespace kelvor::cimxml {
namespace {

/// What keeps the path from being followed, or NULL.
const char16_t* flawOf(const CIMObjectPath* named, const CIMObjectPath& target) {
    if (!named) return u" failed - ObjectName parameter is null.";
    return hasText(target.nameSpace) ? nullptr : u" failed - Could not get the namespace.";
}

/// The target, with the class and the keys of the parameter ObjectName. An instance name without keys
/// still names instances, so it gets an empty list of keys, which a class name lacks.
CIMObjectPath* UpdateObjectNameAsInstName(const Request& request) {
    CIMObjectPath* named = request.path(u"ObjectName");
    if (const char16_t* flaw = flawOf(named, *request.message.target)) {
        CIM_LOG(kLogError, u"UpdateObjectNameAsInstName%ls", flaw);
        request.refuse(u" failed - Could not get ObjectName parameter.", CIM_ERR_INVALID_PARAMETER);
    }
    CIMObjectPath* target = request.targetNamed(named->className);
    std::swap(target->keys, named->keys);
    if (!target->keys) target->keys = made(newCIMPropertyList());
    return target;
}

CIMObjectPath* objectName(const Request& request) {
    const CIMValue* value = request.require(request.getParamCIMValue(u"ObjectName"),
                                            u" failed - ObjectName parameter type is null.");
    if (value->type == kTypeReference) return UpdateObjectNameAsInstName(request);
    return request.targetNamed(
        request.require(request.text(u"ObjectName"), u" failed - ObjectName parameter is null."));
}

void answerObjects(Request& request, ReturnCode* status, CIMList* objects) {
    if (getListType(objects) == kListClass)
        return request.answerLocated(status, objects, cim_objectwithpath_toxml<CIMClass>);
    request.answerLocated(status, objects, cim_objectwithpath_toxml<CIMInstance>);
}

bool writePathOfClass(XmlWriter& xml, const CIMClass& cimClass) {
    return cimClass.objectPath && cim_objectpath_toxml(xml, *cimClass.objectPath);
}

/// What an instance's associations answer names instances, the one instance of a class without keys too.
bool writeInstancePath(XmlWriter& xml, const CIMObjectPath& path) {
    if (!hasNameSpace(path) || !hasClassName(&path)) return false;
    const Element element(xml, "OBJECTPATH");
    return cim_instancepath_toxml(xml, path);
}

/// An instance's target has a list of keys, which may be empty; a class's has none.
void answerNames(Request& request, const CIMObjectPath& target, ReturnCode* status, CIMList* names) {
    if (getListType(names) == kListClass) return request.answerLocated(status, names, writePathOfClass);
    request.answerLocated(status, names, target.keys ? writeInstancePath : cim_objectpath_toxml);
}

}  // namespace

void KELVORhdle_associators(Request& request) {
    CIMObjectPath* path = objectName(request);
    OwnedResults objects;
    ReturnCode* status = request.kelvor.ozm_Associators(
        path, request.text(u"AssocClass"), request.text(u"ResultClass"), request.text(u"Role"),
        request.text(u"ResultRole"), request.getParamBoolean(u"IncludeQualifiers", false),
        request.getParamBoolean(u"IncludeClassOrigin", false), request.propertyList().get(), out(objects));
    answerObjects(request, status, objects.get());
}

void KELVORhdle_associatorNames(Request& request) {
    CIMObjectPath* path = objectName(request);
    OwnedResults names;
    ReturnCode* status =
        request.kelvor.ozm_AssociatorNames(path, request.text(u"AssocClass"), request.text(u"ResultClass"),
                                           request.text(u"Role"), request.text(u"ResultRole"), out(names));
    answerNames(request, *path, status, names.get());
}

void KELVORhdle_references(Request& request) {
    CIMObjectPath* path = objectName(request);
    OwnedResults objects;
    ReturnCode* status = request.kelvor.ozm_References(
        path, request.text(u"ResultClass"), request.text(u"Role"),
        request.getParamBoolean(u"IncludeQualifiers", false),
        request.getParamBoolean(u"IncludeClassOrigin", false), request.propertyList().get(), out(objects));
    answerObjects(request, status, objects.get());
}

void KELVORhdle_referenceNames(Request& request) {
    CIMObjectPath* path = objectName(request);
    OwnedResults names;
    ReturnCode* status = request.kelvor.ozm_ReferenceNames(path, request.text(u"ResultClass"),
                                                           request.text(u"Role"), out(names));
    answerNames(request, *path, status, names.get());
}

}  // namespace kelvor::cimxml
