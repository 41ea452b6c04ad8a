// The Qualifiers table: the value of each qualifier of a class, a member or a parameter. Its name and
// flavors are those of its declaration.
#pragma once

#include "cimapi.h"
#include "store/store.h"

namespace kelvor::repo {

/// Drops a qualifier that the namespace does not declare. Of two with one name the first is stored.
OZMERROR ozmrepintInsertQualifiers(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& elementID,
                                   const CIMList* qualifiers);

/// In the order in which they were declared. An element without any gets no list.
OZMERROR ozmrepintGetQualifierListByElement(OZMREPHANDLE* handle, const OZMDBID& elementID,
                                            OwnedList<CIMQualifier>& qualifiers);

OZMERROR ozmrepintDeleteQualifiers(OZMREPHANDLE* handle, const OZMDBID& elementID);

/// Walks the whole table.
OZMERROR ozmrepintIsQualifierTypeUsed(OZMREPHANDLE* handle, const OZMDBID& qualifierTypeID, bool& used);

}  // namespace kelvor::repo
