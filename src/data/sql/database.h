#pragma once
// TDatabase: the program's one connection. It parses the "Key=Value;" connection strings of
// the connection settings, picks the dialect (SQLite file or PostgreSQL server), runs commands
// with named parameters and fills working copies from SELECTs.
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include "data/sql/dbparam.h"

struct sqlite3_stmt;
class QSqlError;

class TDataSet;
struct TPreparedSql;

// Provider names of our connection strings.
inline constexpr const char* kSqliteProvider = "SQLite";
inline constexpr const char* kPostgresProvider = "PostgreSQL";

// Whether Connect insists on finding our tables. Only the installer and test fixtures connect
// to an empty database on purpose.
enum class TSchemaCheck { Required, None };

class TDatabase {
public:
  TDatabase();
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  // Closes, takes the new connection string and opens. On failure shows
  // "连接时失败,提示如下:\r\n<message>" and returns false (the string is kept).
  // A file of no bytes, a file without our tables, or a schema newer than the program's is
  // refused there, with the reason.
  bool Connect(const QString& connectionString, TSchemaCheck check = TSchemaCheck::Required);
  bool Connected() const;
  void SetConnected(bool on);  // closing is undone by the next use

  // Runs a command that returns no rows; returns the rows affected. Failure: EError with the
  // database's message, "\r\n" and the SQL text. A parameter named but absent from the text, or
  // present in the text but not given, raises EError before anything runs.
  int ExecSQL(const QString& sql, const TDBParameters& params = {}, const TxDBParameters& blobs = {});
  void Execute(const QString& sql, const TDBParameters& params = {}, const TxDBParameters& blobs = {});

  // Fills `target` with the rows of a SELECT (fields are mapped by name, ignoring case; a set
  // without fields gets one per result column). Failure: shows "SQL语句错误,原文如下:..." and
  // raises EAbort, leaving the set closed.
  int OpenInto(TDataSet& target, const QString& sql, const TDBParameters& params = {});

  const QString& ConnectionString() const { return connectionString_; }
  QString ConnectionValue(const QString& key) const;
  QString DataSource() const { return ConnectionValue(QStringLiteral("Data Source")); }
  QString Provider() const { return ConnectionValue(QStringLiteral("Provider")); }
  bool IsSqlServer() const;  // true unless the provider is exactly the SQLite one

  QString DateLiteral(const QDateTime& date) const;  // 'yyyy-mm-dd'
  QString DateLiteral(const QDate& date) const;
  QDateTime ServerDate();

  // Transactions nest: an inner level is a savepoint.
  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  int TransactionLevel() const { return transactionLevel_; }

  // Serialises the handing out of new keys and document numbers of `table` among the clients
  // of a server database until the running transaction ends: two clients saving at once would
  // otherwise read the same highest key, and one of them would fail on the duplicate (or two
  // documents would carry one number). The file database needs no lock, its writers already
  // exclude each other; on both engines the call outside a transaction is a fault of the
  // program, since the key would be free again before it is used.
  void LockKeys(const QString& table);

  QSqlDatabase Connection() const;  // for the few places that need the driver itself

  // Fault injection for tests, off unless a test arms it: the statement `n` places ahead
  // (1 = the next one) fails as the database's own failure would, before it reaches the
  // database. Reads, commands and the server-clock query all count; transaction control does
  // not. A failed command raises EDatabaseError, a failed read shows the SQL error and aborts
  // (as every read does). 0 disarms. Armed or not, it costs one comparison per statement.
  void FailStatementAt(int n) { faultCountdown_ = n > 0 ? n : 0; }
  // Whether an armed fault has not fired yet.
  bool FaultArmed() const { return faultCountdown_ > 0; }
  // Statements sent so far on this object (what FailStatementAt counts), for tests that check
  // how many statements an operation needs.
  qint64 StatementCount() const { return statementCount_; }
  static QString InjectedFaultText();

  // No single command may run longer than this (a lock held by another client would otherwise
  // freeze the program for ever); a command over it fails with words the operator understands.
  static constexpr int kDefaultCommandTimeout = 120;  // seconds
  void SetCommandTimeout(int seconds);
  int CommandTimeout() const { return commandTimeout_; }

private:
  void ensureOpen();
  bool readInto(TDataSet& target, const TPreparedSql& prepared, QString& error);
  bool openConnection(QString& error);
  void runCommand(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs,
                  int* rowsAffected);
  int runSqliteCommand(const TPreparedSql& prepared, const QString& sql);
  void dropStatements();  // before the connection closes
  bool openSqlite(QString& error);
  bool openPostgres(QString& error);
  void applyServerTimeout();
  QString sqliteFailure(int rc) const;  // the library's message, or ours for a time-out
  QString serverFailure(const QSqlError& e) const;
  // Counts a statement; true when the armed fault is due on it.
  bool faultDue() {
    ++statementCount_;
    return faultCountdown_ > 0 && --faultCountdown_ == 0;
  }

  QString connectionString_;
  // SQLite commands stay prepared between runs (bulk inserts repeat one statement thousands of
  // times); keyed by the statement's text.
  QHash<QString, sqlite3_stmt*> statements_;
  QString connectionName_;
  int transactionLevel_ = 0;
  QSet<QString> keyLocks_;  // tables whose key lock the running transaction holds
  TSchemaCheck schemaCheck_ = TSchemaCheck::Required;
  int commandTimeout_ = kDefaultCommandTimeout;
  // When the SQLite command now running must stop; read by the library's progress callback.
  qint64 sqliteDeadline_ = 0;  // msecs since epoch, 0 = no command running
  int faultCountdown_ = 0;
  qint64 statementCount_ = 0;
};

// The message for a command stopped by the time-out (both engines).
QString CommandTimeoutText(int seconds);

// The global connection (created by InitDataLayer, datalayer.h).
extern TDatabase* Database;

// Runs `work` inside a transaction: commit on success, rollback and rethrow on any exception.
template <typename F>
void InTransaction(F&& work) {
  Database->BeginTrans();
  try {
    work();
    Database->CommitTrans();
  } catch (...) {
    Database->RollbackTrans();
    throw;
  }
}

// Runs `work` as part of the transaction already running, or in one of its own when none runs
// (a single save that may also be one step of a larger command, such as a row of an import).
template <typename F>
void InOpenTransaction(F&& work) {
  if (Database->TransactionLevel() > 0) {
    work();
    return;
  }
  InTransaction(std::forward<F>(work));
}
