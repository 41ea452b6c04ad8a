// The operations on qualifier types and classes.
#include "encode/objects.h"
#include "encode/paths.h"
#include "operations/operations.h"

namespace kelvor::cimxml {
namespace {

CIMString* qualifierName(const Request& request) {
    return request.require(request.text(u"QualifierName"), u" failed - QualifierName parameter is null.");
}

/// Without a class name an enumeration starts at the top of the namespace.
CIMObjectPath* enumerationRoot(const Request& request) {
    const CIMString* className = request.text(u"ClassName");
    if (!className)
        CIM_LOG(kLogWarning, u"%ls", request.labelled(u" - ClassName parameter is null.").c_str());
    return request.targetClass(className);
}

/// The first qualifier that the decoder made from an attribute EmbeddedObject alone and that the
/// namespace does not declare: the client never wrote it, so the refusal names the attribute. NULL
/// when there is none.
ReturnCode* undeclaredAttribute(const Request& request) {
    CIMString* nameSpace = getObjectPathNameSpace(request.message.target.get());
    for (const CIMProperty* property : request.message.announcedEmbedded) {
        const EmbeddedKind kind = embeddedQualifierOf(*property);
        const char16_t* qualifier = kind == EmbeddedKind::Object ? u"EmbeddedObject" : u"EmbeddedInstance";
        OwnedQualifierType declaration;
        const OwnedReturnCode found(request.kelvor.ozm_GetQualifierType(
            nameSpace, own(made(newCIMString(qualifier))).get(), out(declaration)));
        if (getErrorFromRetCode(found.get()) != CIM_ERR_NOT_FOUND) continue;
        return newReturnCodeFmt(CIM_ERR_INVALID_PARAMETER,
                                u"The attribute EmbeddedObject=\"%hs\" of property '%ls' stands for the "
                                u"qualifier %ls, which namespace '%ls' does not declare: declare it first",
                                std::string(embeddedObjectWord(kind)).c_str(),
                                formatStringParam(property->name), qualifier, formatStringParam(nameSpace));
    }
    return nullptr;
}

void storeClass(Request& request, CIMClass* cimClass, ReturnCode* (*slot)(CIMObjectPath*, CIMClass*)) {
    request.moveToTargetNameSpace(*cimClass->objectPath);
    request.answer(slot(request.targetNamed(getClassName(cimClass)), cimClass));
}

}  // namespace

// ---- Qualifier types

void KELVORhdle_enumerateQualifiers(Request& request) {
    OwnedList<CIMQualifierType> declarations;
    ReturnCode* status = request.kelvor.ozm_EnumQualTypes(request.message.target.get(), out(declarations));
    request.answerEach(status, declarations.get(), cim_qualifierdeclaration_toxml);
}

void KELVORhdle_getQualifier(Request& request) {
    CIMString* nameSpace = getObjectPathNameSpace(request.message.target.get());
    OwnedQualifierType declaration;
    ReturnCode* status =
        request.kelvor.ozm_GetQualifierType(nameSpace, qualifierName(request), out(declaration));
    request.answerOne(status, declaration.get(), cim_qualifierdeclaration_toxml);
}

void KELVORhdle_setQualifier(Request& request) {
    CIMQualifierType* declaration = request.require(request.message.qualifierType.get(),
                                                    u" - failed; QualifierDeclaration parameter is null.");
    request.answer(request.kelvor.ozm_SetQualifierType(request.message.target.get(), declaration));
}

void KELVORhdle_deleteQualifier(Request& request) {
    request.answer(request.kelvor.ozm_DeleteQualifierType(request.targetNamed(qualifierName(request))));
}

// ---- Classes

void KELVORhdle_enumerateClassNames(Request& request) {
    CIMObjectPath* path = enumerationRoot(request);
    OwnedList<CIMObjectPath> names;
    ReturnCode* status = request.kelvor.ozm_EnumClassNames(
        path, request.getParamBoolean(u"DeepInheritance", false), out(names));
    request.answerEach(status, names.get(), cim_classname_toxml);
}

void KELVORhdle_enumerateClasses(Request& request) {
    CIMObjectPath* path = enumerationRoot(request);
    OwnedList<CIMClass> classes;
    ReturnCode* status = request.kelvor.ozm_EnumClasses(
        path, request.getParamBoolean(u"DeepInheritance", false), request.getParamBoolean(u"LocalOnly", true),
        request.getParamBoolean(u"IncludeQualifiers", true),
        request.getParamBoolean(u"IncludeClassOrigin", false), out(classes));
    request.answerEach(status, classes.get(), cim_class_toxml);
}

void KELVORhdle_getClass(Request& request) {
    CIMObjectPath* path = request.targetClass(
        request.require(request.text(u"ClassName"), u" - failed; ClassName parameter is null."));
    OwnedClass found;
    ReturnCode* status = request.kelvor.ozm_GetClass(path, request.getParamBoolean(u"LocalOnly", true),
                                                     request.getParamBoolean(u"IncludeQualifiers", true),
                                                     request.getParamBoolean(u"IncludeClassOrigin", false),
                                                     request.propertyList().get(), out(found));
    request.answerOne(status, found.get(), cim_class_toxml);
}

void KELVORhdle_createClass(Request& request) {
    CIMClass* newClass =
        request.require(request.cimClass(u"NewClass"), u" failed - NewClass parameter is null.");
    if (ReturnCode* undeclared = undeclaredAttribute(request)) return request.answer(undeclared);
    storeClass(request, newClass, request.kelvor.ozm_CreateClass);
}

void KELVORhdle_modifyClass(Request& request) {
    storeClass(
        request,
        request.require(request.cimClass(u"ModifiedClass"), u" - failed; ModifiedClass parameter is null."),
        request.kelvor.ozm_SetClass);
}

void KELVORhdle_deleteClass(Request& request) {
    CIMObjectPath* path = request.targetClass(
        request.require(request.text(u"ClassName"), u" failed - ClassName parameter is null."));
    request.answer(request.kelvor.ozm_DeleteClass(path));
}

}  // namespace kelvor::cimxml
