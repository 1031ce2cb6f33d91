/*
 * Builds a new database from SQL scripts held as Qt resources. InstallSchema reads the dialect's
 * table script and seed.sql, and SplitSqlScript cuts each into statements that ExecRawSql runs one
 * by one. Views, the layout line-end fix, the "sa" operator and the report templates follow, all
 * inside one transaction that rolls back on any exception. SchemaInstalled probes for the operator
 * table, and DropSchema removes the same objects in dependency order. The empty password's hash is
 * computed once per process and is made ready before the transaction starts.
 */
#include "schema/schemainstaller.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "admin/passwordhash.h"
#include "data/sql/database.h"
#include "data/errors.h"
#include "data/sql/schemacheck.h"
#include "data/sql/schemaupgrade.h"
#include "reports/readytemplates.h"

// Resources of a static library are registered only when something names them.
static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace {

QString readResource(const QString& name) {
  initSchemaResource();
  QFile file(QStringLiteral(":/schema/") + name);
  // A missing resource raises EError naming the script; a found one is decoded as UTF-8.
  if (!file.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("缺少数据库脚本 %1").arg(name));
  return QString::fromUtf8(file.readAll());
}

// Identifiers start with a letter or underscore, and later characters may also be digits; this
// finds whole keywords and tells a $ that follows an identifier from a dollar-quote.
bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Copies a quoted run (from the opening quote to the closing one) into `out`; a doubled quote
// inside is simply an empty run between two quotes, which the next call picks up.
int copyQuoted(const QString& s, int i, QChar quote, QString& out) {
  // An unclosed quote runs to the end of the script, so no later semicolon can split it. Example:
  // for 'it''s' the first call copies 'it' and stops after index 3; the next call starts at the
  // second quote and copies 's'.
  const int end = s.indexOf(quote, i + 1);
  const int stop = end < 0 ? s.size() : end + 1;
  out += s.mid(i, stop - i);
  return stop;
}

// A dollar-quote tag ($$ or $name$) starting at i, or an empty string.
QString dollarTag(const QString& s, int i) {
  // Only letters and underscores may form the tag name, and a digit stops it, so "$1" gives no tag
  // and stays a plain character. "$$" is found because j stays at i+1, which is the second '$';
  // "$body$" returns "$body$".
  int j = i + 1;
  while (j < s.size() && isWordChar(s[j]) && !s[j].isDigit()) ++j;
  if (j < s.size() && s[j] == QLatin1Char('$')) return s.mid(i, j - i + 1);
  return {};
}

// The empty password's hash, made once per process: every new database gets "sa" with it.
const QString& emptyPasswordHash() {
  // A function-local static is computed on the first call only, and C++ makes that initialisation
  // thread-safe.
  static const QString hash = HashPassword(QString());
  return hash;
}

void runScript(TDatabase& db, const QString& script) {
  // The statements run in script order, and the first failure raises and skips the rest.
  for (const QString& statement : SplitSqlScript(script)) ExecRawSql(db, statement);
}

// Layout texts are written with the two-character escapes \r\n in seed.sql (a portable SQL
// literal cannot hold control characters); here they become real line ends.
void fixLayoutLineEnds(TDatabase& db) {
  QSqlQuery q(db.Connection());
  if (!q.exec(QStringLiteral("select F02, F06 from syscols")))
    throw EError(q.lastError().databaseText());
  // Every row is read into a list before any update, so no update runs while the select is still
  // being stepped through on the same connection.
  QList<QPair<int, QString>> rows;
  while (q.next()) rows.append({q.value(0).toInt(), q.value(1).toString()});
  for (const auto& row : rows) {
    QString text = row.second;
    text.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    // Texts without the escape need no update, so only changed rows are written back.
    if (text == row.second) continue;
    db.Execute(QStringLiteral("update syscols set F06=:Value where F02=:KeyId"),
               {DBParam(QStringLiteral("Value"), text), DBParam(QStringLiteral("KeyId"), row.first)});
  }
}

void insertBuiltInOperator(TDatabase& db) {
  db.Execute(QStringLiteral("insert into operator (LoginId, Password, Name, Contact, Note, Rights) "
                            "values (:LoginId, :Password, :Name, :Contact, :Note, :Rights)"),
             {DBParam(QStringLiteral("LoginId"), QStringLiteral("sa")),
              DBParam(QStringLiteral("Password"), emptyPasswordHash()),
              DBParam(QStringLiteral("Name"), QStringLiteral("系统管理员")),
              DBParam(QStringLiteral("Contact"), QString()), DBParam(QStringLiteral("Note"), QString()),
              DBParam(QStringLiteral("Rights"), QString())});
}

// Commits only when work returns normally; an exception of any type rolls back and is rethrown
// unchanged, so callers see the original error.
template <typename F>
void inTransaction(TDatabase& db, F&& work) {
  db.BeginTrans();
  try {
    work();
    db.CommitTrans();
  } catch (...) {
    db.RollbackTrans();
    throw;
  }
}

}  // namespace

