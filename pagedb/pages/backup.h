// The full copy that lies beside the database file.
#pragma once

#include "pages/page_file.h"

namespace kelvor::db {

/// Copies the file as it is. Reports how it went to the host.
OZMERROR backUp(const FileName& name);

/// Copies a sound file over a backup that does not hold the same bytes; faults in its pages give
/// OZMERROR_OBJECT_INVALID, and the backup stays as it was. For a file that no page manager has open.
OZMERROR backUpChecked(const FileName& name);

/// Puts a sound backup in the place of the file, which it checks page by page on the way.
OZMERROR restore(const FileName& name);

bool hasBackup(const FileName& name);
/// Whether the backup is a whole database that was closed cleanly, with its catalogue.
bool hasUsableBackup(const FileName& name);

}  // namespace kelvor::db
