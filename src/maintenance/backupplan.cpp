/*
 * Reads and saves the single backup plan in table backup and normalizes the backup directory. It
 * also decides, for a given day, whether an automatic backup is due and which file it is written
 * to.
 */
#include "maintenance/backupplan.h"

#include "data/errors.h"
#include "data/sql/database.h"
#include "data/sql/recordset.h"

TBackupPlan ReadBackupPlan() {
  TRecordSet rows;
  TBackupPlan plan;
  // With no row, Exists stays false and the defaults are returned; with several rows, the first is
  // used.
  if (rows.Open(QStringLiteral("select TypeId, BackDir from backup")) < 1) return plan;
  plan.Exists = true;
  plan.TypeId = rows.DataSet()->ValueAt(0, 0).toInt();
  plan.BackDir = rows.DataSet()->ValueAt(0, 1).toString();
  return plan;
}

// The update has no where clause, so it rewrites every row and inserts none; a plan row must
// already exist to be saved.
void SaveBackupPlan(int typeId, const QString& backDir) {
  Database->Execute(QStringLiteral("update backup set TypeId=:TypeId, BackDir=:BackDir"),
                    {DBParam(QStringLiteral("TypeId"), typeId),
                     DBParam(QStringLiteral("BackDir"), NormalizedBackDir(backDir))});
}

QString NormalizedBackDir(const QString& dir) {
  QString d = dir.trimmed();
  if (d.isEmpty()) return d;
  while (d.size() > 1 && (d.endsWith(QLatin1Char('/')) || d.endsWith(QLatin1Char('\\')))) d.chop(1);
  if (d == QLatin1String("/") || d == QLatin1String("\\")) return QStringLiteral("/");
  return d + QLatin1Char('/');
}

// The name is the normalized directory, then "bak", then the day as yyyyMMdd, then ".bak".
QString AutoBackupFileName(const QString& backDir, const QDate& day) {
  return NormalizedBackDir(backDir) + QStringLiteral("bak%1.bak").arg(day.toString(QStringLiteral("yyyyMMdd")));
}

bool BackupDue(int typeId, const QDate& day) {
  switch (typeId) {
    case BackupAtEveryExit: return true;
    case BackupOnMondays: return day.dayOfWeek() == Qt::Monday;
    case BackupOnFirstOfMonth: return day.day() == 1;
    // An unknown plan type is never due.
    default: return false;
  }
}

// Returns the file written, or an empty string when there is no plan or no backup is due; it
// throws when a backup is due but no directory is set.
QString AutoBackup(const QDate& day, const TProgress& progress) {
  const TBackupPlan plan = ReadBackupPlan();
  if (!plan.Exists || !BackupDue(plan.TypeId, day)) return {};
  if (NormalizedBackDir(plan.BackDir).isEmpty())
    throw EError(QStringLiteral("没有进行自动备份: 备份计划中没有设置备份目录.\r\n请在\"备份设置与恢复\"中选择备份目录."));
  const QString file = AutoBackupFileName(plan.BackDir, day);
  BackupTo(file, progress);
  return file;
}
