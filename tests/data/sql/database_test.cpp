// The connection, commands, parameters, transactions and working copies opened from SQL, on
// SQLite and PostgreSQL alike.
#include <QFile>
#include <QTemporaryDir>

#include "data/workcopy/clientdataset.h"
#include "data/sql/database.h"
#include "data/errors.h"
#include "data/sql/queryset.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "data/sql/sqlparams.h"
#include "testsupport/testdb.h"

namespace {

// Value0 reads the first column of the first row the shared record set fetched, so this suits
// single-value queries such as count(*); params defaults to none.
int countRows(const QString& sql, const TDBParameters& params = {}) {
  SharedRecordSet->Open(sql, params);
  return SharedRecordSet->Value0().toInt();
}

// Binds all four columns by name, with Price defaulting to 0; a second call with an Id already
// stored fails on the key and raises EError (see the duplicate case below).
void insertMaterial(int id, const QString& code, const QString& name, double price = 0) {
  Database->ExecSQL(QStringLiteral("insert into Materials(Id,Code,Name,Price) values (:Id,:Code,:Name,:Price)"),
                    {DBParam("Id", id), DBParam("Code", code), DBParam("Name", name), DBParam("Price", price)});
}

}  // namespace

// Each TEST_P below runs once for every database the macro instantiates, and the fixture supplies
// the ScriptedPrompter that records shown messages.
class DatabaseTest : public DbTest {};
INSTANTIATE_DB_TEST(DatabaseTest);

TEST_P(DatabaseTest, ExecSqlReportsRowsAffectedAndParametersKeepTheirTypes) {
  insertMaterial(1, "M-1", "钢板 Q235", 12.5);
  insertMaterial(2, "M-2", "O'Brien 螺丝", 0.25);
  // Both seeded prices (12.5 and 0.25) are under 100, so two rows change and the first becomes
  // 25.0, checked below; no row has Id 99, so the delete reports 0.
  EXPECT_EQ(Database->ExecSQL("update Materials set Price=Price*2 where Price < :Limit", {DBParam("Limit", 100.0)}), 2);
  EXPECT_EQ(Database->ExecSQL("delete from Materials where Id=:Id", {DBParam("Id", 99)}), 0);

  // A name used twice, a quote inside the value, a colon inside a literal.
  TQuerySet q;
  // With Id=1 the condition matches Ids 1 and 2, so one value fills both uses of :Id; 'a:b' must
  // stay a literal, and Notes is null holds because insertMaterial never sets Notes.
  const int rows = q.Open("select Id, Name, Price from Materials where (Id=:Id or Id=:Id+1) and Notes is null "
                          "and Name <> 'a:b' order by Id",
                          {DBParam("Id", 1)});
  ASSERT_EQ(rows, 2);
  EXPECT_EQ(q.Query()->FieldByName("Name")->AsString(), QStringLiteral("钢板 Q235"));
  EXPECT_DOUBLE_EQ(q.Query()->FieldByName("Price")->AsFloat(), 25.0);
  q.Query()->Next();
  // The lower-case "name" finds the Name field, so field lookup ignores letter case.
  EXPECT_EQ(q.Query()->FieldByName("name")->AsString(), QStringLiteral("O'Brien 螺丝"));
}

