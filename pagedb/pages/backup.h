// The full copy that lies beside the database file.
#pragma once

#include "pages/page_file.h"

namespace kelvor::db {

/// Reports how it went to the host.
OZMERROR backUp(const FileName& name);
OZMERROR restore(const FileName& name);

bool hasBackup(const FileName& name);
/// Whether the backup is a whole database that was closed cleanly.
bool hasUsableBackup(const FileName& name);

}  // namespace kelvor::db
