#include "store/directory.h"

#include <algorithm>

#include "store/elements.h"
#include "store/hierarchy.h"

namespace kelvor::repo {
namespace {

OZMERROR idOfName(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope, const char16_t* name,
                  OZMDBID& id) {
    const auto load = [&](OZMDBID& loaded) {
        Element element;
        OZM_TRY(ozmrepintGetElementByPK(handle, type, scope, name, element));
        loaded = element.id;
        return OZMERROR_SUCCESS;
    };
    return guarded([&] {
        const OZMDBID* found = nullptr;
        OZM_TRY(recall(handle->store->memo.elementIDs[numberOf(scope)], viewOf(name), found, load));
        id = *found;
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmrepintGetNamespaceName(OZMREPHANDLE* handle, const OZMDBID& id, std::u16string& name) {
    Element element;
    OZM_TRY(ozmrepintGetElementByID(handle, id, element));
    return getWideText(element.name.string, name);
}

}  // namespace

OZMERROR ozmrepintGetNamespaceID(OZMREPHANDLE* handle, const char16_t* name, OZMDBID& id) {
    return idOfName(handle, ElementType::Namespace, OZMREP_ROOT_SCOPE, name, id);
}

OZMERROR ozmrepintGetClassID(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const char16_t* name,
                             OZMDBID& id) {
    return idOfName(handle, ElementType::Class, namespaceID, name, id);
}

OZMERROR knownClass(OZMREPHANDLE* handle, const OZMDBID& classID, const KnownClass*& known) {
    return recall(handle->store->memo.classes, numberOf(classID), known, [&](KnownClass& loaded) {
        Element element;
        OZM_TRY(ozmrepintGetElementByID(handle, classID, element));
        if (element.type != ElementType::Class) return OZMERROR_NOT_FOUND;
        loaded.namespaceID = element.scopingID;
        OZM_TRY(getWideText(element.name.string, loaded.name));
        OZM_TRY(ozmrepintGetNamespaceName(handle, loaded.namespaceID, loaded.namespaceName));
        return readLineage(handle, classID, loaded.lineage);
    });
}

bool ozmrepintIsClassA(const KnownClass& known, const OZMDBID& baseID) {
    return std::any_of(known.lineage.begin(), known.lineage.end(),
                       [&](const OZMDBID& id) { return sameID(id, baseID); });
}

OZMERROR classOfInstance(OZMREPHANDLE* handle, const OZMDBID& instanceID, OZMDBID& classID) {
    Element element;
    OZM_TRY(ozmrepintGetElementByID(handle, instanceID, element));
    if (element.type != ElementType::Instance && element.type != ElementType::ExternalReference) {
        return OZMERROR_NOT_FOUND;
    }
    classID = element.scopingID;
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::repo
