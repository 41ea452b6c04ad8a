#include "handlers/name_listing.h"
#include "handlers/operations_table.h"
#include "handlers/request.h"

namespace kelvor::objmgr {
namespace {

constexpr Operation kCreateNamespace = {u"CreateNamespace", Counter::CreateNamespace};
constexpr Operation kDeleteNamespace = {u"DeleteNamespace", Counter::DeleteNamespace};
constexpr Operation kEnumerateNamespaces = {u"EnumerateNamespaces", Counter::EnumerateNamespaces};

bool isWhiteSpace(char16_t unit) {
    constexpr std::u16string_view kSpaces = u" \u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    return kSpaces.find(unit) != std::u16string_view::npos || (unit >= 0x2000 && unit <= 0x200A);
}

bool isControl(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

/// What keeps the name that a client gives a new namespace from being one, or NULL. A name is parts
/// joined by '/', each of which a path must carry as it stands: a ':' would part it from a host, and
/// white space or control characters would not come back from a client the same. Only a new name is
/// judged, so that namespaces that were stored before this rule are still served.
const char16_t* faultOfNamespaceName(std::u16string_view name) {
    if (name.starts_with(u'/') || name.ends_with(u'/') || name.find(u"//") != std::u16string_view::npos)
        return u"one of its parts is empty";
    for (const char16_t unit : name) {
        if (isControl(unit)) return u"it holds a control character";
        if (isWhiteSpace(unit)) return u"it holds white space";
        if (unit == u':') return u"it holds a ':'";
    }
    return nullptr;
}

ReturnCode* createNamespace(const CIMInstance* description, CIMObjectPath** created) {
    constexpr CIMString kName = borrowString(u"Name");
    if (!description) return failure(CIM_ERR_INVALID_PARAMETER, u"Instance is NULL");
    void* data = nullptr;
    CIM_TRY(getValueOfInstProperty(description, &kName, &data, kTypeString));
    const auto* givenName = static_cast<const CIMString*>(data);
    if (viewOf(givenName).empty()) return failure(CIM_ERR_INVALID_NAMESPACE, u"Namespace name is NULL");
    if (const char16_t* fault = faultOfNamespaceName(viewOf(givenName))) {
        return newReturnCodeFmt(CIM_ERR_INVALID_PARAMETER, u"'%ls' is no valid namespace name: %ls",
                                givenName->buffer, fault);
    }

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
