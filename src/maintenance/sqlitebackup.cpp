/*
 * Makes and restores SQLite backups using the SQLite library alone. A backup opens the source and
 * a hidden file beside the target as raw library connections. It copies every page under one read
 * transaction, switches the copy to a single-file journal, syncs it and renames it over the
 * target. A restore first opens the chosen file read-only through Qt's SQL layer and runs the
 * integrity and schema checks. It then closes the global connection, moves the live file aside,
 * copies the backup in under a hidden name, renames it into place and reopens. A failure removes
 * half-built files or puts the old database back.
 */
#include "maintenance/sqlitebackup.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <unistd.h>

#include "data/durablefile.h"
#include "data/errors.h"
#include "data/sql/database.h"
#include "data/sql/schemacheck.h"
#include "data/sql/sqlitevalue.h"

// Called with each step name during a restore; an EError thrown from it takes the same recovery
// path as a real failure at that point.
std::function<void(const QString&)> SqliteRestoreStepHook;

namespace {

// Pages per sqlite3_backup_step call, and progress is reported after each call: with 4096-byte
// pages that is every 2 MiB.
constexpr int kPagesPerStep = 512;
// How long a raw connection waits on another connection's lock before a call gives up as busy (10
// seconds).
constexpr int kBusyMsecs = 10000;

void report(const TProgress& progress, const QString& stage, qint64 done, qint64 total) {
  if (progress) progress(stage, done, total);
}

void step(const QString& name) {
  if (SqliteRestoreStepHook) SqliteRestoreStepHook(name);
}

// Renames in one step, with the rename on the disk; throws the reason.
void renameFile(const QString& from, const QString& to) {
  QString error;
  if (!RenameDurably(from, to, &error)) throw EError(QStringLiteral("无法把 %1 改名为 %2: %3").arg(from, to, error));
}

bool sameFile(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  // An unresolvable path canonicalises to empty, so a missing file never counts as the same file,
  // not even against another missing one.
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// A raw library connection, closed however the work ends.
class RawDb {
public:
  RawDb(const QString& file, int flags) {
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
      // A failed open may still return a handle that carries the detailed message; without a
      // handle only the generic text for the result code is available.
      const QString why = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
      // The destructor does not run when a constructor throws, so a handle returned with the
      // failure is closed here.
      sqlite3_close(db_);
      db_ = nullptr;
      throw EError(QStringLiteral("无法打开 %1: %2").arg(file, why));
    }
    sqlite3_busy_timeout(db_, kBusyMsecs);
  }
  // Closing a null handle does nothing in SQLite, so destruction after close() or a failed open is
  // harmless.
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  sqlite3* get() const { return db_; }
  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw EError(error());
  }
  QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
  // Unlike the destructor, close() turns a failure into an exception; db_ then stays set, so the
  // destructor tries again.
  void close() {
    if (sqlite3_close(db_) != SQLITE_OK) throw EError(error());
    db_ = nullptr;
  }

private:
  sqlite3* db_ = nullptr;
};

// Copies every page of `source` into the open `target` connection. The source's read transaction
// stays open over all steps, so the copy is of one moment however long it takes; other
// connections write on meanwhile (WAL).
void copyPages(RawDb& source, RawDb& target, const TProgress& progress) {
  // BEGIN alone takes no lock; the read of sqlite_master that follows starts the read transaction
  // that fixes the snapshot every later step copies from.
  source.exec("BEGIN");
  source.exec("SELECT count(*) FROM sqlite_master");
  sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
  if (!backup) throw EError(target.error());
  int rc = SQLITE_OK;
  // BUSY and LOCKED are retried after a 20 ms pause; any other result, DONE included, ends the
  // loop.
  while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    rc = sqlite3_backup_step(backup, kPagesPerStep);
    const int total = sqlite3_backup_pagecount(backup);
    // Done is total minus remaining: with 2000 pages and 976 left after the second step, 1024 of
    // 2000 is reported.
    report(progress, QStringLiteral("正在备份数据..."), total - sqlite3_backup_remaining(backup), total);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) QThread::msleep(20);
  }
  sqlite3_backup_finish(backup);
  sqlite3_exec(source.get(), "COMMIT", nullptr, nullptr, nullptr);
  // rc still holds the last step's result, so a failed step is thrown only after the backup object
  // and the read transaction are released.
  if (rc != SQLITE_DONE) throw EError(QString::fromUtf8(sqlite3_errstr(rc)));
}

