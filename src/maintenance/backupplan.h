#pragma once
// The backup plan (the one row of table backup) and the automatic backup run when the program
// ends. The plan's directory is kept with a trailing "/"; rows written by older versions end
// with "\", which still counts as the separator.
#include <QDate>
#include <QString>

#include "maintenance/dbbackup.h"

// TypeId of the plan row.
enum TBackupType { NoBackup = 0, BackupAtEveryExit = 1, BackupOnMondays = 2, BackupOnFirstOfMonth = 3 };

struct TBackupPlan {
  bool Exists = false;  // whether the database holds a plan row at all
  int TypeId = NoBackup;
  QString BackDir;
};

TBackupPlan ReadBackupPlan();
// Writes the plan row (no WHERE: the table holds one row); the directory as NormalizedBackDir.
void SaveBackupPlan(int typeId, const QString& backDir);

// The directory as stored: trimmed, with one trailing "/" (an old trailing "\" becomes "/");
// empty stays empty.
QString NormalizedBackDir(const QString& dir);
// "<BackDir>bak<yyyymmdd>.bak".
QString AutoBackupFileName(const QString& backDir, const QDate& day);
// Whether the plan asks for a backup at an exit on `day`.
bool BackupDue(int typeId, const QDate& day);

// The automatic backup of the plan on `day`; nothing when the plan asks for none that day. An
// empty directory raises EError rather than writing beside whatever the working folder is.
// Returns the file written, or an empty string.
QString AutoBackup(const QDate& day, const TProgress& progress = {});
