// The Hierarchy table: inheritance as its transitive closure. A class has a parent row for each of its
// ancestors, and each ancestor a child row for it. A top class has only a child row of its namespace.
#pragma once

#include "store/store.h"

namespace kelvor::repo {

OZMERROR ozmrepintInsertRootHierarchy(OZMREPHANDLE* handle, const OZMDBID& namespaceID,
                                      const OZMDBID& classID);
OZMERROR ozmrepintInsertHierarchy(OZMREPHANDLE* handle, const OZMDBID& classID, const OZMDBID& superclassID);

/// Removes the class's own rows, and those of its ancestors or its namespace that name it.
OZMERROR ozmrepintDeleteHierarchyByElement(OZMREPHANDLE* handle, const OZMDBID& namespaceID,
                                           const OZMDBID& classID);

/// The indirect subclasses and then the direct ones, each in the order of their creation. Of a
/// namespace, its top classes.
OZMERROR ozmrepintGetChildren(OZMREPHANDLE* handle, const OZMDBID& id, IDs& children);
/// The direct subclasses, or the superclass.
OZMERROR ozmrepintGetCloseRelation(OZMREPHANDLE* handle, const OZMDBID& id, OZMREPRelation relation,
                                   IDs& related);
/// OZMERROR_NOT_FOUND for a top class.
OZMERROR ozmrepintGetDirectParentID(OZMREPHANDLE* handle, const OZMDBID& classID, OZMDBID& parentID);

/// The class itself, then its ancestors from the nearest to the top.
OZMERROR readLineage(OZMREPHANDLE* handle, const OZMDBID& classID, IDs& lineage);

}  // namespace kelvor::repo