TEST_P(DatabaseTest, DatesAndBooleansRoundTrip) {
  // The time is 15:30, inside the day that the half-open range below covers, so the row matches
  // while the time part must still come back intact.
  const QDateTime when(QDate(2007, 11, 13), QTime(15, 30, 0));
  Database->Execute("insert into keyvalue(KeyId,Vbool,Vint) values (:K,:B,:I)",
                    {DBParam("K", 4242), DBParam("B", true), DBParam("I", 7)});
  Database->Execute("insert into materialsin(Id,Code,BizDate,SignId,TypeId,Billman,BillTime) "
                    "values (1,'MI07110001',:D,1,1,'sa',:D)",
                    {DBParam("D", when)});
  TQuerySet q;
  // DateLiteral yields a date-only literal (see the connection-string test), so >= the 13th and <
  // the 14th selects every time on the 13th.
  q.Open("select BizDate from materialsin where BizDate >= " + Database->DateLiteral(QDate(2007, 11, 13)) +
         " and BizDate < " + Database->DateLiteral(QDate(2007, 11, 14)));
  ASSERT_EQ(q.Query()->RecordCount(), 1);
  EXPECT_EQ(q.Query()->Fields(0)->AsDateTime(), when);

  TRecordSet r;
  r.Open("select Vbool, Vint from keyvalue where KeyId=:K", {DBParam("K", 4242)});
  EXPECT_TRUE(r.DataSet()->Fields(0)->AsBoolean());
  EXPECT_EQ(r.DataSet()->Fields(1)->AsInteger(), 7);
}

TEST_P(DatabaseTest, BlobParametersStoreBytesUnchanged) {
  QByteArray bytes;
  // The 2000 bytes cycle through every value from 0 to 255, including zero bytes, so any text
  // conversion of the blob would fail the comparison.
  for (int i = 0; i < 2000; ++i) bytes.append(char(i % 256));
  // Blob values go in a separate list after the ordinary parameters.
  Database->Execute("insert into report(Id,GrpId,Title,Fr3File) values (:Id,2,:Title,:Fr3File)",
                    {DBParam("Id", 100), DBParam("Title", "入库单")}, {DBBlobParam("Fr3File", bytes)});
  TRecordSet r;
  r.Open("select Fr3File from report where Id=100");
  EXPECT_EQ(r.DataSet()->Fields(0)->AsBytes(), bytes);
}

