// Refusals of the database: recognised by the engine's own codes, with the column the database
// named, and turned into the operator's sentence naming the column by its caption, the
// database's text and the statement kept as the details.
#include <QSqlError>

#include "data/sql/database.h"
#include "data/workcopy/dataset.h"
#include "data/sql/dbrefusal.h"
#include "data/errors.h"
#include "testsupport/testdb.h"

namespace {

struct TextCase {
  const char* name;
  bool postgres;
  const char* code;  // SQLSTATE, or SQLite's extended result code in decimal
  const char* message;
  const char* sql;
  TRefusalKind kind;
  const char* column;
  int limit;
};

// Messages as the engines word them, also those the schema of this program cannot provoke.
TEST(DbRefusalText, KindAndColumnComeFromTheEnginesCodesAndWords) {
  const TextCase cases[] = {
      {"sqlite unique", false, "2067", "UNIQUE constraint failed: operator.LoginId", "insert", TRefusalKind::Unique,
       "LoginId", 0},
      {"sqlite primary key", false, "1555", "UNIQUE constraint failed: materials.Id", "insert", TRefusalKind::Unique,
       "Id", 0},
      {"sqlite unique over two columns", false, "2067", "UNIQUE constraint failed: t.A, t.B", "insert",
       TRefusalKind::Unique, "A", 0},
      {"sqlite unique index on an expression", false, "2067", "UNIQUE constraint failed: index 'lower_code'",
       "insert", TRefusalKind::Unique, "", 0},
      {"sqlite not null", false, "1299", "NOT NULL constraint failed: materialclass.Code", "insert",
       TRefusalKind::NotNull, "Code", 0},
      {"sqlite foreign key", false, "787", "FOREIGN KEY constraint failed", "insert into materials",
       TRefusalKind::ForeignKey, "", 0},
      {"sqlite foreign key on delete", false, "787", "FOREIGN KEY constraint failed", " DELETE from materials",
       TRefusalKind::Referenced, "", 0},
      {"sqlite trigger guarding a reference", false, "1811",
       "FOREIGN KEY constraint failed: materialsout.TouchanId still refers to this order", "delete from touchans",
       TRefusalKind::Referenced, "", 0},
      {"sqlite other trigger", false, "1811", "not allowed", "insert", TRefusalKind::None, "", 0},
      {"sqlite syntax", false, "1", "near \"selec\": syntax error", "selec", TRefusalKind::None, "", 0},
      {"sqlite busy", false, "5", "database is locked", "insert", TRefusalKind::None, "", 0},
      {"postgres unique", true, "23505",
       "ERROR:  duplicate key value violates unique constraint \"operator_pkey\"\nDETAIL:  Key (loginid)=(sa) "
       "already exists.\n(23505)",
       "insert", TRefusalKind::Unique, "loginid", 0},
      {"postgres unique over two quoted columns", true, "23505",
       "ERROR:  duplicate key value violates unique constraint \"x\"\nDETAIL:  Key (\"Code\", name)=(1, a) already "
       "exists.",
       "insert", TRefusalKind::Unique, "Code", 0},
      {"postgres unique without detail", true, "23505", "ERROR:  duplicate key value violates unique constraint \"x\"",
       "insert", TRefusalKind::Unique, "", 0},
      {"postgres not null", true, "23502",
       "ERROR:  null value in column \"code\" of relation \"materialclass\" violates not-null constraint",
       "insert", TRefusalKind::NotNull, "code", 0},
      {"postgres not null, older wording", true, "23502",
       "ERROR:  null value in column \"code\" violates not-null constraint", "insert", TRefusalKind::NotNull, "code",
       0},
      {"postgres foreign key", true, "23503",
       "ERROR:  insert or update on table \"materials\" violates foreign key constraint \"materials_classid_fkey\"\n"
       "DETAIL:  Key (classid)=(99) is not present in table \"materialclass\".",
       "insert", TRefusalKind::ForeignKey, "classid", 0},
      {"postgres still referenced", true, "23503",
       "ERROR:  update or delete on table \"materialclass\" violates foreign key constraint "
       "\"materials_classid_fkey\" on table \"materials\"\nDETAIL:  Key (code)=(01) is still referenced from table "
       "\"materials\".",
       "update materialclass set Code='02'", TRefusalKind::Referenced, "", 0},
      {"postgres too long", true, "22001", "ERROR:  value too long for type character varying(20)", "insert",
       TRefusalKind::TooLong, "Name", 20},
      {"postgres too long for a fixed width", true, "22001", "ERROR:  value too long for type character(2)", "insert",
       TRefusalKind::TooLong, "Name", 2},
      {"postgres time-out", true, "57014", "ERROR:  canceling statement due to statement timeout", "insert",
       TRefusalKind::None, "", 0},
  };
  // The parameters of the too-long statements: the first text longer than the limit is the one.
  const TDBParameters params = {DBParam(QStringLiteral("Id"), 7), DBParam(QStringLiteral("Code"), QStringLiteral("01")),
                                DBParam(QStringLiteral("Name"), QString(21, QLatin1Char('x'))),
                                DBParam(QStringLiteral("Note"), QString(30, QLatin1Char('y')))};
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString message = QString::fromUtf8(c.message);
    const QString sql = QString::fromUtf8(c.sql);
    const TDbRefusal r = c.postgres ? PostgresRefusal(QLatin1String(c.code), message, sql, params)
                                    : SqliteRefusal(QByteArray(c.code).toInt(), message, sql);
    EXPECT_EQ(int(r.Kind), int(c.kind));
    EXPECT_EQ(r.Column, QString::fromUtf8(c.column));
    EXPECT_EQ(r.Limit, c.limit);
  }
}

