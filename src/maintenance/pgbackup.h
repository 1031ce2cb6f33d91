#pragma once
// Backup and restore of a PostgreSQL database with the server's own client tools, pg_dump and
// pg_restore (Debian package postgresql-client), run as child processes. The password reaches
// them through the environment only: a command line can be read by every user of the machine.
#include <QString>

#include "maintenance/backupreports.h"

class QSqlDatabase;

struct TPgEndpoint {
  QString Host;
  int Port = 0;
  QString User;
  QString Password;
  QString DbName;
};

// Where the open connection `db` is connected (client aliases already resolved).
TPgEndpoint PgEndpointOf(const QSqlDatabase& db);

// pg_dump -Fc into a hidden file beside `file`, renamed over it when complete.
void PgDumpTo(const TPgEndpoint& at, const QString& file, const TProgress& progress);
// Why `file` is not a pg_dump archive of our database; empty when it is.
QString PgDumpFileProblem(const QString& file, const TProgress& progress);
// pg_restore --clean --if-exists in one transaction: a failure leaves the database as it was.
void PgRestoreFrom(const TPgEndpoint& at, const QString& file, const TProgress& progress);
