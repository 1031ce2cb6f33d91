#pragma once
// A program laid out as the package installs it, inside a temporary folder: <dir>/usr/bin holds
// the program, <dir>/usr/share/mochuan its help, and the user's data folder is <dir>/home/mochuan
// (XDG_DATA_HOME points there). The global connection exists and is closed.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/programdir.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"

class InstalledProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    oldXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("usr/bin"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("usr/share/mochuan/help"))));
    SetProgramPathForTests(dir.filePath(QStringLiteral("usr/bin/mochuan")));
    InitDataLayer();
    Database->SetConnected(false);
  }
  void TearDown() override {
    Database->SetConnected(false);
    SetProgramPathForTests(QString());
    qputenv("XDG_DATA_HOME", oldXdg);
  }
  QString dataDir() const { return dir.filePath(QStringLiteral("home/mochuan")); }

  QTemporaryDir dir;
  QByteArray oldXdg;
};
