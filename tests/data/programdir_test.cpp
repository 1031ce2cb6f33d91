// Where the program's files live: beside a program run from a writable folder, split between
// the user's data folder and share/mochuan when installed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/programdir.h"

namespace {

// Each row gives the facts ChooseFileFolders is handed and the Data folder, Resources folder and
// BesideProgram flag it must return. A writable program folder alone does not keep files beside
// the program once a share folder is known ("installed, run by root"). An override given with a
// trailing slash comes back without it. An override that names the program's own folder still
// counts as beside the program.
TEST(ProgramDirTest, FoldersFollowTheLayoutAndTheOverride) {
  const QString user = QStringLiteral("/home/u/.local/share/mochuan");
  const QString share = QStringLiteral("/usr/share/mochuan");
  const struct {
    const char* what;
    const char* programDir;
    bool writable;
    // Left empty in the rows where no share folder is found for the program.
    QString shareDir;
    // The data folder override; rows without "override" in their name pass an empty one.
    const char* env;
    QString data, resources;
    bool beside;
  } cases[] = {
      {"build tree", "/src/build/bin", true, {}, "", "/src/build/bin", "/src/build/bin", true},
      {"installed", "/usr/bin", false, share, "", user, share, false},
      {"installed, run by root", "/usr/bin", true, share, "", user, share, false},
      {"read-only copy", "/mnt/cd/mochuan", false, {}, "", user, "/mnt/cd/mochuan", false},
      {"override in a build tree", "/src/build/bin", true, {}, "/srv/mochuan/", "/srv/mochuan", "/src/build/bin", false},
      {"override when installed", "/usr/bin", false, share, "/srv/mochuan", "/srv/mochuan", share, false},
      {"override naming the program's folder", "/src/build/bin", true, {}, "/src/build/bin", "/src/build/bin",
       "/src/build/bin", true},
  };
  for (const auto& c : cases) {
    // Every row starts from fresh facts, so no value can leak from the row before.
    TFolderFacts facts;
    facts.ProgramDir = QLatin1String(c.programDir);
    facts.ProgramDirWritable = c.writable;
    facts.ShareDir = c.shareDir;
    facts.DataDirEnv = QLatin1String(c.env);
    // The user's data folder is the same for every row and is the fallback when neither a writable
    // build tree nor an override decides.
    facts.UserDataDir = user;
    const TFileFolders folders = ChooseFileFolders(facts);
    EXPECT_EQ(folders.Data, c.data) << c.what;
    EXPECT_EQ(folders.Resources, c.resources) << c.what;
    EXPECT_EQ(folders.BesideProgram, c.beside) << c.what;
  }
}

// The same decisions taken from a real file system: an installation tree in a temporary folder.
class ProgramDirLayoutTest : public ::testing::Test {
protected:
  // XDG_DATA_HOME is saved and pointed into the temporary folder so the user's data folder is made
  // there and not in the real home. The override variable is cleared so the outer environment
  // cannot sway the choice.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    oldXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    qunsetenv("MOCHUAN_DATA_DIR");
  }
  void TearDown() override {
    // Clearing the program path lets later tests see the real one again.
    SetProgramPathForTests(QString());
    qputenv("XDG_DATA_HOME", oldXdg);
    qunsetenv("MOCHUAN_DATA_DIR");
  }
  QString path(const QString& relative) const { return dir.filePath(relative); }
  void makeDir(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }

  QTemporaryDir dir;
  QByteArray oldXdg;
};

TEST_F(ProgramDirLayoutTest, AnInstallationKeepsWritesInTheUsersFolder) {
  makeDir(QStringLiteral("usr/bin"));
  // The help folder under usr/share/mochuan marks the tree as an installation; the build-tree test
  // below leaves it out.
  makeDir(QStringLiteral("usr/share/mochuan/help"));
  SetProgramPathForTests(path(QStringLiteral("usr/bin/mochuan")));
  const QString data = path(QStringLiteral("home/mochuan"));
  EXPECT_FALSE(FilesBesideProgram());
  EXPECT_EQ(ResourceDir(), path(QStringLiteral("usr/share/mochuan")));
  EXPECT_EQ(ConfigFile(), data + QStringLiteral("/cfg.ini"));
  EXPECT_EQ(DefaultDatabaseFile(), data + QStringLiteral("/mochuan.db"));
  EXPECT_EQ(ClientAliasFile(), data + QStringLiteral("/pg_service.conf"));
  // Created on first use, for the user alone: it will hold the database and the passwords.
  ASSERT_TRUE(QFileInfo(data).isDir());
  // Masks the group-read, other-read and other-write bits of the new folder; none may be set.
  EXPECT_EQ(QFileInfo(data).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

  // Set only after the earlier calls, so this shows that ConfigFile reads the variable on each
  // call and creates the folder it names.
  qputenv("MOCHUAN_DATA_DIR", QFile::encodeName(path(QStringLiteral("shared"))));
  EXPECT_EQ(ConfigFile(), path(QStringLiteral("shared/cfg.ini")));
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("shared"))).isDir());
}

TEST_F(ProgramDirLayoutTest, ABuildTreeKeepsEverythingBesideTheProgram) {
  makeDir(QStringLiteral("build/bin"));
  makeDir(QStringLiteral("build/share/other"));  // not ours: no share/mochuan/help
  SetProgramPathForTests(path(QStringLiteral("build/bin/mochuan")));
  EXPECT_TRUE(FilesBesideProgram());
  EXPECT_EQ(ResourceDir(), path(QStringLiteral("build/bin")));
  EXPECT_EQ(ConfigFile(), path(QStringLiteral("build/bin/cfg.ini")));
  EXPECT_EQ(DefaultDatabaseFile(), path(QStringLiteral("build/bin/mochuan.db")));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("home"))));  // nothing made for the user
}

// mochuan-admin beside the program works on mochuan.db, not on a file named after itself.
TEST_F(ProgramDirLayoutTest, AToolActsForTheProgramBesideIt) {
  // ActForProgram makes the file paths those of the named program in the running executable's
  // folder, so the database file takes that program's name.
  ActForProgram(QStringLiteral("mochuan"));
  EXPECT_EQ(ProgramPath(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mochuan")));
  EXPECT_EQ(QFileInfo(DefaultDatabaseFile()).fileName(), QStringLiteral("mochuan.db"));
}

}  // namespace
