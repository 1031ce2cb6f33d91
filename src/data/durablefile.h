#pragma once
// Putting a finished file in place so that a crash or a power cut never leaves half of it: the
// file is built under a hidden name beside its target and renamed over it in one step, and the
// rename is on the disk before anyone is told. Used for new databases, backups and restores.
#include <QString>
#include <QStringList>

// ".<name>.<what>-<process id>" in the folder of `file`.
QString HiddenBeside(const QString& file, const QString& what);

// The files SQLite keeps beside a database ("-wal", "-shm", "-journal").
const QStringList& SqliteSideFiles();
// Removes `file` and its SQLite side files, as far as they exist.
void RemoveWithSideFiles(const QString& file);

// Writes the file's data (or a folder's entries) to the disk.
void SyncFile(const QString& file);
void SyncFolderOf(const QString& file);

// Renames `from` over `to` in one step; false with the system's reason in `error` when it could
// not. The rename itself is on the disk when it returns true.
bool RenameDurably(const QString& from, const QString& to, QString* error = nullptr);
