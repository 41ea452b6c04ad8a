// The security module, or the stubs that stand in for it.
#pragma once

#include "kelvor/security.h"

namespace kelvor::objmgr {

extern SECURITYFT security;

/// Replaces the stubs by the module that the settings name, when they turn security on.
bool loadModule(KelvorHandle* table, bool buildMode);
/// The stubs do not come back: whoever still asks is not let in unchecked.
void unloadSecurity();

}  // namespace kelvor::objmgr
