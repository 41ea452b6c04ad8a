#pragma once

#include "cmpihost.h"

namespace kelvor::cmpi {

/// The table that comes with every loaded provider.
extern const CMPIProviderIF kProviderOperations;

}  // namespace kelvor::cmpi
