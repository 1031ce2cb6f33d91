/*
 * Inserts many rows into one table. On SQLite the constructor prepares a one-row insert with the
 * SQLite library, and Add steps it for every row. Otherwise Add collects values in pending_; each
 * time rowsPerStatement_ rows are there, it runs a multi-row insert prepared once on full_. Flush
 * writes the remainder with a statement sized to it, and a parent inserter is flushed before each
 * such statement.
 */
#include "data/sql/sqlitevalue.h"
#include "schema/bulkinserter.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>

#include "data/sql/database.h"
#include "data/errors.h"

namespace {

// With 9 columns a statement carries 990 / 9 = 110 rows; 3 columns would give 330, which
// kMaxRowsPerStatement caps to 200.
constexpr int kMaxParameters = 990;
constexpr int kMaxRowsPerStatement = 200;

QSqlDatabase openedConnection(TDatabase& db) {
  // Runs in the initialiser list, so full_ is constructed on an open connection.
  db.SetConnected(true);  // reopens a connection closed since
  return db.Connection();
}

}  // namespace

TBulkInserter::TBulkInserter(TDatabase& db, const QString& table, const QStringList& columns)
    : db_(db),
      table_(table),
      columns_(columns),
      sqlite_(!db.IsSqlServer()),
      rowsPerStatement_(qBound(1, kMaxParameters / int(qMax<qsizetype>(1, columns.size())),
                               kMaxRowsPerStatement)),
      full_(openedConnection(db)) {
  if (!sqlite_) return;
  sqlite3* handle = SqliteHandle(db.Connection());
  const QByteArray sql = statementFor(1).toUtf8();
  if (!handle || sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &sqliteStatement_, nullptr) != SQLITE_OK)
    throw EError(QString::fromUtf8(handle ? sqlite3_errmsg(handle) : "no SQLite connection") +
                 QStringLiteral("\r\n") + QString::fromUtf8(sql));
}

TBulkInserter::~TBulkInserter() { sqlite3_finalize(sqliteStatement_); }

// Two rows of columns A,B give "insert into t (A,B) values (?,?),(?,?)"; the table and column
// names go in verbatim.
QString TBulkInserter::statementFor(int rows) const {
  QString oneRow = QStringLiteral("(");
  for (int c = 0; c < columns_.size(); ++c) oneRow += c ? QStringLiteral(",?") : QStringLiteral("?");
  oneRow += QLatin1Char(')');
  QStringList values;
  for (int r = 0; r < rows; ++r) values << oneRow;
  return QStringLiteral("insert into %1 (%2) values %3")
      .arg(table_, columns_.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

void TBulkInserter::execute(QSqlQuery& query, int rows) {
  if (parent_) parent_->Flush();
  const int count = rows * int(columns_.size());
  // Values bind positionally, row after row, in the order Add received them.
  for (int i = 0; i < count; ++i) query.bindValue(i, pending_[i]);
  if (!query.exec())
    throw EError(query.lastError().databaseText().trimmed() + QStringLiteral("\r\n") +
                 QStringLiteral("insert into %1").arg(table_));
  // pending_ is cleared only after success; a failed statement throws with the values still held.
  pending_.clear();
  written_ += rows;
}

void TBulkInserter::insertSqliteRow(const QVariantList& row) {
  sqlite3_stmt* st = sqliteStatement_;
  if (!BindSqliteValues(st, row))
    throw EError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))) + QStringLiteral("\r\n") +
                 QStringLiteral("insert into %1").arg(table_));
  const int rc = sqlite3_step(st);
  const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
  // The message is read before the reset. The statement is reset and unbound before throwing so
  // that it stays usable.
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (rc != SQLITE_DONE) throw EError(error + QStringLiteral("\r\n") + QStringLiteral("insert into %1").arg(table_));
  ++written_;
}

void TBulkInserter::Add(const QVariantList& row) {
  if (row.size() != columns_.size())
    throw EError(QStringLiteral("%1: %2 values for %3 columns").arg(table_).arg(row.size()).arg(columns_.size()));
  if (sqliteStatement_) {
    insertSqliteRow(row);
    return;
  }
  pending_ += row;
  if (pending_.size() < qsizetype(rowsPerStatement_) * columns_.size()) return;
  if (!fullPrepared_) {
    if (!full_.prepare(statementFor(rowsPerStatement_)))
      throw EError(full_.lastError().databaseText().trimmed() + QStringLiteral("\r\n") + table_);
    fullPrepared_ = true;
  }
  execute(full_, rowsPerStatement_);
}

void TBulkInserter::Flush() {
  // Rows are whole column groups; when none are pending, no statement is run.
  const int rows = int(pending_.size() / qMax<qsizetype>(1, columns_.size()));
  if (rows == 0) return;
  QSqlQuery rest(db_.Connection());
  if (!rest.prepare(statementFor(rows)))
    throw EError(rest.lastError().databaseText().trimmed() + QStringLiteral("\r\n") + table_);
  execute(rest, rows);
}
