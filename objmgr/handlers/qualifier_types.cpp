#include <mutex>

#include "checks/qualifier_checks.h"
#include "handlers/operations_table.h"
#include "handlers/request.h"
#include "handlers/stored_values.h"

namespace kelvor::objmgr {
namespace {

constexpr Operation kSetQualifierType = {u"SetQualifierType", Counter::SetQualifier};
constexpr Operation kGetQualifierType = {u"GetQualifierTypes", Counter::GetQualifier};
constexpr Operation kDeleteQualifierType = {u"DeleteQualifierType", Counter::DeleteQualifier};
constexpr Operation kEnumerateQualifierTypes = {u"EnumerateQualifierTypes", Counter::EnumerateQualifiers};

uint32_t listQualifierTypes(CIMObjectPath* path, CIMList* list) {
    OwnedEnumerator declarations;
    const uint32_t status = askRepository(&OZMREPFT::ozmrepEnumerateQualifierTypes, path, out(declarations));
    if (status != CIM_ERR_SUCCESS) return status;
    const OZMERROR error = enumeratorToQualifierTypeList(declarations.get(), &list);
    return error == OZMERROR_SUCCESS ? CIM_ERR_SUCCESS : CIM_ERR_FAILED;
}

}  // namespace

/// The repository refuses a declaration for one of two reasons, and tells neither.
ReturnCode* explained(ReturnCode* result, const CIMString* name, const char16_t* change) {
    if (getErrorFromRetCode(result) != CIM_ERR_FAILED || !hasText(name)) return result;
    freeReturnCode(result);
    return newReturnCodeFmt(CIM_ERR_FAILED,
                            u"Qualifier type '%ls' is not %ls: classes use it, or it cannot be stored",
                            name->buffer, change);
}

ReturnCode* ozm_SetQualifierType(CIMObjectPath* path, CIMQualifierType* declaration) {
    const CIMString* name = declaration ? declaration->name : nullptr;
    ReturnCode* result = serve(kSetQualifierType, [&] {
        logReceived(kSetQualifierType.name, name);
        if (declaration) CIM_TRY(checkStorableValue(*declaration));
        const std::unique_lock changing(declarationChanges());
        ReturnCode* stored = fromStatus(
            forwardTo(kRepository, kSetQualifierType.name,
                      [&] { return askRepository(&OZMREPFT::ozmrepSetQualifierType, path, declaration); }),
            kSetQualifierType.name, name);
        logResponse(kSetQualifierType.name, name, stored);
        return stored;
    });
    return explained(result, name, u"changed");
}

ReturnCode* ozm_GetQualifierType(CIMString* nameSpace, CIMString* name, CIMQualifierType** declaration) {
    return receive(declaration, [&](CIMQualifierType** found) {
        return serveFromRepository(kGetQualifierType, name, [&] {
            const OwnedPath path(newClassObjectPathFromWide(nullptr, formatStringParam(nameSpace), nullptr));
            if (!path) return CIM_ERR_FAILED;
            return askRepository(&OZMREPFT::ozmrepGetQualifierType, path.get(), formatStringParam(name),
                                 found);
        });
    });
}

ReturnCode* ozm_DeleteQualifierType(CIMObjectPath* path) {
    return explained(serveFromRepository(kDeleteQualifierType, classNameOf(path),
                                         [&] {
                                             const std::unique_lock changing(declarationChanges());
                                             return askRepository(&OZMREPFT::ozmrepDeleteQualifierType, path);
                                         }),
                     classNameOf(path), u"deleted");
}

ReturnCode* ozm_EnumQualTypes(CIMObjectPath* path, CIMList** declarations) {
    const auto fill = [&](CIMList* list) {
        const auto ask = [&] { return listQualifierTypes(path, list); };
        return fromStatus(forwardTo(kRepository, kEnumerateQualifierTypes.name, ask), u"EnumQualTypes",
                          path ? path->nameSpace : nullptr);
    };
    return serveLogged(kEnumerateQualifierTypes, [&] {
        return collect<CIMQualifierType>(declarations, u"ozm_enumQualTypes: new CIMObjectPathList failed",
                                         fill);
    });
}

}  // namespace kelvor::objmgr