// The captions the operator sees for the columns of the statements below.
std::unique_ptr<TDataSet> captions() {
  auto ds = std::make_unique<TDataSet>();
  ds->AddField(TFieldType::WideString, QStringLiteral("LoginId"), QStringLiteral("登陆名"));
  ds->AddField(TFieldType::WideString, QStringLiteral("Code"), QStringLiteral("编码"));
  ds->AddField(TFieldType::WideString, QStringLiteral("Name"), QStringLiteral("分类名称"));
  ds->AddField(TFieldType::WideString, QStringLiteral("ClassId"));  // no caption: the map below gives one
  return ds;
}

struct RefusalCase {
  const char* name;
  QStringList setup;
  const char* sql;
  TDBParameters params;
  TRefusalKind kind;
  const char* sqliteColumn;  // as each engine names it; empty: it names none
  const char* postgresColumn;
  const char* sqliteText;  // the operator's sentence; empty: the engine takes the statement
  const char* postgresText;
};

class DbRefusalTest : public DbTest {};
INSTANTIATE_DB_TEST(DbRefusalTest);

TEST_P(DbRefusalTest, RefusalsAreRecognisedAndExplainedByCaption) {
  const QString sixtyChars(60, QChar(u'长'));
  const RefusalCase cases[] = {
      {"a key already used", {}, "insert into operator(LoginId) values(:LoginId)",
       {DBParam(QStringLiteral("LoginId"), QStringLiteral("sa"))}, TRefusalKind::Unique, "LoginId", "loginid",
       "“登陆名”的值已经存在,不能重复.", "“登陆名”的值已经存在,不能重复."},
      {"a required value missing", {}, "insert into materialclass(Code,Name) values(:Code,'x')",
       {DBParam(QStringLiteral("Code"), QVariant(QMetaType(QMetaType::QString)))}, TRefusalKind::NotNull, "Code",
       "code", "必须填写“编码”.", "必须填写“编码”."},
      {"a reference to nothing", {}, "insert into materials(Id,ClassId) values(1,:ClassId)",
       {DBParam(QStringLiteral("ClassId"), QStringLiteral("99"))}, TRefusalKind::ForeignKey, "", "classid",
       "所指的记录已不存在,它可能已被其他操作员删除.", "“分类”所指的记录已不存在,它可能已被其他操作员删除."},
      {"a row still referred to",
       {"insert into materialclass(Code,Name) values('01','钢材')", "insert into materials(Id,ClassId) values(1,'01')"},
       "delete from materialclass where Code=:Code", {DBParam(QStringLiteral("Code"), QStringLiteral("01"))},
       TRefusalKind::Referenced, "", "", "该记录已被其他数据引用,不能删除或更改.", "该记录已被其他数据引用,不能删除或更改."},
      // SQLite does not hold a text to the length its column declares.
      {"a text too long", {}, "insert into materialclass(Code,Name) values('01',:Name)",
       {DBParam(QStringLiteral("Name"), sixtyChars)}, TRefusalKind::TooLong, "", "Name", "",
       "“分类名称”的内容太长,最多只能有 50 个字符."},
  };
  const auto fields = captions();
  const QHash<QString, QString> keyCaptions = {{QStringLiteral("ClassId"), QStringLiteral("分类")}};
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Database->Execute(QStringLiteral("delete from materials"));
    Database->Execute(QStringLiteral("delete from materialclass"));
    for (const QString& sql : c.setup) Database->Execute(sql);
    const QString sql = QString::fromUtf8(c.sql);
    const QString text = QString::fromUtf8(IsPostgres() ? c.postgresText : c.sqliteText);

    try {
      Database->Execute(sql, c.params);
      EXPECT_TRUE(text.isEmpty()) << "taken without a refusal";
    } catch (const EDatabaseError& e) {
      EXPECT_FALSE(text.isEmpty()) << e.Message().toStdString();
      EXPECT_EQ(int(e.Refusal().Kind), int(c.kind));
      EXPECT_EQ(e.Refusal().Column, QString::fromUtf8(IsPostgres() ? c.postgresColumn : c.sqliteColumn));
      // The message stays what every failed command says: the database's words and the statement.
      EXPECT_EQ(e.Message(), e.DatabaseText() + QStringLiteral("\r\n") + sql);
      EXPECT_FALSE(e.DatabaseText().isEmpty());
    }
    if (text.isEmpty()) continue;

    try {
      ExplainRefusals(*fields, [&] { Database->ExecSQL(sql, c.params); }, keyCaptions);
      ADD_FAILURE() << "no refusal";
    } catch (const EInputError& e) {
      EXPECT_EQ(e.Message(), text);
      EXPECT_TRUE(e.Details().endsWith(QStringLiteral("\r\n") + sql)) << e.Details().toStdString();
    }
  }
}

// Only refusals are the operator's: a fault of the statement stays what it was.
TEST_P(DbRefusalTest, OtherFailuresPassUnexplained) {
  const auto fields = captions();
  for (const char* sql :
       {"insert into nosuchtable(Code) values(1)", "insert into materialclass(Code,Nope) values('1',2)"}) {
    SCOPED_TRACE(sql);
    try {
      ExplainRefusals(*fields, [&] { Database->Execute(QString::fromUtf8(sql)); });
      ADD_FAILURE() << "no failure";
    } catch (const EInputError& e) {
      ADD_FAILURE() << "explained as the operator's: " << e.Message().toStdString();
    } catch (const EError& e) {
      EXPECT_TRUE(e.Message().endsWith(QString::fromUtf8(sql)));
    }
  }
  bool ran = false;
  ExplainRefusals(*fields, [&] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