void copyFileInChunks(const QString& from, const QString& to, const TProgress& progress) {
  QFile in(from);
  QFile out(to);
  if (!in.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("无法读取 %1: %2").arg(from, in.errorString()));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EError(QStringLiteral("无法写入 %1: %2").arg(to, out.errorString()));
  const qint64 total = in.size();
  qint64 done = 0;
  QByteArray chunk;
  // Reads 4 MiB (4 << 20 bytes) at a time; an empty read ends the loop both at end of file and on
  // error, and the check below tells the two apart.
  while (!(chunk = in.read(4 << 20)).isEmpty()) {
    if (out.write(chunk) != chunk.size()) throw EError(QStringLiteral("无法写入 %1: %2").arg(to, out.errorString()));
    done += chunk.size();
    report(progress, QStringLiteral("正在复制备份文件..."), done, total);
  }
  if (in.error() != QFileDevice::NoError) throw EError(QStringLiteral("无法读取 %1: %2").arg(from, in.errorString()));
  // Qt's buffer must reach the descriptor before fsync, so the data is on disk before the renames
  // that follow in a restore.
  if (!out.flush()) throw EError(out.errorString());
  ::fsync(out.handle());
}

QString sqlError(const QSqlQuery& q) {
  // Prefers the driver's own text and falls back to Qt's combined message when the driver gave
  // none.
  QString t = q.lastError().databaseText().trimmed();
  return t.isEmpty() ? q.lastError().text() : t;
}

// The library's full check of every page and index; the progress callback keeps the window
// painted while it runs.
QString integrityProblem(QSqlDatabase& db, const TProgress& progress) {
  sqlite3* handle = SqliteHandle(db);
  const TProgress* p = &progress;
  // SQLite calls the handler roughly every 20000 virtual-machine instructions; returning 0 lets
  // the statement run on, while a nonzero value would interrupt it.
  if (handle && progress)
    sqlite3_progress_handler(
        handle, 20000,
        [](void* arg) -> int {
          (*static_cast<const TProgress*>(arg))(QStringLiteral("正在检查备份文件..."), 0, 0);
          return 0;
        },
        const_cast<TProgress*>(p));
  QSqlQuery q(db);
  QString problem;
  if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
    problem = sqlError(q);
  } else if (q.next() && q.value(0).toString() != QLatin1String("ok")) {
    problem = QStringLiteral("文件已损坏: ") + q.value(0).toString();
  }
  // The handler points at the caller's progress object, so it is removed before that reference can
  // go out of scope.
  if (handle) sqlite3_progress_handler(handle, 0, nullptr, nullptr);
  return problem;
}

}  // namespace

