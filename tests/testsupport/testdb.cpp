#include "testsupport/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "data/sql/database.h"
#include "data/errors.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "schema/schemainstaller.h"

namespace {

// libpq keywords from MOCHUAN_TEST_PG ("host=127.0.0.1 port=54329 user=postgres").
QString pgSetting(const QString& key, const QString& fallback = QString()) {
  const QString spec = qEnvironmentVariable("MOCHUAN_TEST_PG");
  for (const auto& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const int eq = item.indexOf(QLatin1Char('='));
    if (eq > 0 && item.left(eq) == key) return item.mid(eq + 1);
  }
  return fallback;
}

QString adminConnectionName() { return QStringLiteral("mochuan-test-admin"); }

QSqlDatabase adminConnection() {
  // Passing false looks the connection up without opening it, so the admin connection is added and
  // configured on the first call only and reused after that.
  QSqlDatabase db = QSqlDatabase::database(adminConnectionName(), false);
  if (!db.isValid()) {
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), adminConnectionName());
    db.setHostName(pgSetting(QStringLiteral("host"), QStringLiteral("127.0.0.1")));
    db.setPort(pgSetting(QStringLiteral("port"), QStringLiteral("5432")).toInt());
    db.setUserName(pgSetting(QStringLiteral("user"), QStringLiteral("postgres")));
    db.setPassword(pgSetting(QStringLiteral("password")));
    db.setDatabaseName(pgSetting(QStringLiteral("dbname"), QStringLiteral("postgres")));
  }
  // A failed open throws, so every admin statement fails with the driver's reason when no server
  // answers.
  if (!db.isOpen() && !db.open())
    throw EError(QStringLiteral("测试用 PostgreSQL 无法连接: ") + db.lastError().text());
  return db;
}

void adminExec(const QString& sql) {
  QSqlQuery q(adminConnection());
  // The error names the driver's reason first and then the statement on the next line.
  if (!q.exec(sql)) throw EError(q.lastError().text() + QStringLiteral("\r\n") + sql);
}

// With process id 4711 the names are mochuan_tpl_4711 and mochuan_t_4711, so test processes
// running at the same time use different databases.
QString processTag() { return QString::number(QCoreApplication::applicationPid()); }
QString pgTemplateName() { return QStringLiteral("mochuan_tpl_") + processTag(); }
QString pgTestName() { return QStringLiteral("mochuan_t_") + processTag(); }

// The schema is installed once per process into a template; each test copies it.
bool pgTemplateReady = false;
// Empty until the first SQLite template is fully built. It is set only at the end, so a build that
// throws is tried again by the next call.
QString sqliteTemplateFile;

class PgCleanup : public ::testing::Environment {
public:
  // Nothing was created when no server is configured or no template was made. Drop errors are
  // swallowed so the end of the run does not fail over cleanup.
  void TearDown() override {
    if (!PgConfigured() || !pgTemplateReady) return;
    if (Database) Database->SetConnected(false);
    try {
      PgDropDatabase(pgTestName());
      PgDropDatabase(pgTemplateName());
    } catch (const EError&) {
    }
    QSqlDatabase::database(adminConnectionName(), false).close();
  }
};
// Registered during static initialisation, before main runs the tests. GoogleTest takes ownership
// of the environment object.
const auto* cleanup = ::testing::AddGlobalTestEnvironment(new PgCleanup);

// Connections default to a required schema check. Templates connect with None because their schema
// is not installed yet.
void connectOrFail(const QString& connectionString, TSchemaCheck check = TSchemaCheck::Required) {
  if (!Database->Connect(connectionString, check)) throw EError(QStringLiteral("测试数据库无法连接: ") + connectionString);
}

// The template connection is closed before any copy is made, because PostgreSQL refuses to copy a
// template database that has other sessions open. Every call after the first only recreates the
// test database from the template.
void preparePg() {
  if (!pgTemplateReady) {
    PgRecreateDatabase(pgTemplateName());
    connectOrFail(PgConnectionString(pgTemplateName()), TSchemaCheck::None);
    InstallSchema(*Database);
    Database->SetConnected(false);
    pgTemplateReady = true;
  }
  PgRecreateDatabase(pgTestName(), pgTemplateName());
  connectOrFail(PgConnectionString(pgTestName()));
}

