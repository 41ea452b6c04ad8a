// The adapters that the object manager loads itself and hands to the adapter framework.
#pragma once

#include <cstdint>

#include "kelvor/handle.h"

namespace kelvor::objmgr {

/// The provider adapter that the settings name, as the protocol "internal".
bool RegInternalProv(KelvorHandle* table);

/// The CIM-XML adapter of build mode, which then listens on the port.
bool registerBuildAdapter(KelvorHandle* table, const CIMString* nameSpace, uint16_t port);

}  // namespace kelvor::objmgr
