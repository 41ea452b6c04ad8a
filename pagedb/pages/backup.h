// The full copy that lies beside the database file.
#pragma once

#include "pages/page_file.h"

namespace kelvor::db {

/// Copies the file as it is. Reports how it went to the host.
OZMERROR backUp(const FileName& name);

/// Copies a sound file over its backup; faults in its pages give OZMERROR_OBJECT_INVALID, and the
/// backup stays as it was. When the backup may hold the same bytes, it is written only where they
/// differ. For a file whose pages are all on the disk.
OZMERROR backUpChecked(const FileName& name, bool backupMayMatch = true);

/// Puts a sound backup in the place of the file, which it checks page by page on the way. If asked, it
/// hands the new file out in locked, open and locked as openLocked leaves it from before it is in place.
OZMERROR restore(const FileName& name, OwnedFile* locked = nullptr);

bool hasBackup(const FileName& name);
/// Whether the backup is a whole database that was closed cleanly, with its catalogue.
bool hasUsableBackup(const FileName& name);

}  // namespace kelvor::db
