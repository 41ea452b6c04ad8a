// The InstanceProps table: the values of a stored instance, and the keys of an external reference.
#pragma once

#include "cimapi.h"
#include "store/store.h"

namespace kelvor::repo {

/// OZMERROR_OBJECT_INVALID for a property that the class does not have.
OZMERROR ozmrepintInsertInstanceProps(OZMREPHANDLE* handle, const KnownClass& known,
                                      const OZMDBID& instanceID, const CIMList* properties);

/// Writes the listed properties, but never a key, and says whether a reference has changed.
OZMERROR ozmrepintModifyInstanceProps(OZMREPHANDLE* handle, const KnownClass& known,
                                      const OZMDBID& instanceID, const CIMList* properties,
                                      const CIMList* propertyList, bool& referenceChanged);

/// Puts the listed stored values into the properties, each in the place of its namesake or at the end.
OZMERROR ozmrepintReplaceInstanceProps(OZMREPHANDLE* handle, const OZMDBID& instanceID,
                                       const CIMList* propertyList, OwnedList<CIMProperty>& properties);

OZMERROR ozmrepintGetInstanceKeyProps(OZMREPHANDLE* handle, const OZMDBID& instanceID,
                                      OwnedList<CIMProperty>& keys);

OZMERROR ozmrepintDeleteInstanceProps(OZMREPHANDLE* handle, const OZMDBID& instanceID);

}  // namespace kelvor::repo
