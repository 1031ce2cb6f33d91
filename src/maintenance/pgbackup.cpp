/*
 * Runs the PostgreSQL client tools as child processes. Each run gets an environment built from the
 * connection's endpoint and is polled every 100 ms so progress can be reported; its exit code and
 * standard error become the EError text. PgDumpTo writes a custom-format dump to a hidden file
 * beside the target and renames it over the target only on success. PgDumpFileProblem lists a
 * file's contents and checks that every required table appears. PgRestoreFrom replays a dump in
 * one transaction after dropping the existing objects.
 */
#include "maintenance/pgbackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <cstdio>

#include "data/durablefile.h"
#include "data/errors.h"
#include "data/sql/schemacheck.h"

namespace {

constexpr int kPollMsecs = 100;

void report(const TProgress& progress, const QString& stage, qint64 done, qint64 total) {
  if (progress) progress(stage, done, total);
}

QString toolPath(const QString& tool) {
  const QString path = QStandardPaths::findExecutable(tool);
  // findExecutable searches PATH, so a missing tool fails before any process is started.
  if (path.isEmpty())
    throw EError(QStringLiteral("找不到 PostgreSQL 的客户端程序 %1.\r\n请安装 PostgreSQL 客户端 (Debian 软件包 "
                                "postgresql-client), 并确认 %1 在 PATH 中.")
                     .arg(tool));
  return path;
}

QProcessEnvironment environmentFor(const TPgEndpoint& at) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The service variables are removed so that a service file cannot send the tools to a server
  // other than the endpoint set below.
  for (const char* name : {"PGSERVICE", "PGSERVICEFILE"}) env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("PGHOST"), at.Host);
  // A port of 0 or less (QSqlDatabase reports -1 when none was set) leaves PGPORT as inherited, or
  // the tools' default.
  if (at.Port > 0) env.insert(QStringLiteral("PGPORT"), QString::number(at.Port));
  env.insert(QStringLiteral("PGUSER"), at.User);
  env.insert(QStringLiteral("PGDATABASE"), at.DbName);
  // An empty password removes any inherited PGPASSWORD so that it is not sent in its place.
  if (at.Password.isEmpty())
    env.remove(QStringLiteral("PGPASSWORD"));
  else
    env.insert(QStringLiteral("PGPASSWORD"), at.Password);
  env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("mochuan-backup"));
  // Another client's open transaction on a table would make the tools wait for ever behind the
  // progress bar; they give up with the server's message instead.
  env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lock_timeout=60000"));
  env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("60"));
  return env;
}

// A libpq connection string holding only the database name, so that a name with "=" in it is
// never read as a connection string of its own.
QString dbnameArgument(const QString& name) {
  QString quoted = name;
  // Backslashes are doubled first and quotes escaped after, so no added escape is escaped again,
  // e.g. o'k becomes --dbname=dbname='o\'k'.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QStringLiteral("--dbname=dbname='%1'").arg(quoted);
}

struct TRun {
  // Stays -1 unless the process ends normally.
  int ExitCode = -1;
  QByteArray Out;
  QString Err;
};

// Runs the tool to its end, reporting progress meanwhile (the size of `growing` when given).
TRun runTool(const QString& tool, const QStringList& args, const QProcessEnvironment& env, const QString& stage,
             const TProgress& progress, const QString& growing = QString()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProgram(toolPath(tool));
  p.setArguments(args);
  p.start();
  if (!p.waitForStarted(30000))
    throw EError(QStringLiteral("无法启动 %1: %2").arg(tool, p.errorString()));
  TRun run;
  report(progress, stage, 0, 0);
  // Each 100 ms timeout returns false; standard output is drained every round so that its pipe
  // does not fill and stall the tool.
  while (!p.waitForFinished(kPollMsecs)) {
    // waitForFinished also returns false once the process is no longer running, and that case must
    // end the loop.
    if (p.state() == QProcess::NotRunning) break;
    run.Out += p.readAllStandardOutput();
    // With `growing`, the amount reported is the current size of that file, i.e. the dump written
    // so far; the total stays 0.
    report(progress, stage, growing.isEmpty() ? 0 : QFileInfo(growing).size(), 0);
  }
  run.Out += p.readAllStandardOutput();
  run.Err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
  // A crashed tool reports -1 instead of an exit code.
  run.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return run;
}

QString failureOf(const QString& tool, const TRun& run) {
  QString text = QStringLiteral("%1 没有成功 (退出码 %2).").arg(tool).arg(run.ExitCode);
  if (!run.Err.isEmpty()) text += QStringLiteral("\r\n") + run.Err;
  return text;
}

}  // namespace

