#pragma once
// Backing up and restoring the whole database of the connection: an SQLite file through the
// library's online backup (a consistent copy while the program stays connected), a PostgreSQL
// database through pg_dump / pg_restore. The dialog, the automatic backup and mochuan-admin
// all use these two.
#include <QString>

#include "maintenance/backupreports.h"

// Writes a backup of the connected database to `file`, replacing an existing one only when the
// new backup is complete. Failure: EError with the reason; `file` is then as it was.
void BackupTo(const QString& file, const TProgress& progress = {});

// Replaces the connected database with the backup in `file`, after checking that the file is a
// backup of ours. Refused (EError, nothing changed) when it is not; a failure later puts the old
// database back. The connection is open on whichever database stands afterwards.
void RestoreFrom(const QString& file, const TProgress& progress = {});
