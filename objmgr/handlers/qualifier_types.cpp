#include <mutex>

#include "checks/qualifier_checks.h"
#include "handlers/operations_table.h"
#include "handlers/request.h"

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

/// The repository refuses a change of a declaration for a limit that it notes, or for one of two reasons
/// that it does not tell.
ReturnCode* explained(uint32_t status, const Operation& operation, const CIMString* name,
                      const char16_t* change) {
    if (status != CIM_ERR_FAILED || !hasText(name) || refusalNoted())
        return fromStatus(status, operation.name, name);
    return newReturnCodeFmt(CIM_ERR_FAILED,
                            u"Qualifier type '%ls' is not %ls: classes use it, or it cannot be stored",
                            name->buffer, change);
}

/// The part of a handler that changes a declaration.
template <typename Call>
ReturnCode* changeDeclaration(const Operation& operation, const CIMString* name, const char16_t* change,
                              Call&& call) {
    const uint32_t status = forwardTo(kRepository, operation.name, [&] {
        const std::unique_lock changing(declarationChanges());
        return call();
    });
    ReturnCode* result = explained(status, operation, name, change);
    logResponse(operation.name, name, result);
    return result;
}

}  // namespace

ReturnCode* ozm_SetQualifierType(CIMObjectPath* path, CIMQualifierType* declaration) {
    const CIMString* name = declaration ? declaration->name : nullptr;
    return serve(kSetQualifierType, [&] {
        logReceived(kSetQualifierType.name, name);
        return changeDeclaration(kSetQualifierType, name, u"changed", [&] {
            return askRepository(&OZMREPFT::ozmrepSetQualifierType, path, declaration);
        });
    });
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
    return serve(kDeleteQualifierType, [&] {
        logReceived(kDeleteQualifierType.name, classNameOf(path));
        return changeDeclaration(kDeleteQualifierType, classNameOf(path), u"deleted",
                                 [&] { return askRepository(&OZMREPFT::ozmrepDeleteQualifierType, path); });
    });
}

ReturnCode* ozm_EnumQualTypes(CIMObjectPath* path, CIMList** declarations) {
    const auto fill = [&](CIMList* list) {
        const auto ask = [&] { return listQualifierTypes(path, list); };
        return fromStatus(forwardTo(kRepository, kEnumerateQualifierTypes.name, ask),
                          kEnumerateQualifierTypes.name, path ? path->nameSpace : nullptr);
    };
    return serveLogged(kEnumerateQualifierTypes, [&] {
        return collect<CIMQualifierType>(
            declarations, u"EnumerateQualifierTypes failed: no memory for the list of qualifier types", fill);
    });
}

}  // namespace kelvor::objmgr
