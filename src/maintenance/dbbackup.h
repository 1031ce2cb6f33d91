#pragma once
// Backing up and restoring the whole database of the connection: an SQLite file through the
// library's online backup (a consistent copy while the program stays connected), a PostgreSQL
// database through pg_dump / pg_restore. The dialog, the automatic backup and mochuan-admin
// all use these two.
#include <QString>
#include <QtGlobal>
#include <functional>

#include "data/errors.h"

// Called now and then while a backup or restore runs: `done` of `total` units (total 0: not
// known), with a short text of the stage. The windows repaint their progress there.
using TProgress = std::function<void(const QString& stage, qint64 done, qint64 total)>;

// Writes a backup of the connected database to `file`, replacing an existing one only when the
// new backup is complete. Failure: EError with the reason; `file` is then as it was.
void BackupTo(const QString& file, const TProgress& progress = {});

// Replaces the connected database with the backup in `file`, after checking that the file is a
// backup of ours. Refused (EError, nothing changed) when it is not; a failure later puts the old
// database back. The connection is open on whichever database stands afterwards.
void RestoreFrom(const QString& file, const TProgress& progress = {});

// A restore refused before anything was touched: the file is not a backup of our database.
class ENotABackup : public EError {
public:
  using EError::EError;
};

// The message lead of the failures (the reason follows on the next line).
QString BackupFailedText();
QString RestoreFailedText();
QString NotABackupText();
