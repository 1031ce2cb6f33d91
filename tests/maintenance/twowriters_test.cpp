// Two programs writing one SQLite file at the same moment: the second writer waits for the first
// instead of failing with "database is locked", and keys allocated as max+1 inside the writing
// transaction never collide.
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

#include "data/errors.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/workcopy/dataset.h"
#include "testsupport/testdb.h"

namespace {

constexpr int kRowsEach = 150;

// One program's connection adding materials one transaction at a time; the errors it met.
QStringList addMaterials(const QString& file, int writer, std::atomic<int>& ready) {
  QStringList errors;
  TDatabase db;
  if (!db.Connect(SqliteConnectionString(file))) return {QStringLiteral("cannot connect")};
  ++ready;
  while (ready < 2) QThread::yieldCurrentThread();
  for (int i = 0; i < kRowsEach; ++i) {
    try {
      db.BeginTrans();
      TDataSet max;
      db.OpenInto(max, QStringLiteral("select coalesce(max(Id),0) from materials"));
      const int id = max.ValueAt(0, 0).toInt() + 1;
      db.Execute(QStringLiteral("insert into materials(Id,Code,Name,Stock) values(:Id,:Code,:Name,0)"),
                 {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), QStringLiteral("W%1-%2").arg(writer).arg(i)),
                  DBParam(QStringLiteral("Name"), QStringLiteral("料"))});
      db.CommitTrans();
    } catch (const EError& e) {
      errors << e.Message();
      db.RollbackTrans();
    } catch (const EAbort&) {
      errors << QStringLiteral("read failed");
      db.RollbackTrans();
    }
  }
  db.SetConnected(false);
  return errors;
}

TEST(SqliteTwoWriters, TheSecondWriterWaitsAndNoKeyIsTakenTwice) {
  InitDataLayer();  // the template database is made through the global connection
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("shared.db"));
  CreateSqliteDatabase(file);
  std::atomic<int> ready{0};
  QStringList errors[2];
  QThread* threads[2];
  for (int w = 0; w < 2; ++w) {
    threads[w] = QThread::create([&, w] { errors[w] = addMaterials(file, w, ready); });
    threads[w]->start();
  }
  for (QThread* t : threads) {
    t->wait();
    delete t;
  }
  EXPECT_EQ(errors[0], QStringList());
  EXPECT_EQ(errors[1], QStringList());

  TDatabase check;
  ASSERT_TRUE(check.Connect(SqliteConnectionString(file)));
  TDataSet rows;
  check.OpenInto(rows, QStringLiteral("select count(*), count(distinct Id), max(Id), count(distinct Code) from materials"));
  EXPECT_EQ(rows.ValueAt(0, 0).toInt(), 2 * kRowsEach);
  EXPECT_EQ(rows.ValueAt(0, 1).toInt(), 2 * kRowsEach);
  EXPECT_EQ(rows.ValueAt(0, 2).toInt(), 2 * kRowsEach);
  EXPECT_EQ(rows.ValueAt(0, 3).toInt(), 2 * kRowsEach);
  TDataSet mode;
  check.OpenInto(mode, QStringLiteral("PRAGMA journal_mode"));
  EXPECT_EQ(mode.ValueAt(0, 0).toString(), QStringLiteral("wal"));
  check.SetConnected(false);
}

}  // namespace
