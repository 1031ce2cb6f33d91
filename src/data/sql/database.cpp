#include "data/sql/database.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <chrono>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTimeZone>
#include <QUuid>

#include "data/workcopy/dataset.h"
#include "data/workcopy/varianttype.h"
#include "data/sql/dbrefusal.h"
#include "data/errors.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "data/prompter.h"
#include "data/sql/schemacheck.h"
#include "data/sql/schemaupgrade.h"
#include "data/sql/sqlitevalue.h"
#include "data/sql/sqlparams.h"

TDatabase* Database = nullptr;

namespace {

// "Key=Value;Key=Value": keys are matched exactly (case-sensitive) after trimming blanks
// around them, so "Mode = ReadWrite" reads as Mode.
QString connectionValue(const QString& connectionString, const QString& key) {
  const auto items = connectionString.split(QLatin1Char(';'));
  for (const auto& item : items) {
    const int eq = item.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    if (item.left(eq).trimmed() == key) return item.mid(eq + 1).trimmed();
  }
  return {};
}

qint64 steadyMsecs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Marks the SQLite command about to run with its deadline, and clears it however the run ends.
class SqliteDeadline {
public:
  SqliteDeadline(qint64& slot, int seconds) : slot_(slot) { slot_ = steadyMsecs() + qint64(seconds) * 1000; }
  ~SqliteDeadline() { slot_ = 0; }
  SqliteDeadline(const SqliteDeadline&) = delete;
  SqliteDeadline& operator=(const SqliteDeadline&) = delete;

private:
  qint64& slot_;
};

QString errorText(const QSqlError& e) {
  QString text = e.databaseText().trimmed();
  if (text.isEmpty()) text = e.text().trimmed();
  return text;
}

TFieldType fieldTypeOfSqliteDecl(const char* decl, int firstRowType) {
  if (decl) {
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("INT")) return TFieldType::Integer;
    if (d.contains("BOOL")) return TFieldType::Boolean;
    if (d.contains("DATE") || d.contains("TIME")) return TFieldType::DateTime;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") ||
        d.contains("DEC"))
      return TFieldType::Float;
    if (d.contains("BLOB")) return TFieldType::Blob;
    if (d == "TEXT" || d.contains("MEMO")) return TFieldType::Memo;
    return TFieldType::WideString;
  }
  switch (firstRowType) {
    case SQLITE_INTEGER: return TFieldType::Integer;
    case SQLITE_FLOAT: return TFieldType::Float;
    case SQLITE_BLOB: return TFieldType::Blob;
    default: return TFieldType::WideString;
  }
}

TFieldType fieldTypeOfMeta(int typeId) {
  if (IsIntegerMetaType(typeId)) return TFieldType::Integer;
  if (IsFloatMetaType(typeId)) return TFieldType::Float;
  switch (typeId) {
    case QMetaType::Bool:
      return TFieldType::Boolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
      return TFieldType::DateTime;
    case QMetaType::QByteArray:
      return TFieldType::Blob;
    default:
      return TFieldType::WideString;
  }
}

// Maps each result column to the field of the same name (ignoring case); -1 when none.
QVector<int> mapColumns(TDataSet& target, const QStringList& columnNames) {
  QVector<int> map(columnNames.size(), -1);
  for (int c = 0; c < columnNames.size(); ++c)
    if (TField* f = target.FindField(columnNames[c]))
      if (f->FieldKind() == TFieldKind::Data) map[c] = f->Index();
  return map;
}

QString openErrorText(const QString& sql, const QString& message) {
  return QStringLiteral("SQL语句错误,原文如下:\r\n") + sql + QStringLiteral("\r\n\r\n错误提示:\r\n") + message;
}

// A SELECT on SQLite is read straight from the library into the working copy: no QVariant per
// value, which makes opening large lists several times faster.
class SqliteReader {
public:
  SqliteReader(sqlite3* db, const TPreparedSql& prepared) : db_(db), prepared_(prepared) {}
  ~SqliteReader() { sqlite3_finalize(stmt_); }

