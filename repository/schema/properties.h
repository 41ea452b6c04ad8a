// The properties of a class. Each is an element, with its default value in the Properties table.
#pragma once

#include "cimapi.h"
#include "schema/reading.h"
#include "store/elements.h"

namespace kelvor::repo {

/// Of two with one name the first is stored.
OZMERROR ozmrepintInsertProperties(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& classID,
                                   const CIMList* properties);

/// Those of the top class come first, then those of each subclass down to this one, each class's by name.
/// A property that is declared again moves to its new place and inherits qualifiers and key mark.
/// Restricted qualifiers are not inherited. A local read of a class that has none gives no list.
OZMERROR ozmrepintGetProperties(OZMREPHANDLE* handle, const KnownClass& known, const Reading& reading,
                                OwnedList<CIMProperty>& properties);

/// The element of a property that the class declares or inherits.
OZMERROR ozmrepintGetPropertyID(OZMREPHANDLE* handle, const KnownClass& known, const CIMString* name,
                                Element& property);

OZMERROR ozmrepintDeleteProperties(OZMREPHANDLE* handle, const OZMDBID& classID);

}  // namespace kelvor::repo