// The script is scanned one character at a time. Line comments are skipped up to the newline,
// quoted and dollar-quoted runs are copied whole, and BEGIN/CASE/END words are counted. A
// semicolon ends a statement only at depth 0. Example: "begin update x set y = case when a then 1
// end; end; select 1;" goes to depth 2, drops to 1 at the first END, ignores that semicolon,
// reaches 0 at the second END and splits there, giving two statements.
QStringList SplitSqlScript(const QString& script) {
  QStringList statements;
  QString current;
  int blockDepth = 0;  // BEGIN/CASE ... END nesting outside quotes
  const auto finish = [&]() {
    const QString text = current.trimmed();
    if (!text.isEmpty()) statements << text;
    current.clear();
    // The depth resets with each statement, so an unbalanced BEGIN or END cannot leak into the
    // next one.
    blockDepth = 0;
  };
  const QString& s = script;
  int i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
      const int eol = s.indexOf(QLatin1Char('\n'), i);
      i = eol < 0 ? s.size() : eol;
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      const int end = s.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? s.size() : end + 2;
      // A block comment becomes one space so the tokens on either side stay apart; an unclosed one
      // swallows the rest of the script.
      current += QLatin1Char(' ');
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      i = copyQuoted(s, i, c, current);
    } else if (c == QLatin1Char('$') && !(i > 0 && isWordChar(s[i - 1])) && !dollarTag(s, i).isEmpty()) {
      const QString tag = dollarTag(s, i);
      const int end = s.indexOf(tag, i + tag.size());
      const int stop = end < 0 ? s.size() : end + tag.size();
      current += s.mid(i, stop - i);
      i = stop;
    } else if (isWordStart(c)) {
      int j = i;
      while (j < s.size() && isWordChar(s[j])) ++j;
      const QString word = s.mid(i, j - i);
      // Whole words are compared without regard to case, so "begin_date" or "ended" do not count.
      // An END at depth 0 is ignored instead of going negative.
      if (word.compare(QLatin1String("begin"), Qt::CaseInsensitive) == 0 ||
          word.compare(QLatin1String("case"), Qt::CaseInsensitive) == 0)
        ++blockDepth;
      else if (word.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0 && blockDepth > 0)
        --blockDepth;
      current += word;
      i = j;
    } else if (c == QLatin1Char(';') && blockDepth == 0) {
      finish();
      ++i;
    } else {
      current += c;
      ++i;
    }
  }
  // Text after the last semicolon still becomes a statement; pieces holding only whitespace or
  // comments are dropped.
  finish();
  return statements;
}

void ExecRawSql(TDatabase& db, const QString& sql) {
  db.SetConnected(true);  // reopens a connection closed since
  QSqlQuery q(db.Connection());
  // The error text is the trimmed database message, CRLF, then the statement itself.
  if (!q.exec(sql)) throw EError(q.lastError().databaseText().trimmed() + QStringLiteral("\r\n") + sql);
}

void InstallSchema(TDatabase& db, const std::function<void()>& beforeCommit) {
  const QString tables =
      readResource(db.IsSqlServer() ? QStringLiteral("postgresql.sql") : QStringLiteral("sqlite.sql"));
  const QString seeds = readResource(QStringLiteral("seed.sql"));
  emptyPasswordHash();  // hashing takes a moment: not while the transaction holds the database
  // Tables come first because the views read them. Seeds must exist before fixLayoutLineEnds
  // rewrites the syscols rows. beforeCommit runs after everything else, so its failure undoes all
  // of it.
  inTransaction(db, [&] {
    runScript(db, tables);
    for (const QString& view : SchemaViewStatements()) ExecRawSql(db, view);
    runScript(db, seeds);
    fixLayoutLineEnds(db);
    insertBuiltInOperator(db);
    InstallReadyTemplates(db);
    if (!db.IsSqlServer()) {
      // The file's header says whose database it is and which structure it has.
      ExecRawSql(db, QStringLiteral("PRAGMA application_id = %1").arg(kSqliteApplicationId));
      ExecRawSql(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    }
    if (beforeCommit) beforeCommit();
  });
}

bool SchemaInstalled(TDatabase& db) {
  // PostgreSQL is checked in the current schema only. SQLite compares the lowercased name, so any
  // case of "operator" counts.
  const QString sql =
      db.IsSqlServer()
          ? QStringLiteral("select 1 from information_schema.tables "
                           "where table_schema = current_schema() and table_name = 'operator'")
          : QStringLiteral("select 1 from sqlite_master where type = 'table' and lower(name) = 'operator'");
  db.SetConnected(true);
  QSqlQuery q(db.Connection());
  if (!q.exec(sql)) throw EError(q.lastError().databaseText().trimmed() + QStringLiteral("\r\n") + sql);
  // Installed means the probe returned at least one row.
  return q.next();
}

void DropSchema(TDatabase& db) {
  // Views first, then tables from the referring to the referred, then the trigger functions.
  static const char* const views[] = {"productbomview", "touchanview"};
  static const char* const tables[] = {
      "productsindl", "productsin", "materialsoutdl", "materialsout", "materialsindl", "materialsin",
      "materialsintype", "productbom", "touchans", "materials", "products", "materialclass",
      "productclass", "operator", "company", "keyvalue", "syscols", "report", "backup"};
  static const char* const functions[] = {"mochuan_classid_empty_null", "mochuan_status_not_null",
                                          "mochuan_touchans_keep_issues"};
  // "if exists" keeps objects that are absent from raising, and the trigger functions are dropped
  // only on the IsSqlServer path.
  inTransaction(db, [&] {
    for (const char* v : views) ExecRawSql(db, QStringLiteral("drop view if exists %1").arg(QLatin1String(v)));
    for (const char* t : tables)
      ExecRawSql(db, QStringLiteral("drop table if exists %1").arg(QLatin1String(t)));
    if (db.IsSqlServer())
      for (const char* f : functions)
        ExecRawSql(db, QStringLiteral("drop function if exists %1()").arg(QLatin1String(f)));
  });
}
