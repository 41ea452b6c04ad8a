// Opening, closing, copying and checking the database file.
//
// There is no journal. Beside the file F lies a full copy, F.backup, made at each checkpoint: a
// start, a backup while running and a clean close, each unless the copy holds F already. After a
// crash the next start puts that copy in F's place, so what was changed since the last checkpoint is
// lost and nothing else. A checkpoint that cannot be written fails its caller, the start's included.
#pragma once

#include <cstdint>

#include "ozmlib/errors.h"

struct OZMDBHandle;
struct OZMDBTableInfo;

/// Opens the file, restores it from its backup when it is missing, was not closed cleanly or has a
/// header or catalogue that cannot be trusted, or creates it (*created = 1). OZMERROR_OBJECT_INVALID
/// for a damaged file without a sound backup (a crashed one that has lost pages among them), and for
/// one whose pages or chains fail the check; the files are then left as they are. The cache holds cacheBytes
/// / 2048 + 4 pages. The name has fewer than 260 characters; a relative one is resolved now, and a symbolic
/// link stays one: the file is written where it leads, and a link to a file that does not exist is refused
/// with OZMERROR_NOT_FOUND. OZMERROR_OBJECT_IN_USE when another process has the file open,
/// OZMERROR_ALREADY_INITIALIZED when this one has a database open.
OZM_API OZMERROR ozmdbInitialize(const char16_t* fileName, uint32_t cacheBytes, OZMDBHandle** database,
                                 uint32_t* created);

/// ozmdbInitialize for a caller that opens these tables, given in the order in which it creates them.
/// Before anything is copied, a file that was closed cleanly must then have a catalogue that names no
/// other chain than these tables, their indexes and the engine's own, each with its shape and a root
/// page of its kind, and that lacks none of them unless it lacks all that come after it too. A file
/// that fails is restored from a sound backup, or refused with OZMERROR_OBJECT_INVALID.
OZM_API OZMERROR ozmdbInitializeWithTables(const char16_t* fileName, uint32_t cacheBytes,
                                           const OZMDBTableInfo* tables, uint32_t tableCount,
                                           OZMDBHandle** database, uint32_t* created);

/// The close, then a checkpoint, which checks every page as it copies, while the file is still locked.
/// Tables and enumerators must have been closed. The handle is freed and the file let go even on
/// failure; the next start then goes back to the last checkpoint, or, when only the checkpoint failed,
/// makes it. A damaged page keeps the old backup and the file marked open (OZMERROR_OBJECT_INVALID), so
/// that the next start restores it. A failure notes how far the close came (ozmTakeRefusal).
OZM_API OZMERROR ozmdbDeinitialize(OZMDBHandle* database);

/// A checkpoint: call it only where the tables agree with each other. It costs nothing when nothing
/// has changed since the last one. It checks every page as it copies: a damaged one, like a sync of
/// the file that fails, keeps the old backup and gives the file up. From then on it answers
/// OZMERROR_OBJECT_INVALID, with a reason noted for the caller (ozmTakeRefusal), every change fails
/// and the file stays marked open, so that the next start restores the backup.
OZM_API OZMERROR ozmdbBackupDatabaseWhileRunning(OZMDBHandle* database);

/// For a caller whose own change has failed half-way and cannot be undone. Every later operation fails
/// with OZMERROR_IO_ERROR, and every checkpoint with OZMERROR_OBJECT_INVALID, each with the reason noted
/// for the caller (ozmTakeRefusal), so that the next start goes back to the last checkpoint.
OZM_API void ozmdbMarkDamaged(OZMDBHandle* database);

/// Frees the handle, closes nothing and answers OZMERROR_FAILURE.
OZM_API OZMERROR ozmdbForgetHandle(OZMDBHandle* database);

/// The system tables for long values, which ozmdbInitialize and ozmdbDeinitialize open and close.
OZM_API OZMERROR ozmdbInitVarStringTable(OZMDBHandle* database);
OZM_API OZMERROR ozmdbDeinitVarStringTable();
OZM_API OZMERROR ozmdbInitBinaryTable(OZMDBHandle* database);
OZM_API OZMERROR ozmdbDeinitBinaryTable();

// The checks read a closed file and count its faults in *errors. They answer 1 when the header could
// be read, else 0 with one error.

/// Checks that the file was closed cleanly and has the size that its header states.
OZM_API int ozmdbValidateFile(const char16_t* fileName, uint32_t ignored, uint32_t* errors);
/// Checks every page and the links between them, and lists the links on standard output.
OZM_API int ozmdbValidatePages(const char16_t* fileName, uint32_t ignored, uint32_t* errors);
