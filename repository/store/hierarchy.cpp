/*
 * Writes inheritance rows in pairs, one seen from the class and one from the ancestor, so that
 * ancestors and descendants are both read as one range of the table. Insertion climbs the direct
 * parent rows of the superclass, which must therefore be in the table before its subclass. Removal
 * works backwards from the class's own parent rows to find those that name it elsewhere.
 */
#include "store/hierarchy.h"

namespace kelvor::repo {
namespace {

using Row = OZMREPHIERARCHYROW;

/// The same relation seen from its other end.
Row mirrorOf(const Row& parentRow) {
    // {C, Parent, 1, B} becomes {B, Child, 1, C}; the direct mark is the same from both ends.
    return {parentRow.relatedID, OZMREPRelation::Child, parentRow.direct, parentRow.elementID};
}

// The namespace stands where a superclass would, marked direct, so the functions that list
// subclasses list top classes too.
Row topClassRow(const OZMDBID& namespaceID, const OZMDBID& classID) {
    return {namespaceID, OZMREPRelation::Child, 1, classID};
}

template <auto partialKey>
OZMERROR collectRelated(OZMREPHANDLE* handle, const Row& key, IDs& related) {
    return handle->store->hierarchy.forEach<partialKey>(key, [&](const Row& row) {
        related.push_back(row.relatedID);
        return OZMERROR_SUCCESS;
    });
}

}  // namespace

OZMERROR ozmrepintInsertRootHierarchy(OZMREPHANDLE* handle, const OZMDBID& namespaceID,
                                      const OZMDBID& classID) {
    return handle->store->hierarchy.insert(topClassRow(namespaceID, classID));
}

OZMERROR ozmrepintInsertHierarchy(OZMREPHANDLE* handle, const OZMDBID& classID, const OZMDBID& superclassID) {
    IDs ancestors;
    OZM_TRY(readLineage(handle, superclassID, ancestors));
    for (const OZMDBID& ancestor : ancestors) {
        // The lineage starts with the superclass itself, and only that one is direct. With B under
        // A, inserting C under B writes C-B with direct 1, then C-A with direct 0, each with its
        // mirror.
        const Row row = {classID, OZMREPRelation::Parent, sameID(ancestor, superclassID), ancestor};
        OZM_TRY(handle->store->hierarchy.insert(row));
        OZM_TRY(handle->store->hierarchy.insert(mirrorOf(row)));
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintDeleteHierarchyByElement(OZMREPHANDLE* handle, const OZMDBID& namespaceID,
                                           const OZMDBID& classID) {
    auto& table = handle->store->hierarchy;
    std::vector<Row> childRows = {topClassRow(namespaceID, classID)};
    OZM_TRY(table.forEach<repHierarchyRelationCompareFunc>({classID, OZMREPRelation::Parent},
                                                           [&](const Row& row) {
                                                               // Gathered now and removed after the walk, so the
                                                               // table does not change under it. This must precede
                                                               // the removal of the class's own rows, which alone
                                                               // tell which ancestors to visit.
                                                               childRows.push_back(mirrorOf(row));
                                                               return OZMERROR_SUCCESS;
                                                           }));
    for (const Row& row : childRows) OZM_TRY(table.removeAll(row));
    return table.removeAll<repHierarchyElementCompareFunc>({classID});
}

OZMERROR ozmrepintGetChildren(OZMREPHANDLE* handle, const OZMDBID& id, IDs& children) {
    // Leaves direct out of the key, so both kinds come back, those with 0 first.
    return collectRelated<repHierarchyRelationCompareFunc>(handle, {id, OZMREPRelation::Child}, children);
}

OZMERROR ozmrepintGetCloseRelation(OZMREPHANDLE* handle, const OZMDBID& id, OZMREPRelation relation,
                                   IDs& related) {
    return collectRelated<repHierarchyDirectCompareFunc>(handle, {id, relation, 1}, related);
}

OZMERROR ozmrepintGetDirectParentID(OZMREPHANDLE* handle, const OZMDBID& classID, OZMDBID& parentID) {
    IDs parents;
    OZM_TRY(ozmrepintGetCloseRelation(handle, classID, OZMREPRelation::Parent, parents));
    if (parents.empty()) return OZMERROR_NOT_FOUND;
    // A superclass is older than its subclass. This keeps a damaged file from making a circle.
    if (compareIds(parents.front(), classID) >= 0) return OZMERROR_OBJECT_INVALID;
    parentID = parents.front();
    return OZMERROR_SUCCESS;
}

OZMERROR readLineage(OZMREPHANDLE* handle, const OZMDBID& classID, IDs& lineage) {
    OZMERROR climbed = OZMERROR_SUCCESS;
    // Each parent found has a smaller ID than its class, so the climb ends. The lookup reads its
    // class from the list and not from id, which it overwrites. Reaching the top gives
    // OZMERROR_NOT_FOUND, the normal end; another error leaves the part climbed so far in lineage.
    for (OZMDBID id = classID; climbed == OZMERROR_SUCCESS;) {
        lineage.push_back(id);
        climbed = ozmrepintGetDirectParentID(handle, lineage.back(), id);
    }
    return ignoringNotFound(climbed);
}

}  // namespace kelvor::repo