void prepareSqlite(const QString& folder) {
  const QString file = QDir(folder).filePath(QStringLiteral("test.db"));
  CreateSqliteDatabase(file);
  connectOrFail(SqliteConnectionString(file));
}

}  // namespace

// The template sits in a static temporary folder, so it lives until the process exits and is
// shared by every test.
void CreateSqliteDatabase(const QString& file) {
  if (sqliteTemplateFile.isEmpty()) {
    static QTemporaryDir templateDir;
    const QString templateFile = templateDir.filePath(QStringLiteral("template.db"));
    {
      // A separately named raw connection sets the journal mode on the new file. It is closed and
      // removed before the global Database opens the same file.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mochuan-test-create"));
      db.setDatabaseName(templateFile);
      db.open();
      QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
      db.close();
    }
    // removeDatabase runs outside the block, after the last QSqlDatabase copy has been destroyed.
    QSqlDatabase::removeDatabase(QStringLiteral("mochuan-test-create"));
    connectOrFail(SqliteConnectionString(templateFile), TSchemaCheck::None);
    InstallSchema(*Database);
    // The checkpoint moves anything still held in a write-ahead log into the main file, since only
    // that one file is copied.
    Database->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    Database->SetConnected(false);
    sqliteTemplateFile = templateFile;
  }
  // The old file is removed first because QFile::copy does not overwrite an existing file.
  QFile::remove(file);
  if (!QFile::copy(sqliteTemplateFile, file)) throw EError(QStringLiteral("测试数据库无法复制到 ") + file);
}

bool PgConfigured() { return !qEnvironmentVariableIsEmpty("MOCHUAN_TEST_PG"); }

// Only "true" in any case or "1", with spaces trimmed, count; a value such as "yes" is not CI.
bool UnderCi() {
  const QString ci = qEnvironmentVariable("CI").trimmed();
  return ci.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || ci == QLatin1String("1");
}

// A password left out of MOCHUAN_TEST_PG gives an empty Password part.
QString PgConnectionString(const QString& databaseName) {
  return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=%3;User ID=%4;Password=%5")
      .arg(pgSetting(QStringLiteral("host"), QStringLiteral("127.0.0.1")),
           pgSetting(QStringLiteral("port"), QStringLiteral("5432")), databaseName,
           pgSetting(QStringLiteral("user"), QStringLiteral("postgres")), pgSetting(QStringLiteral("password")));
}

QString SqliteConnectionString(const QString& file) {
  return QStringLiteral("Provider=SQLite;Data Source=%1").arg(file);
}

void PgDropDatabase(const QString& name) {
  // "if exists" makes a missing database no error. "with (force)" ends other sessions on it before
  // dropping.
  adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
}

// An empty template name creates an empty database; otherwise the new database copies the
// template.
void PgRecreateDatabase(const QString& name, const QString& templateName) {
  PgDropDatabase(name);
  if (templateName.isEmpty())
    adminExec(QStringLiteral("create database %1").arg(name));
  else
    adminExec(QStringLiteral("create database %1 template %2").arg(name, templateName));
}

// Parameterised tests are named like Db/Suite.Test/SQLite and Db/Suite.Test/PostgreSQL.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// The skip or failure for an unconfigured PostgreSQL run comes before any folder or database is
// made.
void DbTest::SetUp() {
  InitDataLayer();
  if (IsPostgres() && !PgConfigured())
    SKIP_OR_FAIL_UNDER_CI("MOCHUAN_TEST_PG is not set: the PostgreSQL half must run under CI");
  dir = std::make_unique<QTemporaryDir>();
  try {
    if (IsPostgres())
      preparePg();
    else
      prepareSqlite(dir->path());
  } catch (const EError& e) {
    FAIL() << e.Message().toStdString();
  } catch (const EAbort&) {
    // An abort follows a message shown through the scripted prompter, so its last text is the
    // reason.
    FAIL() << prompter.LastText().toStdString();
  }
  // Messages shown while the database was prepared are dropped, so a test sees only its own
  // messages.
  prompter.shown.clear();
}

void DbTest::TearDown() {
  if (Database) {
    while (Database->TransactionLevel() > 0) Database->RollbackTrans();
    Database->SetConnected(false);
  }
  // The shared record set may still hold rows from the closed database, so its dataset is closed
  // too.
  if (SharedRecordSet) SharedRecordSet->DataSet()->Close();
}
