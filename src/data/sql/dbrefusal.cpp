/*
 * Turns the database's refusals into TDbRefusal values and those into the operator's sentences.
 * SqliteRefusal classifies by the extended result code and reads the column from the message.
 * PostgresRefusal classifies by SQLSTATE and reads the column from the DETAIL "Key (...)=" part or
 * from a quoted column name; for a text too long it takes the first string parameter longer than
 * the reported length. ExplainRefusals runs a write and rethrows an EDatabaseError that carries a
 * refusal as EInputError, with the sentence from RefusalText and the caption found by captionOf;
 * any other error passes unchanged.
 */
#include "data/sql/dbrefusal.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlError>

#include "data/workcopy/dataset.h"

namespace {

// Any case counts, and leading blanks are ignored, so "  DELETE from x" is a delete; this is what
// separates a referenced row from a missing target.
bool isDelete(const QString& sql) { return sql.trimmed().startsWith(QLatin1String("delete"), Qt::CaseInsensitive); }

// "UNIQUE constraint failed: operator.LoginId" (several columns: "t.a, t.b"; the first counts).
// An index on an expression is named as "index 'name'", which is no column.
QString sqliteColumn(const QString& message) {
  // For "UNIQUE constraint failed: operator.LoginId" this captures "LoginId"; with several columns
  // only the first match counts; "index 'name'" does not match, so the column is empty.
  static const QRegularExpression re(QStringLiteral("constraint failed: \\w+\\.(\\w+)"));
  return re.match(message).captured(1);
}

QString unquoted(QString name) {
  name = name.trimmed();
  // Strips one pair of surrounding double quotes, so "\"LoginId\"" gives LoginId; a lone quote
  // character is kept because of the size check.
  if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
    name = name.mid(1, name.size() - 2);
  return name;
}

// DETAIL:  Key (loginid)=(abc) already exists. / Key (materialid)=(9) is not present in table ...
QString postgresKeyColumn(const QString& message) {
  static const QRegularExpression re(QStringLiteral("Key \\(([^)=]+)\\)="));
  const QString columns = re.match(message).captured(1);
  // "Key (loginid)=(abc)" gives "loginid", and "Key (a, b)=(1, 2)" gives "a" after the split and
  // trim; a message without a Key part gives an empty column.
  return columns.isEmpty() ? QString() : unquoted(columns.split(QLatin1Char(',')).first());
}

// null value in column "name" of relation "operator" violates not-null constraint
QString postgresColumn(const QString& message) {
  static const QRegularExpression re(QStringLiteral("column \"([^\"]+)\""));
  return re.match(message).captured(1);
}

// value too long for type character varying(20)
int postgresLength(const QString& message) {
  static const QRegularExpression re(QStringLiteral("character(?: varying)?\\((\\d+)\\)"));
  // "character varying(20)" gives 20; with no match, toInt of an empty capture gives 0, which
  // RefusalText treats as an unknown limit.
  return re.match(message).captured(1).toInt();
}

QString tooLongParameter(const TDBParameters& params, int limit) {
  // Without a known length no parameter is blamed.
  if (limit <= 0) return {};
  for (const TDBParameter& p : params)
    if (p.Value.typeId() == QMetaType::QString && p.Value.toString().size() > limit) return p.Name;
  return {};
}

QString captionOf(const QString& column, const TDataSet& fields, const QHash<QString, QString>& captions) {
  if (column.isEmpty()) return {};
  // The explicit captions are checked before the fields, with case ignored, because the database
  // may report the column in any case.
  for (auto it = captions.begin(); it != captions.end(); ++it)
    if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value();
  const TField* f = fields.FindField(column);
  return f ? f->DisplayLabel() : QString();
}

}  // namespace

TDbRefusal SqliteRefusal(int extendedCode, const QString& message, const QString& sql) {
  TDbRefusal r;
  switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      r.Kind = TRefusalKind::Unique;
      r.Column = sqliteColumn(message);
      return r;
    case SQLITE_CONSTRAINT_NOTNULL:
      r.Kind = TRefusalKind::NotNull;
      r.Column = sqliteColumn(message);
      return r;
    // SQLite gives no length and no column here, so Limit stays 0 and only the unnamed sentence
    // can follow.
    case SQLITE_TOOBIG:
      r.Kind = TRefusalKind::TooLong;
      return r;
    default:
      // Any code not matched above goes to the foreign-key test: masking with 0xff keeps the
      // primary code, so every SQLITE_CONSTRAINT variant qualifies when the message starts with
      // the foreign-key words.
      break;
  }
  // The library names no column of a foreign key. The schema's triggers that guard references
  // the library cannot express raise the same words.
  if ((extendedCode & 0xff) == SQLITE_CONSTRAINT && message.startsWith(QLatin1String("FOREIGN KEY constraint failed")))
    r.Kind = isDelete(sql) ? TRefusalKind::Referenced : TRefusalKind::ForeignKey;
  // Anything else keeps Kind None, and ExplainRefusals lets it through unchanged.
  return r;
}

