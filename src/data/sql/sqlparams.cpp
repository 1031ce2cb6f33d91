#include "data/sql/sqlparams.h"

#include <QHash>

#include "data/errors.h"

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Copies a quoted stretch ('...' or "..."; a doubled quote stays inside) and returns the index
// after it.
int copyQuoted(const QString& sql, int i, QString& out) {
  const QChar quote = sql[i];
  out += quote;
  ++i;
  while (i < sql.size()) {
    out += sql[i];
    if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        out += sql[i + 1];
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return i;
}

int copyLineComment(const QString& sql, int i, QString& out) {
  while (i < sql.size() && sql[i] != QLatin1Char('\n')) out += sql[i++];
  return i;
}

int copyBlockComment(const QString& sql, int i, QString& out) {
  const int end = sql.indexOf(QLatin1String("*/"), i + 2);
  const int stop = end < 0 ? sql.size() : end + 2;
  out += QStringView(sql).mid(i, stop - i);
  return stop;
}

const TDBParameter* findParam(const TDBParameters& params, const QString& name) {
  for (const auto& p : params)
    if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

struct TSqlShape {
  QString Sql;        // "?" in place of every ":Name"
  QStringList Names;  // the placeholder names in text order
};

TSqlShape parseShape(const QString& sql) {
  TSqlShape result;
  result.Sql.reserve(sql.size());
  int i = 0;
  while (i < sql.size()) {
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      i = copyQuoted(sql, i, result.Sql);
    } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
      i = copyLineComment(sql, i, result.Sql);
    } else if (c == QLatin1Char('/') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('*')) {
      i = copyBlockComment(sql, i, result.Sql);
    } else if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
      result.Sql += QLatin1String("::");  // a PostgreSQL cast, not a parameter
      i += 2;
    } else if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameStart(sql[i + 1])) {
      int end = i + 1;
      while (end < sql.size() && isNameChar(sql[end])) ++end;
      result.Names << sql.mid(i + 1, end - i - 1);
      result.Sql += QLatin1Char('?');
      i = end;
    } else {
      result.Sql += c;
      ++i;
    }
  }
  return result;
}

// The split of a text is the same every time it runs: kept per text (a command run for every
// row of an import would otherwise be taken apart again for each row).
const TSqlShape& shapeOf(const QString& sql) {
  constexpr int kMostKept = 256;
  thread_local QHash<QString, TSqlShape> shapes;
  auto found = shapes.constFind(sql);
  if (found != shapes.constEnd()) return found.value();
  if (shapes.size() >= kMostKept) shapes.clear();
  return shapes.insert(sql, parseShape(sql)).value();
}

}  // namespace

TPreparedSql PrepareSql(const QString& sql, const TDBParameters& params) {
  const TSqlShape& shape = shapeOf(sql);
  TPreparedSql result;
  result.Sql = shape.Sql;
  result.Names = shape.Names;
  result.Values.reserve(shape.Names.size());
  // Most callers give the values in the order of the text, named as written.
  bool inOrder = params.size() == shape.Names.size();
  for (int i = 0; inOrder && i < params.size(); ++i) inOrder = params[i].Name == shape.Names[i];
  if (inOrder) {
    for (const auto& p : params) result.Values << p.Value;
    return result;
  }
  for (const auto& p : params) {
    if (!result.Names.contains(p.Name, Qt::CaseInsensitive))
      throw EError(QStringLiteral("参数 '%1' 在SQL语句中不存在.").arg(p.Name));
  }
  for (const auto& name : result.Names) {
    const TDBParameter* p = findParam(params, name);
    if (!p) throw EError(QStringLiteral("SQL语句中的参数 ':%1' 没有给出值.").arg(name));
    result.Values << p->Value;
  }
  return result;
}
