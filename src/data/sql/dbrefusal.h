#pragma once
// Refusals of the database: a statement that breaks a rule of the schema (a key already used, a
// row another one still refers to, a missing value, a text too long for its column). The
// connection recognises them by the engine's own codes and raises EDatabaseError with what it
// found; the business object that wrote the row turns them into the operator's message, naming
// the column by the caption of its field, because only it knows what the columns mean.
#include <QHash>
#include <QString>
#include <functional>

#include "data/sql/dbparam.h"
#include "data/errors.h"

class QSqlError;
class TDataSet;

enum class TRefusalKind {
  None,        // no rule of the schema: a fault of the statement, the connection, the server
  Unique,      // a key or unique value already used
  ForeignKey,  // the row refers to a row that does not exist
  Referenced,  // the row is still referred to by other rows (delete, key change)
  NotNull,     // a required value is missing
  TooLong,     // a text longer than its column
};

struct TDbRefusal {
  TRefusalKind Kind = TRefusalKind::None;
  QString Column;  // as the database named it (any case); empty when it named none
  int Limit = 0;   // TooLong: the column's length in characters, when the database said it
};

// SQLite: the extended result code of the failed step and its message ("UNIQUE constraint
// failed: operator.LoginId").
TDbRefusal SqliteRefusal(int extendedCode, const QString& message, const QString& sql);
// PostgreSQL: the SQLSTATE and the server's message with its DETAIL line. A text too long names
// no column; it is the first text parameter longer than the column's length.
TDbRefusal PostgresRefusal(const QString& sqlState, const QString& message, const QString& sql,
                           const TDBParameters& params);
TDbRefusal PostgresRefusal(const QSqlError& error, const QString& sql, const TDBParameters& params);

// A command the database did not carry out. The message is the database's text, a line break and
// the statement, as for every failed command.
class EDatabaseError : public EError {
public:
  EDatabaseError(const QString& databaseText, const QString& sql, const TDbRefusal& refusal)
      : EError(databaseText + QStringLiteral("\r\n") + sql),
        databaseText_(databaseText),
        sql_(sql),
        refusal_(refusal) {}
  const QString& DatabaseText() const noexcept { return databaseText_; }
  const QString& Sql() const noexcept { return sql_; }
  const TDbRefusal& Refusal() const noexcept { return refusal_; }

private:
  QString databaseText_;
  QString sql_;
  TDbRefusal refusal_;
};

// The operator's sentence for a refusal; `caption` names the column (empty: none is named).
QString RefusalText(const TDbRefusal& refusal, const QString& caption);

// Runs `write`. A refusal comes out as EInputError: the sentence naming the column by the caption
// of the field of that name in `fields` (ignoring case), or by `captions` (column -> caption, for
// columns without a field of their own, looked up first), with the database's text and the
// statement as its details. Any other failure goes on unchanged.
void ExplainRefusals(const TDataSet& fields, const std::function<void()>& write,
                     const QHash<QString, QString>& captions = {});