TDbRefusal PostgresRefusal(const QString& sqlState, const QString& message, const QString& sql,
                           const TDBParameters& params) {
  TDbRefusal r;
  // 23505 is PostgreSQL's unique violation, 23503 its foreign-key violation, 23502 its not-null
  // violation and 22001 its string truncation.
  if (sqlState == QLatin1String("23505")) {
    r.Kind = TRefusalKind::Unique;
    r.Column = postgresKeyColumn(message);
  } else if (sqlState == QLatin1String("23503")) {
    // Both directions of a reference come under 23503; the "still referenced" wording or a delete
    // statement marks the referenced side, whose key names the other table's column, so no column
    // is kept for it.
    const bool stillReferenced = message.contains(QLatin1String("is still referenced")) || isDelete(sql);
    r.Kind = stillReferenced ? TRefusalKind::Referenced : TRefusalKind::ForeignKey;
    if (!stillReferenced) r.Column = postgresKeyColumn(message);
  } else if (sqlState == QLatin1String("23502")) {
    r.Kind = TRefusalKind::NotNull;
    r.Column = postgresColumn(message);
  } else if (sqlState == QLatin1String("22001")) {
    r.Kind = TRefusalKind::TooLong;
    r.Limit = postgresLength(message);
    r.Column = tooLongParameter(params, r.Limit);
  }
  return r;
}

TDbRefusal PostgresRefusal(const QSqlError& error, const QString& sql, const TDBParameters& params) {
  // Passes the error's native code and database text on as the SQLSTATE and the message.
  return PostgresRefusal(error.nativeErrorCode(), error.databaseText(), sql, params);
}

QString RefusalText(const TDbRefusal& refusal, const QString& caption) {
  const bool named = !caption.isEmpty();
  switch (refusal.Kind) {
    case TRefusalKind::Unique:
      return named ? QStringLiteral("“%1”的值已经存在,不能重复.").arg(caption)
                   : QStringLiteral("要保存的数据已经存在,不能重复.");
    case TRefusalKind::ForeignKey:
      return named ? QStringLiteral("“%1”所指的记录已不存在,它可能已被其他操作员删除.").arg(caption)
                   : QStringLiteral("所指的记录已不存在,它可能已被其他操作员删除.");
    case TRefusalKind::Referenced:
      // This sentence never names a caption.
      return QStringLiteral("该记录已被其他数据引用,不能删除或更改.");
    case TRefusalKind::NotNull:
      return named ? QStringLiteral("必须填写“%1”.").arg(caption) : QStringLiteral("有必须填写的内容没有填写.");
    case TRefusalKind::TooLong:
      if (!named) return QStringLiteral("输入的内容太长,数据库不能保存.");
      // With Limit 20 the sentence also states the maximum of 20 characters; with Limit 0 it names
      // only the caption.
      if (refusal.Limit > 0) return QStringLiteral("“%1”的内容太长,最多只能有 %2 个字符.").arg(caption).arg(refusal.Limit);
      return QStringLiteral("“%1”的内容太长.").arg(caption);
    case TRefusalKind::None:
      break;
  }
  // Kind None gives an empty text; ExplainRefusals never asks for one.
  return {};
}

void ExplainRefusals(const TDataSet& fields, const std::function<void()>& write,
                     const QHash<QString, QString>& captions) {
  try {
    write();
  } catch (const EDatabaseError& e) {
    // A bare throw rethrows the original EDatabaseError object unchanged.
    if (e.Refusal().Kind == TRefusalKind::None) throw;
    // The details are e.Message(), which is the database's text, a line break and the statement.
    throw EInputError(RefusalText(e.Refusal(), captionOf(e.Refusal().Column, fields, captions)), e.Message());
  }
}