TEST_P(DatabaseTest, ParameterMismatchFailsBeforeAnythingRuns) {
  insertMaterial(1, "M-1", "a");
  struct Case {
    const char* sql;
    TDBParameters params;
  };
  // An unused extra name, a missing value and a partly supplied pair must each raise EError before
  // any SQL runs.
  const Case cases[] = {
      {"delete from Materials where Id=:Id", {DBParam("Id", 1), DBParam("Extra", 2)}},  // named, not in text
      {"delete from Materials where Id=:Id", {}},                                        // in text, not given
      {"delete from Materials where Code=:Code and Id=:Id", {DBParam("Code", "M-1")}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(Database->ExecSQL(c.sql, c.params), EError) << c.sql;
    EXPECT_THROW(Database->Execute(c.sql, c.params), EError) << c.sql;
  }
  // The count is still 1 after all six attempts, which shows that none of the deletes reached the
  // database.
  EXPECT_EQ(countRows("select count(*) from Materials"), 1);
}

TEST_P(DatabaseTest, FailedCommandRaisesMessageAndSqlText) {
  insertMaterial(1, "M-1", "a");
  try {
    insertMaterial(1, "M-dup", "b");  // duplicate key
    FAIL() << "no error";
  } catch (const EError& e) {
    // The error message holds the provider text, then CRLF, then the failing SQL.
    EXPECT_TRUE(e.Message().contains("\r\ninsert into Materials")) << e.Message().toStdString();
  }
  // A failed statement must not leave the connection or the prepared text unusable, so the same
  // insert with a new key succeeds.
  insertMaterial(2, "M-2", "b");  // the same statement runs again after a failure
  EXPECT_EQ(countRows("select count(*) from Materials"), 2);
  EXPECT_THROW(Database->Execute("update NoSuchTable set x=1"), EError);
  // A text of two statements is refused as a whole on the embedded database: neither runs
  // (the server runs such a text whole).
  if (IsPostgres()) return;
  // On SQLite a two-statement text must fail as a whole; the two counts below show that neither
  // the update nor the delete ran.
  EXPECT_THROW(Database->Execute("update Materials set Name='x'; delete from Materials"), EError);
  EXPECT_EQ(countRows("select count(*) from Materials where Name='x'"), 0);
  EXPECT_EQ(countRows("select count(*) from Materials"), 2);
}

TEST_P(DatabaseTest, FailedOpenShowsTheSqlErrorAndLeavesTheSetClosed) {
  TQuerySet q;
  // A failed Open first shows exactly one message box with the SQL and the error, then throws
  // EAbort rather than EError.
  EXPECT_THROW(q.Open("select nosuchcolumn from Materials"), EAbort);
  ASSERT_EQ(prompter.shown.size(), 1);
  const QString text = prompter.LastText();
  EXPECT_TRUE(text.startsWith("SQL语句错误,原文如下:\r\nselect nosuchcolumn from Materials\r\n\r\n错误提示:\r\n"))
      << text.toStdString();
  EXPECT_FALSE(q.Query()->Active());
}

TEST_P(DatabaseTest, TransactionsRollBackEverythingAndNest) {
  insertMaterial(1, "M-1", "a");
  // The exception out of the lambda rolls back the insert of Id 2 as well, leaving only Id 1, and
  // the level returns to 0.
  EXPECT_THROW(InTransaction([] {
                 insertMaterial(2, "M-2", "b");
                 insertMaterial(1, "dup", "c");  // fails: the whole command is undone
               }),
               EError);
  EXPECT_EQ(countRows("select count(*) from Materials"), 1);
  EXPECT_EQ(Database->TransactionLevel(), 0);

  Database->BeginTrans();
  insertMaterial(2, "M-2", "b");
  Database->BeginTrans();
  insertMaterial(3, "M-3", "c");
  // Nested levels: this rollback undoes only Id 3, and the outer commit keeps Id 2, giving Ids 1
  // and 2.
  Database->RollbackTrans();  // the inner level only
  Database->CommitTrans();
  EXPECT_EQ(countRows("select count(*) from Materials"), 2);
  EXPECT_EQ(countRows("select count(*) from Materials where Id=3"), 0);
  // A commit at level 0 has no transaction to end and must throw.
  EXPECT_THROW(Database->CommitTrans(), EError);
}

TEST_P(DatabaseTest, ClosedConnectionReopensOnNextUse) {
  // ExecSQL, Execute and Open are each checked to reopen a connection that was closed before them.
  Database->SetConnected(false);
  EXPECT_FALSE(Database->Connected());
  insertMaterial(1, "M-1", "a");  // ExecSQL
  Database->SetConnected(false);
  Database->Execute("update Materials set Name='b'");
  Database->SetConnected(false);
  EXPECT_EQ(countRows("select count(*) from Materials where Name='b'"), 1);  // Open
  EXPECT_TRUE(Database->Connected());
}

TEST_P(DatabaseTest, ServerDateIsNowAndIdAllocationCountsFromTheMaximum) {
  const QDateTime server = Database->ServerDate();
  // The server clock must lie within 120 seconds of the local clock.
  EXPECT_LT(qAbs(server.secsTo(QDateTime::currentDateTime())), 120);
  // NextId on an empty table returns 1; after Id 41 it returns max + 1 = 42.
  EXPECT_EQ(SharedRecordSet->NextId("select max(Id) from touchans"), 1);
  insertMaterial(41, "M-41", "a");
  EXPECT_EQ(SharedRecordSet->NextId("select max(Id) from Materials"), 42);
  EXPECT_EQ(SharedRecordSet->Open("select 1 from Materials where Id=:Id", {DBParam("Id", 41)}), 1);
  // A new key is held by the transaction that stores it; outside one it is refused.
  int key = 0;
  // NextKey hands out 42 (the stored maximum is 41) only inside a transaction; the same call
  // outside one throws.
  InTransaction([&] { key = SharedRecordSet->NextKey("materials"); });
  EXPECT_EQ(key, 42);
  EXPECT_THROW(SharedRecordSet->NextKey("materials"), EError);
}

TEST_P(DatabaseTest, WorkingCopyChangesNeverReachTheDatabase) {
  insertMaterial(1, "M-1", "a");
  TQuerySet q;
  // Fields added before Open define the working copy's columns, with captions, required flags and
  // the Name size.
  q.AddField(TFieldType::Integer, "Id", "编号", true);
  q.AddField(TFieldType::WideString, "Name", "品名", true, 50);
  q.Open("select * from Materials");
  q.Query()->Edit();
  q.Query()->FieldByName("Name")->SetAsString("changed");
  q.Query()->Post();
  q.Query()->Append();
  q.Query()->FieldByName("Id")->SetAsInteger(2);
  q.Query()->Post();
  // Both the edit and the append stay in memory: two local rows, while the database still holds
  // the one row named 'a'.
  EXPECT_EQ(q.Query()->RecordCount(), 2);
  EXPECT_EQ(countRows("select count(*) from Materials where Name='a'"), 1);
  EXPECT_EQ(countRows("select count(*) from Materials"), 1);

  // Refresh reads the database again and returns to the row of the key.
  insertMaterial(5, "M-5", "e");
  q.Query()->Locate("Id", 1);
  // Refresh discards local changes and re-reads: the database now holds Ids 1 and 5, so the count
  // is 2 again with the cursor back on Id 1, whose name is 'a' again.
  q.Refresh(q.Query()->FieldByName("Id"));
  EXPECT_EQ(q.Query()->RecordCount(), 2);
  EXPECT_EQ(q.Query()->FieldByName("Id")->AsInteger(), 1);
  EXPECT_EQ(q.Query()->FieldByName("Name")->AsString(), "a");
}

TEST_P(DatabaseTest, RecordSetJoinsValuesAndDeletesLocally) {
  for (int i = 1; i <= 3; ++i) insertMaterial(i, QString("M-%1").arg(i), QString(QChar('a' + i - 1)));
  TRecordSet r;
  r.Open("select Name from Materials order by Id");
  // JoinValues puts the separator only between values, so three rows give "a\r\nb\r\nc".
  EXPECT_EQ(r.JoinValues(r.DataSet()->Fields(0), "\r\n"), "a\r\nb\r\nc");
  r.DeleteCurrent();
  EXPECT_EQ(r.DataSet()->RecordCount(), 2);
  r.DeleteAll();
  EXPECT_EQ(r.DataSet()->RecordCount(), 0);
  // With no rows left, JoinValues returns the supplied default instead of an empty text.
  EXPECT_EQ(r.JoinValues(r.DataSet()->Fields(0), "\r\n", "kept"), "kept");
  // DeleteCurrent and DeleteAll act on the local copy only; the three database rows remain.
  EXPECT_EQ(countRows("select count(*) from Materials"), 3);
}

TEST_P(DatabaseTest, MixedCaseNamesReachTheSameTables) {
  Database->Execute("insert into Products(Id,Code,Name) values (1,'P-1','桌子')");
  // Table names written in any letter case reach the same table on both databases.
  EXPECT_EQ(countRows("select count(*) from products"), 1);
  EXPECT_EQ(countRows("select count(*) from PRODUCTS"), 1);
}

// ---- connection strings and connecting

TEST(ConnectionStringTest, ValuesProviderAndDialect) {
  InitDataLayer();
  ScriptedPrompter prompter;
  struct Case {
    QString connection;
    QString provider, source;
    bool server;
  };
  // IsSqlServer is false only for the exact provider "SQLite"; lower-case "sqlite" or any other
  // provider counts as a server.
  const Case cases[] = {
      {"Provider=SQLite;Data Source=/tmp/a.db;Database Password=x;Persist Security Info=True", "SQLite",
       "/tmp/a.db", false},
      {"Provider=SQLite;Mode = ReadWrite;Database Password=;Data Source=/tmp/b.db;Persist Security Info=True",
       "SQLite", "/tmp/b.db", false},
      {"Provider=PostgreSQL;Persist Security Info=False;User ID=u;Password=p;Initial Catalog=db;Data Source=srv",
       "PostgreSQL", "srv", true},
      {"Provider=sqlite;Data Source=/tmp/c.db", "sqlite", "/tmp/c.db", true},  // case matters
      {"Provider=Anything;Data Source=host", "Anything", "host", true},
  };
  for (const auto& c : cases) {
    // Connect fails here, yet Provider, DataSource and IsSqlServer are still read from the parsed
    // string.
    Database->Connect(c.connection);  // fails (no such file or server) but keeps the string
    EXPECT_EQ(Database->Provider(), c.provider) << c.connection.toStdString();
    EXPECT_EQ(Database->DataSource(), c.source) << c.connection.toStdString();
    EXPECT_EQ(Database->IsSqlServer(), c.server) << c.connection.toStdString();
  }
  // DateLiteral drops the time part of a date-time.
  EXPECT_EQ(Database->DateLiteral(QDateTime(QDate(2007, 11, 13), QTime(15, 30))), "'2007-11-13'");
  Database->SetConnected(false);
}

TEST(ConnectTest, FailuresShowTheProviderMessageAndReturnFalse) {
  InitDataLayer();
  ScriptedPrompter prompter;
  QTemporaryDir dir;
  const QString garbage = dir.filePath("garbage.db");
  QFile f(garbage);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 4096 bytes of 'x' form a file that exists but is not a database.
  f.write(QByteArray(4096, 'x'));
  f.close();
  const QString missing = dir.filePath("missing.db");

  const QString cases[] = {
      "",                                              // nothing configured
      SqliteConnectionString(missing),                  // never creates a database
      SqliteConnectionString(garbage),                  // a file that is not a database
      "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=x;User ID=x;Connect Timeout=2",
  };
  for (const auto& c : cases) {
    prompter.shown.clear();
    EXPECT_FALSE(Database->Connect(c)) << c.toStdString();
    EXPECT_FALSE(Database->Connected());
    ASSERT_EQ(prompter.shown.size(), 1) << c.toStdString();
    EXPECT_TRUE(prompter.LastText().startsWith("连接时失败,提示如下:\r\n")) << prompter.LastText().toStdString();
    // A failed Connect still stores the string it was given.
    EXPECT_EQ(Database->ConnectionString(), c);
  }
  // Connecting to a missing SQLite file must not create it.
  EXPECT_FALSE(QFile::exists(missing));
  // Execute reconnects with the stored failing string and so raises EError.
  EXPECT_THROW(Database->Execute("select 1"), EError);  // reopening fails the same way
}

TEST(SqlParamsTest, PlaceholdersOutsideQuotesCommentsAndCasts) {
  // Placeholders inside single or double quotes, block or line comments, and the :: cast are left
  // untouched; the remaining :A, :a_1 and :A become ?.
  const auto p = PrepareSql("select ':x', \"a:b\", c::text /* :y */ -- :z\n from t where a=:A and b=:a_1 or c=:A",
                            {DBParam("a", 1), DBParam("A_1", 2)});
  EXPECT_EQ(p.Sql, "select ':x', \"a:b\", c::text /* :y */ -- :z\n from t where a=? and b=? or c=?");
  // Names keep the text's letter case while matching parameters ignoring case, and a name used
  // twice appears twice, so Values is {1, 2, 1}.
  EXPECT_EQ(p.Names, QStringList({"A", "a_1", "A"}));
  EXPECT_EQ(p.Values, QVariantList({1, 2, 1}));
}

// A text is taken apart once and kept; every later run still matches its own values by name and
// still refuses a missing or unknown one.
TEST(SqlParamsTest, AKeptTextMatchesEachRunsOwnValues) {
  const QString sql = "update t set a=:A, b=:B where id=:Id";
  struct Case {
    const char* what;
    TDBParameters params;
    QVariantList values;  // empty: refused
  };
  // The last case repeats the first order after two refusals, so a cached parse must neither keep
  // earlier values nor accept an incomplete set.
  const Case cases[] = {
      {"in the text's order", {DBParam("A", 1), DBParam("B", 2), DBParam("Id", 3)}, {1, 2, 3}},
      {"another order", {DBParam("Id", 30), DBParam("A", 10), DBParam("B", 20)}, {10, 20, 30}},
      {"other letter case", {DBParam("a", 4), DBParam("b", 5), DBParam("ID", 6)}, {4, 5, 6}},
      {"a value missing", {DBParam("A", 1), DBParam("B", 2)}, {}},
      {"a name not in the text", {DBParam("A", 1), DBParam("B", 2), DBParam("Id", 3), DBParam("C", 4)}, {}},
      {"the first order again", {DBParam("A", 7), DBParam("B", 8), DBParam("Id", 9)}, {7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.values.isEmpty()) {
      EXPECT_THROW(PrepareSql(sql, c.params), EError);
      continue;
    }
    const TPreparedSql p = PrepareSql(sql, c.params);
    EXPECT_EQ(p.Sql, "update t set a=?, b=? where id=?");
    EXPECT_EQ(p.Values, c.values);
  }
}

TEST(PromptsTest, StandardTexts) {
  ScriptedPrompter prompter;
  // Answers are used in order: Ok makes the first ConfirmDelete true, Cancel makes the second
  // false.
  prompter.answers << Prompter::Ok << Prompter::Cancel;
  EXPECT_TRUE(ConfirmDelete());
  EXPECT_FALSE(ConfirmDelete("所选中的数据"));
  // Without an argument, ConfirmDelete names the current record as its subject.
  EXPECT_EQ(prompter.shown[0].text, "\r您确定要删除 当前记录 吗?\t\t");
  EXPECT_EQ(prompter.shown[1].text, "\r您确定要删除 所选中的数据 吗?\t\t");
  EXPECT_EQ(prompter.shown[0].buttons, Prompter::Ok | Prompter::Cancel);
  ShowInfo("完成");
  EXPECT_EQ(prompter.shown[2].text, "\r\n完成\t");
  ShowDeleteRefused("FOREIGN KEY constraint failed");
  EXPECT_TRUE(prompter.LastText().startsWith("为了数据的完整性,现在不能删除该记录.\r\n"));
  EXPECT_TRUE(prompter.LastText().endsWith("以下是原文描述:\r\n\r\nFOREIGN KEY constraint failed"));
}

TEST(ClientDataSetTest, CriteriaRecordStaysInInsertAndResets) {
  TCustomWhere where;
  where.AddFieldDef(TFieldType::WideString, "Code", "单号", true, 30);
  where.Start();
  // The criteria record is in Insert state right after Start.
  EXPECT_EQ(where.DataSet()->State(), TDataSetState::Insert);
  where.DataSet()->FieldByName("Code")->SetAsString("MI07");
  where.Reset();
  // Reset keeps the record in Insert state but clears the entered values to null.
  EXPECT_EQ(where.DataSet()->State(), TDataSetState::Insert);
  EXPECT_TRUE(where.DataSet()->FieldByName("Code")->IsNull());
}

TEST_P(DatabaseTest, TextsOfEveryKindReadBackUnchanged) {
  // The texts cover empty, Latin, CJK with symbols, a character outside the Basic Multilingual
  // Plane and a 50-character run.
  const QStringList texts = {"", "plain", "钢板 Q235 δ=1.5", "𝄞 音符 and é", QString(50, QChar(0x4E2D))};
  for (int i = 0; i < texts.size(); ++i) insertMaterial(i + 1, QString("M-%1").arg(i), texts[i]);
  TQuerySet q;
  q.Open("select Name from Materials order by Id");
  for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(q.Query()->ValueAt(i, 0).toString(), texts[i]) << i;

  if (!IsPostgres()) {
    // A file written by other means may hold malformed UTF-8: it reads with replacement marks.
    Database->Execute("update Materials set Name = cast(x'41e4bd42' as text) where Id=1");
    q.Open("select Name from Materials where Id=1");
    const QString read = q.Query()->ValueAt(0, 0).toString();
    // Reading such a value must not throw; the test expects the first and last characters to
    // survive.
    EXPECT_TRUE(read.startsWith('A') && read.endsWith('B')) << read.toStdString();
  }
}
