// A namespace is an element in the root scope, and the scope of its classes.
#include "cursor.h"
#include "ozmrepository/conversions.h"
#include "store/elements.h"

using namespace kelvor;
using namespace kelvor::repo;

uint32_t ozmrepCreateNamespace(OZMREPHANDLE* handle, CIMObjectPath* path) {
    return serve(handle, Statistic::CreateNamespace, [&] {
        const CIMString* name = getObjectPathNameSpace(path);
        if (!name) return CIM_ERR_FAILED;
        if (viewOf(name).empty()) return CIM_ERR_INVALID_PARAMETER;
        OZMDBID id{};
        return statusOfInsert(
            ozmrepintInsertElement(handle, ElementType::Namespace, OZMREP_ROOT_SCOPE, name, 0, id));
    });
}

uint32_t ozmrepDeleteNamespace(OZMREPHANDLE* handle, CIMObjectPath* path) {
    return serve(handle, Statistic::DeleteNamespace, [&] {
        OZMDBID id{};
        OZM_TRY(statusOf(namespaceIDFromCIMObjectPath(handle, path, &id), CIM_ERR_NOT_FOUND));
        bool hasClasses = false;
        OZM_TRY(statusOf(ozmrepintHasScopedElements(handle, ElementType::Class, id, hasClasses)));
        if (hasClasses) return CIM_ERR_NAMESPACE_NOT_EMPTY;
        handle->store->memo = {};
        return statusOf(ozmrepintDeleteElementByID(handle, id), CIM_ERR_INVALID_NAMESPACE);
    });
}

uint32_t ozmrepEnumerateNamespaces(OZMREPHANDLE* handle, CIMObjectPath*, OZMENUMERATOR** names) {
    return serve(handle, Statistic::EnumerateNamespaces, [&] {
        IDs ids;
        OZM_TRY(statusOf(
            ozmrepintGetElementsByScopingID(handle, ElementType::Namespace, OZMREP_ROOT_SCOPE, ids)));
        if (ids.empty()) return CIM_ERR_NOT_FOUND;
        return enumerate(handle, std::move(ids), std::bind_front(copyElementName, handle), names);
    });
}
