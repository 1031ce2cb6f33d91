#pragma once
// Fast insertion of many generated rows (demo and synthetic data). On SQLite each row goes
// straight through one statement prepared once with the SQLite library itself (Qt's binding of
// parameters costs far more than the insert there); on PostgreSQL rows are collected and
// written with multi-row INSERT statements, which saves a round trip per row.
// Values are stored as the data layer stores them (dates as text and booleans as 0/1 on
// SQLite), so generated rows read back like rows the program wrote.
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class TDatabase;
struct sqlite3_stmt;

class TBulkInserter {
public:
  TBulkInserter(TDatabase& db, const QString& table, const QStringList& columns);
  ~TBulkInserter();
  TBulkInserter(const TBulkInserter&) = delete;
  TBulkInserter& operator=(const TBulkInserter&) = delete;

  // One row, its values in the order of the columns. Raises EError when the count differs.
  void Add(const QVariantList& row);
  // Writes the rows still collected. Must be called before the inserter goes away.
  void Flush();
  qint64 RowsWritten() const { return written_; }
  // Rows of this table refer to rows of `parent` (document lines to their headers): the
  // parent's collected rows are written before each statement of this one.
  void SetParent(TBulkInserter* parent) { parent_ = parent; }

private:
  QString statementFor(int rows) const;
  void execute(QSqlQuery& query, int rows);
  void insertSqliteRow(const QVariantList& row);

  TDatabase& db_;
  QString table_;
  QStringList columns_;
  bool sqlite_;
  int rowsPerStatement_;
  QSqlQuery full_;
  bool fullPrepared_ = false;
  TBulkInserter* parent_ = nullptr;
  sqlite3_stmt* sqliteStatement_ = nullptr;
  QVariantList pending_;
  qint64 written_ = 0;
};