TPgEndpoint PgEndpointOf(const QSqlDatabase& db) {
  return {db.hostName(), db.port(), db.userName(), db.password(), db.databaseName()};
}

void PgDumpTo(const TPgEndpoint& at, const QString& file, const TProgress& progress) {
  const QFileInfo info(file);
  if (file.trimmed().isEmpty()) throw EError(QStringLiteral("没有指定备份文件."));
  if (!info.absoluteDir().exists()) throw EError(QStringLiteral("备份目录不存在: %1").arg(info.absolutePath()));
  if (info.isDir()) throw EError(QStringLiteral("%1 是一个目录.").arg(file));
  // A hidden name in the target's folder, e.g. /srv/bak/a.bak with pid 4321 builds
  // /srv/bak/.a.bak.backup-4321, so the final step is a rename within one directory.
  const QString building = info.absoluteDir().filePath(
      QStringLiteral(".%1.backup-%2").arg(info.fileName()).arg(QCoreApplication::applicationPid()));
  // Removes a leftover of an earlier run with the same pid, so pg_dump starts on a fresh file.
  QFile::remove(building);
  // -Fc writes the custom format that pg_restore reads, and --no-password makes a missing password
  // fail instead of waiting at a prompt.
  const TRun run = runTool(QStringLiteral("pg_dump"),
                           {QStringLiteral("-Fc"), QStringLiteral("--no-password"), QStringLiteral("-f"), building,
                            dbnameArgument(at.DbName)},
                           environmentFor(at), QStringLiteral("正在备份数据..."), progress, building);
  if (run.ExitCode != 0) {
    // A failed dump removes its partial file and leaves the target as it was.
    QFile::remove(building);
    throw EError(failureOf(QStringLiteral("pg_dump"), run));
  }
  // One rename replaces an older backup: there is never a moment without one.
  if (!RenameDurably(building, info.absoluteFilePath())) {
    QFile::remove(building);
    throw EError(QStringLiteral("无法把备份写为 %1.").arg(file));
  }
}

QString PgDumpFileProblem(const QString& file, const TProgress& progress) {
  const QFileInfo info(file);
  // Missing or empty files are answered without starting pg_restore.
  if (!info.isFile()) return QStringLiteral("文件不存在: %1").arg(file);
  if (info.size() == 0) return QStringLiteral("文件 %1 是空的.").arg(file);
  // --list only reads the file's table of contents, so the plain environment is enough and no
  // server is contacted.
  const TRun run = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), info.absoluteFilePath()},
                           QProcessEnvironment::systemEnvironment(), QStringLiteral("正在检查备份文件..."), progress);
  if (run.ExitCode != 0) return failureOf(QStringLiteral("pg_restore"), run);
  // Lines of the table of contents read "<id>; <oid> <oid> TABLE <schema> <name> <owner>".
  QSet<QString> tables;
  for (const QByteArray& line : run.Out.split('\n')) {
    // Lines that start with ';' are comments of the listing.
    if (line.startsWith(';')) continue;
    const QList<QByteArray> words = line.simplified().split(' ');
    const int at = words.indexOf("TABLE");
    // In a line such as "215; 1259 16390 TABLE public materials owner" the word two past TABLE is
    // the name; "TABLE DATA" entries are skipped, and names are lowercased to compare with
    // RequiredTables.
    if (at >= 0 && at + 2 < words.size() && words.value(at - 1) != "DATA") tables.insert(QString::fromUtf8(words[at + 2]).toLower());
  }
  QStringList missing;
  for (const QString& t : RequiredTables())
    if (!tables.contains(t)) missing << t;
  // When every required table is missing, the file holds none of ours; when only some are missing,
  // they are named.
  if (missing.size() == RequiredTables().size()) return QStringLiteral("文件 %1 中没有本系统的数据表.").arg(file);
  if (!missing.isEmpty()) return QStringLiteral("文件 %1 缺少数据表: %2.").arg(file, missing.join(QStringLiteral(", ")));
  return {};
}

void PgRestoreFrom(const TPgEndpoint& at, const QString& file, const TProgress& progress) {
  // --clean with --if-exists drops each object before recreating it, --single-transaction makes a
  // failure roll everything back to the old database, and --exit-on-error stops at the first
  // error.
  const TRun run = runTool(QStringLiteral("pg_restore"),
                           {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
                            QStringLiteral("--exit-on-error"), QStringLiteral("--no-password"), dbnameArgument(at.DbName),
                            QFileInfo(file).absoluteFilePath()},
                           environmentFor(at), QStringLiteral("正在恢复数据..."), progress);
  if (run.ExitCode != 0) throw EError(failureOf(QStringLiteral("pg_restore"), run));
}