void SqliteBackupFile(const QString& source, const QString& target, const TProgress& progress) {
  const QFileInfo info(target);
  if (target.trimmed().isEmpty()) throw EError(QStringLiteral("没有指定备份文件."));
  if (!info.absoluteDir().exists()) throw EError(QStringLiteral("备份目录不存在: %1").arg(info.absolutePath()));
  if (sameFile(source, target)) throw EError(QStringLiteral("备份文件不能是数据库文件本身: %1").arg(target));
  // The hidden file sits in the target's directory, so the final rename stays within one
  // directory, and an existing target stays whole until the copy is complete.
  const QString building = HiddenBeside(target, QStringLiteral("backup"));
  // Leftovers of an earlier interrupted backup are removed, so the copy starts from a new file.
  RemoveWithSideFiles(building);
  try {
    RawDb from(source, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
    RawDb to(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
    copyPages(from, to, progress);
    to.exec("PRAGMA journal_mode=DELETE");
    // The connections are closed explicitly so a close failure is thrown rather than ignored, and
    // the copy is synced only once nothing holds it open.
    to.close();
    from.close();
    SyncFile(building);
    // A directory at the target path would block the rename; the catch below then removes the
    // hidden copy.
    if (info.isDir()) throw EError(QStringLiteral("%1 是一个目录.").arg(target));
    renameFile(building, info.absoluteFilePath());
  } catch (...) {
    RemoveWithSideFiles(building);
    throw;
  }
}

QString SqliteBackupFileProblem(const QString& file, const TProgress& progress) {
  const QFileInfo info(file);
  if (!info.isFile()) return QStringLiteral("文件不存在: %1").arg(file);
  // An empty file would open as an empty database, so it is refused by its size.
  if (info.size() == 0) return QStringLiteral("文件 %1 是空的.").arg(file);
  // A unique connection name keeps this check apart from the global connection and from any other
  // check.
  const QString name = QStringLiteral("mochuan-restore-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QString problem;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(info.absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
      problem = db.lastError().text();
    } else {
      QSqlQuery q(db);
      // Reading sqlite_master fails quickly on a file that is not a database at all, before the
      // slow integrity check runs.
      if (!q.exec(QStringLiteral("select count(*) from sqlite_master")))
        problem = sqlError(q);
      else
        problem = integrityProblem(db, progress);
      // The schema check runs only on a file that passed every earlier test.
      if (problem.isEmpty()) problem = CheckSqliteSchema(db, file);
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return problem;
}

void SqliteRestoreFile(const QString& backupFile, const TProgress& progress) {
  const QString dbFile = QFileInfo(Database->DataSource()).absoluteFilePath();
  if (sameFile(backupFile, dbFile)) throw ENotABackup(NotABackupText() + QStringLiteral("\r\n所选文件就是正在使用的数据库文件."));
  const QString problem = SqliteBackupFileProblem(backupFile, progress);
  if (!problem.isEmpty()) throw ENotABackup(NotABackupText() + QStringLiteral("\r\n") + problem);

  Database->SetConnected(false);
  // Our connection was the last one when closing it removed the write-ahead log; another
  // program still working on the file would lose its changes.
  if (QFileInfo::exists(dbFile + QStringLiteral("-wal"))) {
    // The connection is reopened before refusing, so the program keeps working with the database
    // it had.
    Database->SetConnected(true);
    throw EError(RestoreFailedText() + QStringLiteral("\r\n数据库文件正被其他程序使用, 请先关闭其他使用该数据库的程序."));
  }
  const QString kept = dbFile + QStringLiteral(".before-restore");
  const QString incoming = HiddenBeside(dbFile, QStringLiteral("restore"));
  bool oldMoved = false;
  try {
    // The shared-memory file belongs to the database being moved aside; removing it keeps the
    // restored file from being opened together with it.
    QFile::remove(dbFile + QStringLiteral("-shm"));
    // The backup is copied under a hidden name first, so the database path holds either the old
    // file or a complete copy.
    copyFileInChunks(backupFile, incoming, progress);
    step(QStringLiteral("copied"));
    renameFile(dbFile, kept);
    // From here a failure must put the old file back; before this point the original is still in
    // place and only the hidden copy is discarded.
    oldMoved = true;
    step(QStringLiteral("kept"));
    renameFile(incoming, dbFile);
    step(QStringLiteral("placed"));
    report(progress, QStringLiteral("正在打开恢复后的数据库..."), 0, 0);
    Database->SetConnected(true);
    step(QStringLiteral("reopened"));
  } catch (const EError& e) {
    // The connection is closed again in case the failure came after it was reopened.
    Database->SetConnected(false);
    QFile::remove(incoming);
    if (oldMoved) {
      // Whatever now sits at the database path, along with its side files, is removed before the
      // kept file is renamed back.
      RemoveWithSideFiles(dbFile);
      renameFile(kept, dbFile);
    }
    QString reopen;
    // A failed reopen of the old file is added to the message instead of replacing the original
    // reason.
    try {
      Database->SetConnected(true);
    } catch (const EError& again) {
      reopen = QStringLiteral("\r\n原来的数据库也无法打开: ") + again.Message();
    }
    throw EError(RestoreFailedText() + QStringLiteral("\r\n") + e.Message() + reopen);
  }
}
