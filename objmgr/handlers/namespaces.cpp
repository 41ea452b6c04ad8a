#include "handlers/name_listing.h"
#include "handlers/operations_table.h"
#include "handlers/request.h"

namespace kelvor::objmgr {
namespace {

constexpr Operation kCreateNamespace = {u"CreateNamespace", Counter::CreateNamespace};
constexpr Operation kDeleteNamespace = {u"DeleteNamespace", Counter::DeleteNamespace};
constexpr Operation kEnumerateNamespaces = {u"EnumerateNamespaces", Counter::EnumerateNamespaces};

ReturnCode* createNamespace(const CIMInstance* description, CIMObjectPath** created) {
    constexpr CIMString kName = borrowString(u"Name");
    if (!description) return failure(CIM_ERR_INVALID_PARAMETER, u"Instance is NULL");
    void* data = nullptr;
    CIM_TRY(getValueOfInstProperty(description, &kName, &data, kTypeString));
    const auto* givenName = static_cast<const CIMString*>(data);
    if (viewOf(givenName).empty()) return failure(CIM_ERR_INVALID_NAMESPACE, u"Namespace name is NULL");

    // The answer is made first, so that a namespace is never created and then reported as a failure.
    OwnedString name(newInternalNamespaceString(givenName));
    const OwnedPath path(name ? newObjectPath(nullptr, name.release(), nullptr, nullptr, nullptr) : nullptr);
    if (!path) return outOfMemory();
    // Named by its key Name, the namespace as it is stored.
    OwnedPath answer(
        newClassObjectPathFromWide(u"CIM_Namespace", formatStringParam(path->nameSpace), nullptr));
    OwnedString keyName(newCIMString(kName.buffer));
    OwnedString keyText(copyCIMString(path->nameSpace));
    OwnedValue keyValue(keyText ? newCIMValue(kTypeString, keyText.release()) : nullptr);
    if (!answer || !keyName || !keyValue) return outOfMemory();
    CIMProperty* key = newPropertyKey(keyName.get(), nullptr, keyValue.get());
    if (!key) return outOfMemory();
    disown(keyName, keyValue);
    if (!isSuccessfulFree(objectPathAddKey(answer.get(), key))) return outOfMemory();

    const uint32_t status = forwardTo(kRepository, kCreateNamespace.name, [&] {
        return askRepository(&OZMREPFT::ozmrepCreateNamespace, path.get());
    });
    if (status == CIM_ERR_SUCCESS) *created = answer.release();
    if (status == CIM_ERR_INVALID_PARAMETER)
        return newReturnCodeFmt(status, u"'%ls' is no valid namespace name", givenName->buffer);
    return status == CIM_ERR_SUCCESS ? success() : fromStatus(status, kCreateNamespace.name, path->nameSpace);
}

uint32_t listNamespaces(CIMObjectPath* path, CIMList* paths) {
    OwnedEnumerator names;
    const uint32_t status = askRepository(&OZMREPFT::ozmrepEnumerateNamespaces, path, out(names));
    if (status != CIM_ERR_SUCCESS) return status;
    return appendNamespacePaths(names.get(), paths) == OZMERROR_SUCCESS ? CIM_ERR_SUCCESS : CIM_ERR_FAILED;
}

}  // namespace

ReturnCode* ozm_CreateNamespace(CIMInstance* description, CIMObjectPath** created) {
    return serve(kCreateNamespace, [&] {
        logReceived(kCreateNamespace.name);
        return createNamespace(description, created);
    });
}

ReturnCode* ozm_DeleteNamespace(CIMObjectPath* path) {
    return serveFromRepository(kDeleteNamespace, getObjectPathNameSpace(path),
                               [&] { return askRepository(&OZMREPFT::ozmrepDeleteNamespace, path); });
}

ReturnCode* ozm_EnumNamespace(CIMObjectPath* path, int, CIMList** paths) {
    return serveLogged(kEnumerateNamespaces, [&] {
        return collect<CIMObjectPath>(
            paths, u"EnumerateNamespaces failed: no memory for the list of namespaces", [&](CIMList* list) {
                const uint32_t status = between(u"Forwarding EnumerateNamespaces request to repository",
                                                u"Returned EnumerateNamespace request from repository",
                                                [&] { return listNamespaces(path, list); });
                return fromStatus(status, kEnumerateNamespaces.name);
            });
    });
}

}  // namespace kelvor::objmgr
