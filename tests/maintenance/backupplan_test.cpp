// The backup plan: which days the automatic backup runs on, the directory as stored, the file
// name, and the automatic backup itself with an injected day.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "data/errors.h"
#include "maintenance/backupplan.h"
#include "maintenance/pgbackup.h"
#include "maintenance/sqlitebackup.h"
#include "maintenancefixture.h"

namespace {

// The dates are picked so that each rule meets a day matching only part of it: kFirst is a first
// that is not a Monday, kSecond a Monday that is not a first, and kMondayFirst is both.
const QDate kMonday(2026, 12, 14);
const QDate kTuesday(2026, 12, 15);
const QDate kFirst(2026, 12, 1);    // a Tuesday
const QDate kSecond(2025, 6, 2);    // a Monday
const QDate kMondayFirst(2026, 6, 1);

// A table of plan, day and expected answer; type ids 4 and -1 are not among the plan constants and
// are expected never to be due, on a Monday or on a first alike.
TEST(BackupPlanRules, EachPlanRunsOnItsDays) {
  const struct {
    int typeId;
    QDate day;
    bool due;
  } cases[] = {
      {NoBackup, kMonday, false},          {NoBackup, kFirst, false},
      {BackupAtEveryExit, kTuesday, true}, {BackupAtEveryExit, kSecond, true},
      {BackupOnMondays, kMonday, true},    {BackupOnMondays, kTuesday, false},
      {BackupOnMondays, kFirst, false},    {BackupOnMondays, kMondayFirst, true},
      {BackupOnFirstOfMonth, kFirst, true}, {BackupOnFirstOfMonth, kSecond, false},
      {BackupOnFirstOfMonth, kMonday, false}, {BackupOnFirstOfMonth, kMondayFirst, true},
      {4, kMonday, false},                 {-1, kFirst, false},
  };
  // Each row prints its type id and ISO date on failure, so a wrong row can be found in the table.
  for (const auto& c : cases)
    EXPECT_EQ(BackupDue(c.typeId, c.day), c.due) << c.typeId << " " << c.day.toString(Qt::ISODate).toStdString();
}

// Trailing slashes collapse to one, a trailing backslash becomes a slash, surrounding spaces are
// trimmed, "/" stays as it is, and a blank entry stays empty rather than becoming a lone slash.
TEST(BackupPlanRules, TheDirectoryKeepsOneTrailingSlashAndOldBackslashesCount) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"/srv/bk", "/srv/bk/"},   {"/srv/bk/", "/srv/bk/"}, {"/srv/bk//", "/srv/bk/"},
               {"/srv/bk\\", "/srv/bk/"}, {" /srv/bk ", "/srv/bk/"}, {"/", "/"},
               {"", ""},                  {"  ", ""}};
  for (const auto& c : cases) EXPECT_EQ(NormalizedBackDir(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
  // The name is the normalised directory, then "bak", the day as yyyyMMdd and ".bak": "/srv/bk\\"
  // with 2007-11-13 gives "/srv/bk/bak20071113.bak".
  EXPECT_EQ(AutoBackupFileName(QStringLiteral("/srv/bk\\"), QDate(2007, 11, 13)), QStringLiteral("/srv/bk/bak20071113.bak"));
  EXPECT_EQ(AutoBackupFileName(QStringLiteral("/srv/bk/"), QDate(2026, 1, 5)), QStringLiteral("/srv/bk/bak20260105.bak"));
}

// Each plan saved by these tests points at a "bk" folder inside the test directory.
class AutoBackupTest : public MaintenanceDbTest {
protected:
  QString backups() const { return path(QStringLiteral("bk")); }
  void SetUp() override {
    MaintenanceDbTest::SetUp();
    // Stops when the base SetUp skipped or failed fatally, so no data is inserted into a fixture
    // that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    insertMasterData();
    QDir().mkpath(backups());
  }
  void setPlan(int typeId) { SaveBackupPlan(typeId, backups()); }
  QString fileOf(const QDate& day) const { return AutoBackupFileName(backups(), day); }
  // A file counts as a backup when the check for the running database kind returns no problem
  // text: the dump check under PostgreSQL, the SQLite check otherwise.
  bool isBackup(const QString& file) const {
    return (IsPostgres() ? PgDumpFileProblem(file, {}) : SqliteBackupFileProblem(file, {})).isEmpty();
  }
};

// For each row, the returned path is the day's file name when a backup is written and an empty
// string otherwise, and the file exists on disk only in the first case.
TEST_P(AutoBackupTest, ThePlanDecidesWhetherAnExitWritesTheBackupOfTheDay) {
  const struct {
    int typeId;
    QDate day;
    bool written;
  } cases[] = {{BackupOnMondays, kTuesday, false}, {BackupOnMondays, kMonday, true},
               {BackupOnFirstOfMonth, kSecond, false}, {BackupOnFirstOfMonth, kFirst, true},
               {NoBackup, kMondayFirst, false},     {BackupAtEveryExit, kTuesday, true}};
  for (const auto& c : cases) {
    setPlan(c.typeId);
    const QString written = AutoBackup(c.day);
    const QString label = QStringLiteral("%1 %2").arg(c.typeId).arg(c.day.toString(Qt::ISODate));
    EXPECT_EQ(written, c.written ? fileOf(c.day) : QString()) << label.toStdString();
    EXPECT_EQ(QFileInfo::exists(fileOf(c.day)), c.written) << label.toStdString();
    if (c.written) EXPECT_TRUE(isBackup(fileOf(c.day))) << label.toStdString();
    // Removing the file makes the existence check of a later row depend only on that row's own
    // run; kTuesday appears in two rows.
    QFile::remove(fileOf(c.day));
  }
}

// Restoring gives 40: the state after the receipt of 40 but before the receipt of 2, so the file
// holds the second backup of the day and not the first.
TEST_P(AutoBackupTest, ASecondBackupOfTheDayReplacesTheFirst) {
  setPlan(BackupAtEveryExit);
  AutoBackup(kTuesday);
  addReceipt(1, 40);
  AutoBackup(kTuesday);
  addReceipt(1, 2);
  RestoreFrom(fileOf(kTuesday));
  EXPECT_DOUBLE_EQ(stock(1), 40);
}

// The stored directory is the normalised one, so "/srv/bk\\" is read back as "/srv/bk/".
TEST_P(AutoBackupTest, ThePlanRowIsStoredWithItsSlashAndAMissingRowMeansNoBackup) {
  SaveBackupPlan(BackupOnMondays, QStringLiteral("/srv/bk\\"));
  TBackupPlan plan = ReadBackupPlan();
  EXPECT_TRUE(plan.Exists);
  EXPECT_EQ(plan.TypeId, BackupOnMondays);
  EXPECT_EQ(plan.BackDir, QStringLiteral("/srv/bk/"));

  // No directory: refused with the reason rather than written into whatever folder is current.
  SaveBackupPlan(BackupAtEveryExit, QString());
  // AutoBackup must throw an EError whose message names the missing directory; ADD_FAILURE marks a
  // call that returned instead of throwing.
  try {
    AutoBackup(kTuesday);
    ADD_FAILURE() << "no failure";
  } catch (const EError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("没有设置备份目录"))) << e.Message().toStdString();
  }

  // With the row gone, ReadBackupPlan reports Exists as false and falls back to NoBackup.
  Database->Execute(QStringLiteral("delete from backup"));
  plan = ReadBackupPlan();
  EXPECT_FALSE(plan.Exists);
  EXPECT_EQ(plan.TypeId, NoBackup);
  SaveBackupPlan(BackupAtEveryExit, backups());  // finds no row to update
  // SaveBackupPlan only updates; it never inserts the missing row, so the count stays 0.
  EXPECT_EQ(count(QStringLiteral("select count(*) from backup")), 0);
  // With no row the plan is NoBackup, so even a Monday writes nothing and returns an empty path.
  EXPECT_EQ(AutoBackup(kMonday), QString());
}

INSTANTIATE_DB_TEST(AutoBackupTest);

}  // namespace
