/*
 * Answers requests about classes, turning the status of the repository into a ReturnCode that
 * names the operation and its subject. Creation checks the class first and holds the lock on
 * qualifier declarations from before the checks until the repository has answered. The
 * enumerations go through helpers that convert what the repository enumerates into a list and keep
 * an unknown class apart from other failures.
 */
#include "checks/class_checks.h"
#include "checks/qualifier_checks.h"
#include "handlers/name_listing.h"
#include "handlers/operations_table.h"
#include "handlers/request.h"

namespace kelvor::objmgr {
namespace {

constexpr Operation kCreateClass = {u"CreateClass", Counter::CreateClass};
constexpr Operation kGetClass = {u"GetClass", Counter::GetClass};
constexpr Operation kSetClass = {u"SetClass", Counter::SetClass};
constexpr Operation kDeleteClass = {u"DeleteClass", Counter::DeleteClass};
constexpr Operation kEnumerateClasses = {u"EnumerateClasses", Counter::EnumerateClasses};
constexpr Operation kEnumerateClassNames = {u"EnumerateClassNames", Counter::EnumerateClassNames};

// Gives NULL for a missing class, so that a request without one can still be logged and refused.
const CIMString* subjectOf(const CIMClass* cimClass) {
    return cimClass ? getClassName(cimClass) : nullptr;
}

ReturnCode* listClassNames(CIMObjectPath* path, bool deep, CIMList* paths) {
    OwnedEnumerator names;
    const uint32_t status = askRepository(&OZMREPFT::ozmrepEnumerateClassNames, path, deep, out(names));
    // Instance enumerations ask for class names too, so the answers name no operation.
    if (status == CIM_ERR_INVALID_CLASS) return noSuchClass(status, path);
    if (status == CIM_ERR_INVALID_NAMESPACE) return noSuchNamespace(path);
    if (status != CIM_ERR_SUCCESS) return fromStatus(status, kEnumerateClassNames.name);
    // The namespace comes from the request, since the enumerator is passed along with it to build
    // full paths from the names.
    const OZMERROR error = appendClassPaths(names.get(), getObjectPathNameSpace(path), paths);
    if (error == OZMERROR_SUCCESS) return success();
    return newReturnCodeFmt(CIM_ERR_FAILED, u"The names of the classes could not be collected: %ls",
                            whatFailed(error));
}

// The status is passed in because the caller has already asked the repository. The enumerator is
// read only after success.
ReturnCode* listClasses(CIMObjectPath* path, uint32_t status, OZMENUMERATOR* classes, CIMList** list) {
    if (status == CIM_ERR_INVALID_CLASS) return noSuchClass(status, path);
    // The path may still be NULL here, since ozm_EnumClasses does not refuse one as
    // ozm_EnumClassNames does.
    if (status != CIM_ERR_SUCCESS)
        return fromStatus(status, kEnumerateClasses.name, path ? path->nameSpace : nullptr);
    const OZMERROR error = enumeratorToClassList(classes, list);
    if (error == OZMERROR_SUCCESS) return success();
    return newReturnCodeFmt(CIM_ERR_FAILED,
                            u"EnumerateClasses failed: the classes that the repository found could not be "
                            u"collected: %ls",
                            whatFailed(error));
}

}  // namespace

ReturnCode* ozm_CreateClass(CIMObjectPath* path, CIMClass* newClass) {
    return serve(kCreateClass, [&] {
        logReceived(kCreateClass.name, subjectOf(newClass));
        // Lives to the end of the lambda and so covers both the checks and the storing. Released
        // in between, it would let a declaration that was just checked be changed or deleted. As
        // it is shared, several classes can be created at the same time.
        const std::shared_lock checked(declarationChanges());
        // A refused class leaves here, so it neither reaches the repository nor gets the response
        // log below.
        CIM_TRY(checkNewClass(newClass));
        ReturnCode* result =
            fromStatus(forwardTo(kRepository, kCreateClass.name,
                                 [&] { return askRepository(&OZMREPFT::ozmrepCreateClass, path, newClass); }),
                       kCreateClass.name, subjectOf(newClass));
        logResponse(kCreateClass.name, subjectOf(newClass), result);
        return result;
    });
}

ReturnCode* ozm_GetClass(CIMObjectPath* path, int localOnly, int includeQualifiers, int includeClassOrigin,
                         CIMList* propertyNames, CIMClass** found) {
    // The repository writes to the pointer that receive supplies, not directly to the one of the
    // caller.
    return receive(found, [&](CIMClass** read) {
        return serveFromRepository(kGetClass, classNameOf(path), [&] {
            return askRepository(&OZMREPFT::ozmrepGetClass, path, localOnly, includeQualifiers,
                                 includeClassOrigin, propertyNames, read);
        });
    });
}

ReturnCode* ozm_SetClass(CIMObjectPath*, CIMClass* modified) {
    return serve(kSetClass, [&] {
        logReceived(kSetClass.name, subjectOf(modified));
        return newReturnCodeFmt(CIM_ERR_FAILED, u"ozm_SetClass: Class sanity check failed for %ls.",
                                formatStringParam(subjectOf(modified)));
    });
}

ReturnCode* ozm_DeleteClass(CIMObjectPath* path) {
    return serveLogged(kDeleteClass, path, [&] {
        CIM_LOG(kLogDebug, u"Forwarding DeleteClass request to repository");
        // The status names the class from the path, as no class object comes with this request.
        return fromStatus(askRepository(&OZMREPFT::ozmrepDeleteClass, path), kDeleteClass.name,
                          classNameOf(path));
    });
}

ReturnCode* ozm_EnumClassNames(CIMObjectPath* path, int deep, CIMList** paths) {
    return serveLogged(kEnumerateClassNames, [&] {
        logPath(u"ObjectPath:", path);
        logFlag(u"Deep", deep);
        // Tested before a list is made, because the namespace is needed for each path that
        // listClassNames builds.
        if (!path || !hasText(path->nameSpace))
            return failure(CIM_ERR_INVALID_PARAMETER, u"Object Path namespace is NULL");

        // Only the value 1 asks for a deep listing; collect makes the list and listClassNames
        // fills it.
        ReturnCode* result =
            collect<CIMObjectPath>(paths, u"Insufficient Memory to allocate list",
                                   [&](CIMList* list) { return listClassNames(path, deep == 1, list); });
        CIM_LOG(kLogDebug, u"Returned EnumerateClassNames request from repository");
        return result;
    });
}

ReturnCode* ozm_EnumClasses(CIMObjectPath* path, int deep, int localOnly, int includeQualifiers,
                            int includeClassOrigin, CIMList** classes) {
    return serveLogged(kEnumerateClasses, [&] {
        logPath(u"ObjectPath:", path);
        logFlag(u"Deep", deep);
        logFlag(u"Local Only", localOnly);
        logFlag(u"Include Qualifiers", includeQualifiers);
        logFlag(u"Include class origin", includeClassOrigin);

        // Declared outside the call to receive, so that the enumerator is still there while
        // listClasses converts it.
        OwnedEnumerator found;
        const uint32_t status =
            askRepository(&OZMREPFT::ozmrepEnumerateClasses, path, deep == 1, localOnly == 1,
                          includeQualifiers == 1, includeClassOrigin == 1, out(found));
        // Runs after a failed status too, since listClasses is what turns that status into the
        // answer.
        ReturnCode* result =
            receive(classes, [&](CIMList** list) { return listClasses(path, status, found.get(), list); });
        CIM_LOG(kLogDebug, u"Returned EnumerateClasses request from repository");
        return result;
    });
}

}  // namespace kelvor::objmgr
