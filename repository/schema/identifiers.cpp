// From the names in paths, instances and references to the IDs of elements, and back.
#include "ozmrepository/conversions.h"
#include "store/directory.h"
#include "values/making.h"

using namespace kelvor;
using namespace kelvor::repo;

int namespaceFromCIMObjectPath(const CIMObjectPath* path, const char16_t** text) {
    const CIMString* nameSpace = getObjectPathNameSpace(path);
    if (!nameSpace) return 1;
    *text = nameSpace->buffer;
    return 0;
}

OZMERROR namespaceIDFromCIMObjectPath(OZMREPHANDLE* handle, const CIMObjectPath* path, OZMDBID* id) {
    const char16_t* name = nullptr;
    if (namespaceFromCIMObjectPath(path, &name) != 0) return OZMERROR_INVALID_PARAMETER;
    return viewOf(name).empty() ? OZMERROR_FAILURE : ozmrepintGetNamespaceID(handle, name, *id);
}

OZMERROR namespaceIDFromCIMInstance(OZMREPHANDLE* handle, const CIMInstance* instance, OZMDBID* id) {
    return namespaceIDFromCIMObjectPath(handle, instance->objectPath, id);
}

OZMERROR classIDFromCIMObjectPath(OZMREPHANDLE* handle, const OZMDBID* namespaceID, const CIMObjectPath* path,
                                  OZMDBID* id) {
    OZMDBID scope{};
    if (namespaceID && viewOf(getObjectPathNameSpace(path)).empty()) {
        scope = *namespaceID;
    } else {
        OZM_TRY(namespaceIDFromCIMObjectPath(handle, path, &scope));
    }
    const CIMString* name = getObjectPathName(path);
    return hasText(name) ? ozmrepintGetClassID(handle, scope, name->buffer, *id) : OZMERROR_INVALID_PARAMETER;
}

OZMERROR classIDFromCIMInstance(OZMREPHANDLE* handle, const CIMInstance* instance, OZMDBID* id) {
    return classIDFromCIMObjectPath(handle, nullptr, instance->objectPath, id);
}

/// The class that the reference declares, which a default may name a subclass of; else its default's.
OZMERROR classIDFromCIMProperty(OZMREPHANDLE* handle, const OZMDBID* namespaceID,
                                const CIMProperty* reference, OZMDBID* id) {
    const CIMValue* value = reference->value;
    if (!value) return OZMERROR_FAILURE;
    const CIMObjectPath declared = {.className = value->referenceClass};
    const bool hasPath = value->type == kTypeReference && value->data.reference;
    const bool hasDeclared = !viewOf(declared.className).empty();
    const CIMObjectPath* path = hasPath && !hasDeclared ? value->data.reference : &declared;
    return hasText(path->className) ? classIDFromCIMObjectPath(handle, namespaceID, path, id)
                                    : OZMERROR_NOT_FOUND;
}

OZMERROR classIDToCIMObjectPath(OZMREPHANDLE* handle, const OZMDBID* id, CIMObjectPath** path) {
    const KnownClass* known = nullptr;
    OZM_TRY(knownClass(handle, *id, known));
    return deliver(newClassObjectPathFromWide(known->name.c_str(), known->namespaceName.c_str(), nullptr),
                   path);
}

OZMERROR dictionaryFromStringList(const CIMList* names, OZMDICTIONARY** dictionary) {
    Owned<OZMDICTIONARY, ozmDictionaryDestroy> entries;
    OZM_TRY(ozmDictionaryCreate(0, out(entries)));
    for (const CIMString* name : elements<CIMString>(names)) {
        if (hasText(name)) OZM_TRY(ozmDictionaryAddEntry(entries.get(), name->buffer));
    }
    *dictionary = entries.release();
    return OZMERROR_SUCCESS;
}

int propertyInList(const CIMString* name, const CIMList* names) {
    return !names || findCIMString(names, name, 1, nullptr);
}
