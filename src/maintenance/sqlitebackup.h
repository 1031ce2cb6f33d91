#pragma once
// Backup and restore of an SQLite database file. Only the SQLite library opens database files:
// a plain copy of a file in use could catch it half-written, and closing any descriptor of it
// would drop the locks this process holds on it.
#include <QString>
#include <functional>

#include "maintenance/backupreports.h"

// A consistent copy of `source` (open or not, by this or another program) into `target`, made in
// a hidden file beside the target and renamed over it when complete. The copy is left in
// rollback-journal mode, a single file that travels on its own.
void SqliteBackupFile(const QString& source, const QString& target, const TProgress& progress);

// Why `file` is not a complete, sound database of ours; empty when it is.
QString SqliteBackupFileProblem(const QString& file, const TProgress& progress);

// Replaces the database file of the global connection with `backupFile`: checks it, closes the
// connection, keeps the current file as "<name>.before-restore", copies the backup to a hidden
// name beside the database and renames it into place, reopens. Any failure after the check puts
// the old file back and reopens it.
void SqliteRestoreFile(const QString& backupFile, const TProgress& progress);

// Tests make a restore fail at a named step ("copied", "kept", "placed", "reopened") by throwing
// from here; empty in the program.
extern std::function<void(const QString& step)> SqliteRestoreStepHook;
