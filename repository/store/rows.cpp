/*
 * Reads rows of the store's tables, frees the heap data of rows handed out, and deletes single
 * rows or elements. The reads go straight to the tables and touch neither journal nor memos. The
 * deletions here go through removeAtOnce, which ends the journal and empties both memos once the
 * removal has run, so each of them stands alone and cannot be rolled back together with other
 * changes.
 */
#include "ozmrepository/rows.h"

#include "store/elements.h"

using namespace kelvor;
using namespace kelvor::repo;

namespace {

/// No entry point surrounds these deletions, so each ends the journal itself.
template <typename Removal>
OZMERROR removeAtOnce(Store& store, Removal&& removal) {
    // The code is kept instead of being returned at once, so that the steps below also follow a
    // failure: removeAll may have deleted some rows before the one that failed.
    const OZMERROR result = guarded(removal);
    store.journal.commit();
    store.memo = {};
    // Tables with a class memo make it forget before a change; this does so again after it, and
    // also for References, which has no class memo.
    store.classMemo.forget();
    return result;
}

// The row is looked up first because removeAll counts no match as a success; without find,
// deleting a row that is not there would succeed. A failed lookup returns before removeAtOnce, so
// journal and memos stay as they were.
template <typename Row, auto compareKeys>
OZMERROR deleteRow(Store& store, Table<Row, compareKeys>& table, const Row& key) {
    Held<Row> stored;
    OZM_TRY(table.find(key, stored));
    return removeAtOnce(store, [&] { return table.removeAll(key); });
}

// Releases what the row owns, not the row itself, whose storage remains the caller's.
template <typename Row>
OZMERROR freeRow(Row* row) {
    freeHeapDataOf(*row);
    return OZMERROR_SUCCESS;
}

}  // namespace

// ---- Reading

OZMERROR ozmrepintGetElementsByTypeID(OZMREPHANDLE* handle, OZMREPElementType type,
                                      OZMENUMERATOR** elements) {
    return handle->store->elements.select<repElementsTypeCompareFunc>({.type = type}, elements);
}

OZMERROR ozmrepintGetParents(OZMREPHANDLE* handle, const OZMDBID* classID, OZMENUMERATOR** rows) {
    const OZMREPHIERARCHYROW key = {*classID, OZMREPRelation::Parent};
    return handle->store->hierarchy.select<repHierarchyRelationCompareFunc>(key, rows);
}

OZMERROR ozmrepintGetQualifiersByElement(OZMREPHANDLE* handle, const OZMDBID* elementID,
                                         OZMENUMERATOR** rows) {
    return handle->store->qualifiers.select<repQualifiersElementCompareFunc>({*elementID}, rows);
}

// The caller chooses here whether the enumerator is read-only; the other selections in these
// functions take the default, which is true.
OZMERROR ozmrepintGetInstancePropsEnumerator(OZMREPHANDLE* handle, uint32_t readOnly,
                                             const OZMDBID* instanceID, OZMENUMERATOR** rows) {
    const OZMREPINSTANCEPROPROW key = {*instanceID};
    return handle->store->instanceProps.select<repInstancePropsInstanceCompareFunc>(key, rows, readOnly);
}

// On success the row may own heap data, which ozmrepintFreeReference releases.
OZMERROR ozmrepintQueryRefsPK(OZMREPHANDLE* handle, const OZMREPREFERENCEROW* key, OZMREPREFERENCEROW* row) {
    return handle->store->references.find(*key, *row);
}

OZMERROR ozmrepintFreeElement(OZMREPELEMENT* element) {
    return freeRow(element);
}

OZMERROR ozmrepintFreeQualifierType(OZMREPQUALIFIERTYPEREC* record) {
    return freeRow(record);
}

OZMERROR ozmrepintFreeQualifier(OZMREPQUALIFIERROW* row) {
    return freeRow(row);
}

OZMERROR ozmrepintFreeInstanceProp(OZMREPINSTANCEPROPROW* row) {
    return freeRow(row);
}

OZMERROR ozmrepintFreeReference(OZMREPREFERENCEROW* row) {
    return freeRow(row);
}

// ---- Deleting

OZMERROR ozmrepintDeleteElementByPK(OZMREPHANDLE* handle, const char16_t* name, uint8_t type,
                                    const OZMDBID* scopingID, OZMDBID* id) {
    Element element;
    OZM_TRY(ozmrepintGetElementByPK(handle, static_cast<ElementType>(type), *scopingID, name, element));
    // The name serves only to find the identifier, since rows of Elements are deleted by that. The
    // local element keeps it for the copy below, which is made only after the deletion has
    // succeeded and is left out when id is NULL.
    OZM_TRY(removeAtOnce(*handle->store, [&] { return ozmrepintDeleteElementByID(handle, element.id); }));
    return id ? ozmdbIDCopy(id, &element.id) : OZMERROR_SUCCESS;
}

OZMERROR ozmrepintDeleteHierarchy(OZMREPHANDLE* handle, const OZMREPHIERARCHYROW* key) {
    return deleteRow(*handle->store, handle->store->hierarchy, *key);
}

OZMERROR ozmrepintDeleteQualifier(OZMREPHANDLE* handle, const OZMREPQUALIFIERROW* key) {
    return deleteRow(*handle->store, handle->store->qualifiers, *key);
}

OZMERROR ozmrepintDeleteProperty(OZMREPHANDLE* handle, const OZMREPPROPERTYROW* key) {
    return deleteRow(*handle->store, handle->store->properties, *key);
}

OZMERROR ozmrepintDeleteParameter(OZMREPHANDLE* handle, const OZMREPPARAMETERROW* key) {
    return deleteRow(*handle->store, handle->store->parameters, *key);
}

OZMERROR ozmrepintDeleteReference(OZMREPHANDLE* handle, const OZMREPREFERENCEROW* key) {
    return deleteRow(*handle->store, handle->store->references, *key);
}

OZMERROR ozmrepintDeleteReturnType() {
    return OZMERROR_NOT_IMPLEMENTED;
}

// Starting empties the memo just as ending does, so the order and number of these calls do not
// matter. The shared class memo is left alone.
OZMERROR ozmrepintInitNamespaceCache(OZMREPHANDLE* handle) {
    return ozmrepintDeinitNamespaceCache(handle);
}

OZMERROR ozmrepintDeinitNamespaceCache(OZMREPHANDLE* handle) {
    handle->store->memo = {};
    return OZMERROR_SUCCESS;
}
