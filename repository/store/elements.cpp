/*
 * Turns requests about named elements into rows and keys for the elements table. A lookup by name
 * fills a key row with type, scope and name; whatever needs the name back goes through the lookup
 * by ID. Element owns a long name's heap data, so text must be copied out before the Element
 * leaves its scope.
 */
#include "store/elements.h"

#include "cimapi.h"

namespace kelvor::repo {

OZMERROR ozmrepintInsertElement(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope,
                                const CIMString* name, uint32_t flags, OZMDBID& id) {
    // Comes before name->buffer is read and before the table is touched.
    if (viewOf(name).empty()) return OZMERROR_OBJECT_INVALID;
    Element element;
    element.type = type;
    element.scopingID = scope;
    // A property or method starts with its scope as its origin; other types have none.
    element.originID = type == ElementType::Property || type == ElementType::Method ? scope : OZMDB_NO_ID;
    element.flags = flags;
    OZM_TRY(setText(element.name, name->buffer));
    return handle->store->elements.insert(element, &id);
}

OZMERROR ozmrepintGetElementByPK(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope,
                                 const char16_t* name, Element& element) {
    Element key;
    key.type = type;
    key.scopingID = scope;
    OZM_TRY(setText(key.name, name));
    return handle->store->elements.find(key, element);
}

OZMERROR ozmrepintGetElementsByScopingID(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope,
                                         IDs& ids) {
    return forEachElement(handle, type, scope, [&](const OZMREPELEMENT& element) {
        ids.push_back(element.id);
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmrepintHasScopedElements(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope, bool& any) {
    OwnedEnumerator scoped;
    // The enumerator is only a probe and is dropped at once. Finding nothing is an answer, not a
    // failure; other errors pass through with any set to false.
    const OZMERROR selected = handle->store->elements.select<repElementsScopeCompareFunc>(
        {.type = type, .scopingID = scope}, out(scoped));
    any = selected == OZMERROR_SUCCESS;
    return ignoringNotFound(selected);
}

OZMERROR copyElementName(OZMREPHANDLE* handle, const OZMDBID& id, void* buffer, uint32_t characters) {
    Element element;
    OZM_TRY(ozmrepintGetElementByID(handle, id, element));
    return ozmdbVarStringCopy(&element.name.string, static_cast<char16_t*>(buffer), characters);
}

OZMERROR readStoredName(OZMREPHANDLE* handle, const OZMDBID& id, StoredName& name) {
    Element element;
    OZM_TRY(ozmrepintGetElementByID(handle, id, element));
    name.id = id;
    // Counted in UTF-8 bytes, which are never fewer than the UTF-16 units: é is two bytes but one
    // unit.
    name.storedLength = element.name.string.length;
    return getWideText(element.name.string, name.text);
}

OZMERROR getWideText(const OZMDBVarString& string, std::u16string& text) {
    std::string_view utf8;
    OZM_TRY(getText(string, utf8));
    return appendConverted(text, utf8, OnMalformed::Fail) ? OZMERROR_SUCCESS : OZMERROR_INVALID_FORMAT;
}

}  // namespace kelvor::repo
