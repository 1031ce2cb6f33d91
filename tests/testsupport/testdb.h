#pragma once
// Database fixture: every test gets a fresh database built from the real schema and seed rows,
// connected as the global `Database`. Tests written with TEST_P run once on SQLite and once on
// PostgreSQL; the PostgreSQL run needs MOCHUAN_TEST_PG (libpq keywords, e.g.
// "host=127.0.0.1 port=54329 user=postgres") and is skipped without it, except under CI,
// where a missing server is a failure.
#include <gtest/gtest.h>

#include "testsupport/qtprint.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "testsupport/scriptedprompter.h"

enum class Backend { Sqlite, Postgres };

class DbTest : public ::testing::TestWithParam<Backend> {
protected:
  void SetUp() override;
  void TearDown() override;
  bool IsPostgres() const { return GetParam() == Backend::Postgres; }

  ScriptedPrompter prompter;
  std::unique_ptr<QTemporaryDir> dir;
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

#define INSTANTIATE_DB_TEST(Suite)                                                              \
  INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::Values(Backend::Sqlite, Backend::Postgres), \
                           BackendName)

// Helpers for tests that need connection strings of their own.
bool PgConfigured();
// True on a CI run (CI=true or CI=1): what a developer's machine may lack, CI must have.
bool UnderCi();
// Skips the test on a developer's machine; under CI the missing piece is a failure.
#define SKIP_OR_FAIL_UNDER_CI(why)         \
  do {                                      \
    if (UnderCi()) FAIL() << (why);         \
    GTEST_SKIP() << (why);                  \
  } while (0)
QString PgConnectionString(const QString& databaseName);  // our "Provider=PostgreSQL;..." form
QString SqliteConnectionString(const QString& file);
// Puts a new, complete database (schema and seed rows) at `file`, replacing what is there. Uses
// the global Database while the first one is made.
void CreateSqliteDatabase(const QString& file);
// Creates an empty PostgreSQL database (dropping an older one of that name) / drops it.
void PgRecreateDatabase(const QString& name, const QString& templateName = QString());
void PgDropDatabase(const QString& name);
