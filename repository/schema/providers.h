// The Providers table: the name of the provider that serves a class.
#pragma once

#include "cimapi/records.h"
#include "store/store.h"

namespace kelvor::repo {

/// Registers the class's PROVIDER qualifier, if it has one, whether or not that is declared. It must be
/// a text of fewer than 64 characters.
OZMERROR classRegisterProvider(OZMREPHANDLE* handle, const OZMDBID& classID, const CIMClass& cimClass);

/// Registers the text of a property named PROVIDER, unless the class has a provider already. Any other
/// property registers nothing.
OZMERROR repPropertiesInsertProvider(OZMREPHANDLE* handle, const OZMDBID& classID,
                                     const CIMProperty& property);

OZMERROR ozmrepintDeleteProvider(OZMREPHANDLE* handle, const OZMDBID& classID);

}  // namespace kelvor::repo