  // Returns false with `error` set when the statement cannot run.
  bool Run(TDataSet& target, QString& error) {
    const QByteArray utf8 = prepared_.Sql.toUtf8();
    if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK)
      return fail(error);
    if (!bindAll()) return fail(error);
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(error);
    const int columns = sqlite3_column_count(stmt_);
    QStringList names;
    for (int c = 0; c < columns; ++c) names << QString::fromUtf8(sqlite3_column_name(stmt_, c));
    if (target.FieldCount() == 0) createFields(target, names, rc == SQLITE_ROW);
    const QVector<int> map = mapColumns(target, names);

    target.BeginLoad();
    while (rc == SQLITE_ROW) {
      loadRow(target, map);
      rc = sqlite3_step(stmt_);
    }
    if (rc != SQLITE_DONE) {
      target.Close();
      return fail(error);
    }
    target.EndLoad();
    return true;
  }

private:
  bool fail(QString& error) {
    error = QString::fromUtf8(sqlite3_errmsg(db_));
    return false;
  }

  bool bindAll() { return BindSqliteValues(stmt_, prepared_.Values); }

  void createFields(TDataSet& target, const QStringList& names, bool haveRow) {
    for (int c = 0; c < names.size(); ++c) {
      const int firstType = haveRow ? sqlite3_column_type(stmt_, c) : SQLITE_NULL;
      target.AddField(fieldTypeOfSqliteDecl(sqlite3_column_decltype(stmt_, c), firstType), names[c]);
    }
  }

  void loadRow(TDataSet& target, const QVector<int>& map) {
    const qint64 row = target.NewLoadRow();
    for (int c = 0; c < map.size(); ++c) {
      const int f = map[c];
      if (f < 0) continue;
      switch (sqlite3_column_type(stmt_, c)) {
        case SQLITE_INTEGER:
          target.LoadInt(row, f, sqlite3_column_int64(stmt_, c));
          break;
        case SQLITE_FLOAT:
          target.LoadFloat(row, f, sqlite3_column_double(stmt_, c));
          break;
        case SQLITE_TEXT:
          target.LoadText(row, f, textOf(c));
          break;
        case SQLITE_BLOB: {
          const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, c));
          target.LoadBytes(row, f, QByteArray(data, sqlite3_column_bytes(stmt_, c)));
          break;
        }
        default:
          break;  // null: rows start all-null
      }
    }
  }

  // The file keeps UTF-8; decoding it here into one reused buffer spares the library's own
  // conversion and an allocation per value.
  QStringView textOf(int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (size_t(bytes) > buffer_.size()) buffer_.resize(size_t(bytes) * 2);
    char16_t* out = buffer_.data();
    int i = 0;
    while (i < bytes && static_cast<unsigned char>(text[i]) < 0x80) {
      out[i] = char16_t(text[i]);
      ++i;
    }
    if (i == bytes) return QStringView(out, bytes);
    const qsizetype decoded = decodeUtf8(reinterpret_cast<const unsigned char*>(text), i, bytes, out);
    if (decoded >= 0) return QStringView(out, decoded);
    // Not well-formed: let Qt's decoder replace what it cannot read.
    QChar* end = decoder_.appendToBuffer(reinterpret_cast<QChar*>(out + i), QByteArrayView(text + i, bytes - i));
    return QStringView(out, reinterpret_cast<char16_t*>(end) - out);
  }

  // Decodes well-formed UTF-8 from `i` on into `out` (which holds the ASCII prefix already);
  // returns the UTF-16 length, or -1 at the first malformed sequence.
  static qsizetype decodeUtf8(const unsigned char* s, int i, int n, char16_t* out) {
    qsizetype o = i;
    while (i < n) {
      const unsigned c = s[i];
      if (c < 0x80) {
        out[o++] = char16_t(c);
        ++i;
      } else if (c >= 0xC2 && c < 0xE0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
        out[o++] = char16_t(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
        i += 2;
      } else if (c >= 0xE0 && c < 0xF0 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
        const unsigned u = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        if (u < 0x800 || (u >= 0xD800 && u < 0xE000)) return -1;
        out[o++] = char16_t(u);
        i += 3;
      } else if (c >= 0xF0 && c < 0xF5 && i + 3 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80 &&
                 (s[i + 3] & 0xC0) == 0x80) {
        const unsigned u =
            ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
        if (u < 0x10000 || u > 0x10FFFF) return -1;
        out[o++] = char16_t(0xD800 + ((u - 0x10000) >> 10));
        out[o++] = char16_t(0xDC00 + ((u - 0x10000) & 0x3FF));
        i += 4;
      } else {
        return -1;
      }
    }
    return o;
  }

  sqlite3* db_;
  const TPreparedSql& prepared_;
  sqlite3_stmt* stmt_ = nullptr;
  std::vector<char16_t> buffer_ = std::vector<char16_t>(256);
  QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// The server path: SQLite statements are bound through the library itself (BindSqliteValues).
void bindAll(QSqlQuery& q, const TPreparedSql& prepared) {
  for (int i = 0; i < prepared.Values.size(); ++i) q.bindValue(i, prepared.Values[i]);
}

}  // namespace

