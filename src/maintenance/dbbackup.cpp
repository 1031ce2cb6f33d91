#include "maintenance/dbbackup.h"

#include "admin/keyvalue.h"
#include "data/errors.h"
#include "data/sql/datalayer.h"
#include "maintenance/pgbackup.h"
#include "maintenance/sqlitebackup.h"

namespace {

TPgEndpoint connectedEndpoint() {
  Database->SetConnected(true);
  return PgEndpointOf(Database->Connection());
}

void refuseInsideTransaction() {
  if (Database->TransactionLevel() > 0) throw EError(QStringLiteral("有未完成的数据库事务, 现在不能备份或恢复."));
}

// What the program holds read from the old database is read anew from the restored one.
void forgetWhatWasRead() {
  if (SharedRecordSet) SharedRecordSet->DataSet()->Close();
  if (Settings) Settings->DataSet()->Close();
}

}  // namespace


void BackupTo(const QString& file, const TProgress& progress) {
  refuseInsideTransaction();
  try {
    if (Database->IsSqlServer())
      PgDumpTo(connectedEndpoint(), file, progress);
    else
      SqliteBackupFile(Database->DataSource(), file, progress);
  } catch (const EError& e) {
    throw EError(BackupFailedText() + QStringLiteral("\r\n") + e.Message());
  }
}

void RestoreFrom(const QString& file, const TProgress& progress) {
  refuseInsideTransaction();
  if (!Database->IsSqlServer()) {
    SqliteRestoreFile(file, progress);
    forgetWhatWasRead();
    return;
  }
  const TPgEndpoint at = connectedEndpoint();
  const QString problem = PgDumpFileProblem(file, progress);
  if (!problem.isEmpty()) throw ENotABackup(NotABackupText() + QStringLiteral("\r\n") + problem);
  // Our own idle connection holds no locks, but it may keep plans of the tables dropped now.
  Database->SetConnected(false);
  try {
    PgRestoreFrom(at, file, progress);
  } catch (const EError& e) {
    Database->SetConnected(true);
    throw EError(QStringLiteral("恢复没有成功, 数据库保持原样.") + QStringLiteral("\r\n") + e.Message());
  }
  Database->SetConnected(true);
  forgetWhatWasRead();
}
