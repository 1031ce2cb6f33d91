// The file dialogs must leave the database's locks alone: SQLite's locks are POSIX locks, and a
// dialog that opened and closed the database, its -wal or its -shm to guess a file type would drop
// every lock this process holds on it. Another process could then take the write lock, or
// checkpoint and delete the WAL in use.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/shots.h"
#include "ui/base/filedialogs.h"

namespace {

// Asks a separate process (the sqlite3 shell, with its own copy of the library) for the write
// lock without waiting. True when it got it.
bool otherProcessTakesWriteLock(const QString& file) {
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (shell.isEmpty()) ADD_FAILURE() << "the sqlite3 shell is needed for this test";
  QProcess probe;
  probe.start(shell, {QStringLiteral("-bail"), QStringLiteral("-cmd"), QStringLiteral(".timeout 0"), file,
                      QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;")});
  probe.waitForFinished(30000);
  return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// Lets the dialog list `folder` in detail view and asks its model for every cell, icons and type
// names included, as showing the list would.
void listLikeTheDialog(QFileDialog& dialog, const QString& folder) {
  dialog.setViewMode(QFileDialog::Detail);
  auto* model = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
  dialog.setDirectory(folder);
  dialog.show();
  if (loaded.isEmpty()) loaded.wait(5000);
  const QModelIndex parent = model->index(folder);
  ASSERT_GE(model->rowCount(parent), 3);  // the database, its -wal and its -shm
  for (int round = 0; round < 3; ++round) {  // icons and types are gathered in the background
    for (int row = 0; row < model->rowCount(parent); ++row)
      for (int column = 0; column < model->columnCount(parent); ++column)
        for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::ToolTipRole)})
          model->data(model->index(row, column, parent), role);
    QTest::qWait(200);
  }
  KeepShot(&dialog, dialog.acceptMode() == QFileDialog::AcceptOpen ? QStringLiteral("filedialog-open")
                                                                  : QStringLiteral("filedialog-save"));
  dialog.hide();
}

TEST(FileDialog, ListingTheDatabaseFolderKeepsItsLocks) {
  ScriptedPrompter prompter;
  InitDataLayer();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("mochuan.db"));
  {
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(Database->Connect(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file), TSchemaCheck::None));
  Database->Execute(QStringLiteral("create table t (x integer)"));
  Database->BeginTrans();
  Database->Execute(QStringLiteral("insert into t values (1)"));  // holds the write lock from here
  ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
  ASSERT_TRUE(QFile::exists(file + QStringLiteral("-shm")));
  ASSERT_FALSE(otherProcessTakesWriteLock(file)) << "the premise: our transaction holds the lock";

  for (QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    const auto dialog = NewFileDialog(nullptr, QStringLiteral("选择文件"), dir.path(), QStringLiteral("所有文件 (*)"));
    dialog->setAcceptMode(mode);
    listLikeTheDialog(*dialog, dir.path());
    EXPECT_FALSE(otherProcessTakesWriteLock(file)) << "a dialog dropped the database's locks (mode " << mode << ")";
  }

  Database->CommitTrans();
  Database->SetConnected(false);
}

TEST(FileDialog, TypesComeFromTheNameAlone) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray content;  // what a content sniffer would go by
    const char* notType;
  } cases[] = {
      {"mochuan.db-wal", QByteArray("\x37\x7f\x06\x82", 4), ""},
      {"report.html", QByteArray("PK\x03\x04", 4), "Zip"},
      {"noextension", QByteArray("<html><body>", 12), "HTML"},
  };
  TNameOnlyIconProvider provider;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    f.close();
    const QString type = provider.type(QFileInfo(path));
    EXPECT_FALSE(type.isEmpty()) << c.name;
    if (*c.notType) EXPECT_FALSE(type.contains(QLatin1String(c.notType), Qt::CaseInsensitive)) << c.name << ": " << type.toStdString();
  }
  EXPECT_EQ(provider.type(QFileInfo(dir.path())), QStringLiteral("文件夹"));
}

TEST(FileDialog, StartsInTheHomeFolderWhenGivenNone) {
  const auto dialog = NewFileDialog(nullptr, QString(), QString(), QString());
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(QDir::homePath()).canonicalPath());
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
}

}  // namespace