TDatabase::TDatabase()
    : connectionName_(QStringLiteral("mochuan-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

TDatabase::~TDatabase() {
  dropStatements();
  {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase TDatabase::Connection() const { return QSqlDatabase::database(connectionName_, false); }

bool TDatabase::Connected() const {
  const QSqlDatabase db = Connection();
  return db.isValid() && db.isOpen();
}

QString TDatabase::ConnectionValue(const QString& key) const {
  return connectionValue(connectionString_, key);
}

bool TDatabase::IsSqlServer() const { return Provider() != QLatin1String(kSqliteProvider); }

bool TDatabase::Connect(const QString& connectionString, TSchemaCheck check) {
  SetConnected(false);
  connectionString_ = connectionString;
  schemaCheck_ = check;
  QString error;
  if (!openConnection(error)) {
    ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(error));
    return false;
  }
  return true;
}

void TDatabase::SetConnected(bool on) {
  if (on) {
    ensureOpen();
    return;
  }
  dropStatements();
  {
    QSqlDatabase db = Connection();
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
  transactionLevel_ = 0;
  keyLocks_.clear();
}

bool TDatabase::openConnection(QString& error) {
  dropStatements();
  {
    QSqlDatabase old = Connection();
    if (old.isValid()) old.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
  transactionLevel_ = 0;

  if (Provider().isEmpty()) {
    error = QStringLiteral("连接字符串为空或没有指定数据提供者(Provider).");
    return false;
  }
  const bool opened = IsSqlServer() ? openPostgres(error) : openSqlite(error);
  if (!opened) {
    QSqlDatabase db = Connection();
    if (db.isValid()) db.close();
  }
  return opened;
}

bool TDatabase::openSqlite(QString& error) {
  const QString file = DataSource();
  if (file.isEmpty()) {
    error = QStringLiteral("没有指定数据库文件.");
    return false;
  }
  // SQLite would quietly create a missing file, and turn an empty one into an empty database.
  const QFileInfo info(file);
  if (!info.isFile()) {
    error = QStringLiteral("数据库文件不存在: %1").arg(file);
    return false;
  }
  if (info.size() == 0 && schemaCheck_ == TSchemaCheck::Required) {
    error = QStringLiteral("数据库文件 %1 是空的 (0 字节), 不是一个完整的数据库.\r\n"
                           "请从备份恢复数据库, 或用 mochuan-initdb 重新创建.")
                .arg(file);
    return false;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  db.setDatabaseName(file);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  if (!db.open()) {
    error = errorText(db.lastError());
    return false;
  }
  QSqlQuery q(db);
  // Reading the schema catalogue is the first access to the file: a file that is not a
  // database fails here rather than at some later query.
  if (!q.exec(QStringLiteral("select count(*) from sqlite_master"))) {
    error = errorText(q.lastError());
    return false;
  }
  // Judged before the journal mode is set: switching to WAL would write into a file that may
  // not be ours.
  if (schemaCheck_ == TSchemaCheck::Required) {
    error = CheckSqliteSchema(db, file);
    if (!error.isEmpty()) return false;
  }
  if (schemaCheck_ == TSchemaCheck::Required) {
    error = UpgradeSchema(db, false);
    if (!error.isEmpty()) return false;
  }
  for (const char* stmt : {"PRAGMA foreign_keys=ON", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
    if (!q.exec(QString::fromLatin1(stmt))) {
      error = errorText(q.lastError());
      return false;
    }
  }
  // The library calls back every few thousand steps of a statement; a command past its time
  // is interrupted there.
  sqlite3_progress_handler(
      SqliteHandle(db), 4000,
      [](void* self) -> int {
        const qint64 deadline = static_cast<TDatabase*>(self)->sqliteDeadline_;
        return deadline != 0 && steadyMsecs() > deadline ? 1 : 0;
      },
      this);
  return true;
}

bool TDatabase::openPostgres(QString& error) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
  const QString server = DataSource();
  QStringList options;
  // A client alias (a section of the service file beside the program, named after the server)
  // says which host and port the server name stands for. Read here rather than handed to libpq
  // as service=, whose section names are case-sensitive where ours are not.
  QString host = server;
  QString port = ConnectionValue(QStringLiteral("Port"));
  const TIniFile aliases(ClientAliasFile());
  if (!server.isEmpty() && aliases.SectionExists(server)) {
    host = aliases.ReadString(server, QStringLiteral("host"), server);
    if (port.isEmpty()) port = aliases.ReadString(server, QStringLiteral("port"));
  }
  db.setHostName(host);
  if (!port.isEmpty()) db.setPort(port.toInt());
  db.setDatabaseName(ConnectionValue(QStringLiteral("Initial Catalog")));
  db.setUserName(ConnectionValue(QStringLiteral("User ID")));
  db.setPassword(ConnectionValue(QStringLiteral("Password")));
  QString timeout = ConnectionValue(QStringLiteral("Connect Timeout"));
  if (timeout.toInt() <= 0) timeout = QStringLiteral("60");
  options << QStringLiteral("connect_timeout=%1").arg(timeout.toInt());
  options << QStringLiteral("application_name=mochuan");
  db.setConnectOptions(options.join(QLatin1Char(';')));
  if (!db.open()) {
    error = errorText(db.lastError());
    return false;
  }
  QSqlQuery q(db);
  q.exec(QStringLiteral("set datestyle to ISO"));
  // The driver sends date-times as UTC instants; the columns hold local wall-clock times, so the
  // session must convert with the client's zone, not the server's.
  const QByteArray zone = QTimeZone::systemTimeZoneId();
  if (!zone.isEmpty()) {
    q.prepare(QStringLiteral("select set_config('TimeZone', ?, false)"));
    q.addBindValue(QString::fromLatin1(zone));
    q.exec();
  }
  applyServerTimeout();
  if (schemaCheck_ == TSchemaCheck::Required) {
    const QString where = QStringLiteral("%1 (%2)").arg(ConnectionValue(QStringLiteral("Initial Catalog")), server);
    error = CheckPostgresSchema(db, where);
    if (!error.isEmpty()) return false;
    error = UpgradeSchema(db, true);
    if (!error.isEmpty()) return false;
  }
  return true;
}

void TDatabase::applyServerTimeout() {
  if (!IsSqlServer() || !Connected()) return;
  QSqlQuery q(Connection());
  q.exec(QStringLiteral("set statement_timeout = %1").arg(qint64(commandTimeout_) * 1000));
}

void TDatabase::SetCommandTimeout(int seconds) {
  commandTimeout_ = seconds > 0 ? seconds : kDefaultCommandTimeout;
  applyServerTimeout();
}

QString TDatabase::InjectedFaultText() { return QStringLiteral("模拟的数据库故障 (测试)"); }

QString CommandTimeoutText(int seconds) {
  return QStringLiteral("数据库在 %1 秒内没有完成这项操作, 已取消.\r\n"
                        "数据可能正被其他用户锁定, 或数据量太大; 请稍后再试.")
      .arg(seconds);
}

QString TDatabase::serverFailure(const QSqlError& e) const {
  // 57014: the statement was cancelled, which only our statement_timeout does.
  if (e.nativeErrorCode() == QLatin1String("57014"))
    return CommandTimeoutText(commandTimeout_) + QStringLiteral("\r\n") + errorText(e);
  return errorText(e);
}

QString TDatabase::sqliteFailure(int rc) const {
  if ((rc & 0xff) == SQLITE_INTERRUPT) return CommandTimeoutText(commandTimeout_);
  return QString::fromUtf8(sqlite3_errmsg(SqliteHandle(Connection())));
}

void TDatabase::ensureOpen() {
  if (Connected()) return;
  QString error;
  if (!openConnection(error)) throw EError(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(error));
}

void TDatabase::runCommand(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs,
                           int* rowsAffected) {
  ensureOpen();
  if (faultDue()) throw EDatabaseError(InjectedFaultText(), sql, TDbRefusal());
  TDBParameters all = params;
  for (const auto& b : blobs) all << DBParam(b.Name, QVariant(b.Stream));
  const TPreparedSql prepared = PrepareSql(sql, all);
  if (!IsSqlServer()) {
    const int rows = runSqliteCommand(prepared, sql);
    if (rowsAffected) *rowsAffected = rows;
    return;
  }

  QSqlQuery q(Connection());
  if (!q.prepare(prepared.Sql)) throw EError(serverFailure(q.lastError()) + QStringLiteral("\r\n") + sql);
  bindAll(q, prepared);
  // A refusal keeps its kind, so that the writing business object can name the column.
  if (!q.exec()) throw EDatabaseError(serverFailure(q.lastError()), sql, PostgresRefusal(q.lastError(), sql, all));
  if (rowsAffected) *rowsAffected = q.numRowsAffected();
}

int TDatabase::runSqliteCommand(const TPreparedSql& prepared, const QString& sql) {
  sqlite3* db = SqliteHandle(Connection());
  if (!db) throw EError(QStringLiteral("数据库连接不可用."));
  sqlite3_stmt* stmt = statements_.value(prepared.Sql);
  if (!stmt) {
    const QByteArray utf8 = prepared.Sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) !=
        SQLITE_OK) {
      const QString error = QString::fromUtf8(sqlite3_errmsg(db));
      sqlite3_finalize(stmt);
      throw EError(error + QStringLiteral("\r\n") + sql);
    }
    // Only the first statement of a text would run: refuse the rest rather than skip it.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
      sqlite3_finalize(stmt);
      throw EError(QStringLiteral("一次只能执行一条SQL语句.\r\n") + sql);
    }
    constexpr int kMostKept = 64;
    if (statements_.size() >= kMostKept) dropStatements();
    statements_.insert(prepared.Sql, stmt);
  }
  int rc = BindSqliteValues(stmt, prepared.Values) ? SQLITE_ROW : SQLITE_ERROR;
  {
    const SqliteDeadline deadline(sqliteDeadline_, commandTimeout_);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  }
  const QString error = rc == SQLITE_DONE ? QString() : sqliteFailure(rc);
  const int refusalCode = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);  // before the reset
  const int rows = sqlite3_changes(db);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (!error.isEmpty()) throw EDatabaseError(error, sql, SqliteRefusal(refusalCode, error, sql));
  return rows;
}

void TDatabase::dropStatements() {
  for (sqlite3_stmt* stmt : std::as_const(statements_)) sqlite3_finalize(stmt);
  statements_.clear();
}

int TDatabase::ExecSQL(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs) {
  int rows = 0;
  runCommand(sql, params, blobs, &rows);
  return rows;
}

void TDatabase::Execute(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs) {
  runCommand(sql, params, blobs, nullptr);
}

int TDatabase::OpenInto(TDataSet& target, const QString& sql, const TDBParameters& params) {
  ensureOpen();
  target.Close();
  if (faultDue()) {
    ShowInfo(openErrorText(sql, InjectedFaultText()));
    throw EAbort();
  }
  const TPreparedSql prepared = PrepareSql(sql, params);
  QString error;
  bool ok = false;
  try {
    ok = readInto(target, prepared, error);
  } catch (...) {
    target.Close();  // a value that would not convert: no half-loaded set stays behind
    throw;
  }
  if (!ok) {
    target.Close();
    ShowInfo(openErrorText(sql, error));
    throw EAbort();
  }
  return target.RecordCount();
}

bool TDatabase::readInto(TDataSet& target, const TPreparedSql& prepared, QString& error) {
  bool ok = false;
  if (!IsSqlServer()) {
    sqlite3* db = SqliteHandle(Connection());
    if (!db) throw EError(QStringLiteral("数据库连接不可用."));
    const SqliteDeadline deadline(sqliteDeadline_, commandTimeout_);
    ok = SqliteReader(db, prepared).Run(target, error);
    if (!ok && sqlite3_errcode(db) == SQLITE_INTERRUPT) error = CommandTimeoutText(commandTimeout_);
  } else {
    QSqlQuery q(Connection());
    q.setForwardOnly(true);
    ok = q.prepare(prepared.Sql);
    if (ok) {
      bindAll(q, prepared);
      ok = q.exec();
    }
    if (!ok) {
      error = serverFailure(q.lastError());
    } else {
      const QSqlRecord rec = q.record();
      QStringList names;
      for (int c = 0; c < rec.count(); ++c) names << rec.fieldName(c);
      if (target.FieldCount() == 0)
        for (int c = 0; c < rec.count(); ++c)
          target.AddField(fieldTypeOfMeta(rec.field(c).metaType().id()), names[c]);
      const QVector<int> map = mapColumns(target, names);
      target.BeginLoad();
      while (q.next()) {
        const qint64 row = target.NewLoadRow();
        for (int c = 0; c < map.size(); ++c)
          if (map[c] >= 0) {
            const QVariant v = q.value(c);
            if (!v.isNull()) target.LoadValue(row, map[c], v);
          }
      }
      target.EndLoad();
    }
  }
  return ok;
}

QString TDatabase::DateLiteral(const QDate& date) const {
  return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString TDatabase::DateLiteral(const QDateTime& date) const { return DateLiteral(date.date()); }

QDateTime TDatabase::ServerDate() {
  ensureOpen();
  QSqlQuery q(Connection());
  const QString sql = IsSqlServer() ? QStringLiteral("select localtimestamp")
                                    : QStringLiteral("select datetime('now','localtime')");
  if (faultDue()) throw EError(InjectedFaultText() + QStringLiteral("\r\n") + sql);
  if (!q.exec(sql) || !q.next()) throw EError(errorText(q.lastError()) + QStringLiteral("\r\n") + sql);
  const QVariant v = q.value(0);
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void TDatabase::LockKeys(const QString& table) {
  if (transactionLevel_ <= 0)
    throw EError(QStringLiteral("程序错误: 分配 %1 的新键值时没有打开事务.").arg(table));
  // The lock lasts to the end of the whole transaction (a savepoint's rollback keeps it): once
  // is enough.
  if (!IsSqlServer() || keyLocks_.contains(table.toLower())) return;
  keyLocks_.insert(table.toLower());
  // One lock per table, in a space of its own so that it meets no other user of advisory locks.
  Execute(QStringLiteral("select pg_advisory_xact_lock(19779, hashtext(lower(:KeyTable)))"),
          {DBParam(QStringLiteral("KeyTable"), table)});
}

void TDatabase::BeginTrans() {
  ensureOpen();
  QSqlDatabase db = Connection();
  if (transactionLevel_ == 0 && !IsSqlServer()) {
    // Another program on the same file may be writing: taking the write lock at the start makes
    // this one wait for it (busy time-out). A deferred transaction would read first and then
    // fail with "database is locked" when its first write finds the snapshot outdated.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
      throw EError(QStringLiteral("无法开始事务: ") + errorText(q.lastError()));
  } else if (transactionLevel_ == 0) {
    if (!db.transaction()) throw EError(QStringLiteral("无法开始事务: ") + errorText(db.lastError()));
  } else {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("savepoint mc_level%1").arg(transactionLevel_)))
      throw EError(QStringLiteral("无法开始事务: ") + errorText(q.lastError()));
  }
  ++transactionLevel_;
}

void TDatabase::CommitTrans() {
  if (transactionLevel_ <= 0) throw EError(QStringLiteral("没有正在进行的事务."));
  QSqlDatabase db = Connection();
  if (transactionLevel_ == 1) {
    // A failed commit leaves the level as it was, so the caller's rollback still applies.
    if (!db.commit()) throw EError(QStringLiteral("提交事务失败: ") + errorText(db.lastError()));
    keyLocks_.clear();
  } else {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("release savepoint mc_level%1").arg(transactionLevel_ - 1)))
      throw EError(QStringLiteral("提交事务失败: ") + errorText(q.lastError()));
  }
  --transactionLevel_;
}

void TDatabase::RollbackTrans() {
  if (transactionLevel_ <= 0) return;
  QSqlDatabase db = Connection();
  --transactionLevel_;
  if (transactionLevel_ == 0) {
    keyLocks_.clear();
    if (!db.rollback()) throw EError(QStringLiteral("回滚事务失败: ") + errorText(db.lastError()));
  } else {
    QSqlQuery q(db);
    q.exec(QStringLiteral("rollback to savepoint mc_level%1").arg(transactionLevel_));
    q.exec(QStringLiteral("release savepoint mc_level%1").arg(transactionLevel_));
  }
}
