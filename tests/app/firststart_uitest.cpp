// The first start of an installed program: the question, the database it makes in the user's
// data folder, and the start-up going on to the main loop (or to the connection dialog when the
// user declines).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "app/forms/newdatabasefrm.h"
#include "app/startup.h"
#include "data/programdir.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/sql/forms/dbconfigfrm.h"
#include "testsupport/installedprogram.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/shots.h"
#include "ui/base/runmodal.h"

namespace {

class FirstStartTest : public InstalledProgramTest {
protected:
  void TearDown() override {
    SetModalRunner({});
    MainLoopHook = nullptr;
    InstalledProgramTest::TearDown();
  }
  QString userDatabase() const { return QDir(dataDir()).filePath(QStringLiteral("mochuan.db")); }
  static int materials() {
    QSqlQuery q(Database->Connection());
    return q.exec(QStringLiteral("select count(*) from materials")) && q.next() ? q.value(0).toInt() : -1;
  }

  ScriptedPrompter prompter;
  QStringList shown;  // the dialogs the start-up ran, in order
};

TEST_F(FirstStartTest, TheChosenDatabaseIsMadeAndTheStartUpGoesOn) {
  const struct {
    const char* button;
    bool withMaterials;
  } cases[] = {{"rbDemo", true}, {"rbEmpty", false}};
  for (const auto& c : cases) {
    QDir(dir.filePath(QStringLiteral("home"))).removeRecursively();
    shown.clear();
    SetModalRunner([&](QDialog* dlg) {
      shown << dlg->objectName();
      if (!qobject_cast<TNewDatabaseFrm*>(dlg)) return dlg->reject(), dlg->result();
      dlg->show();
      if (QLatin1String(c.button) == QLatin1String("rbDemo")) KeepShot(dlg, QStringLiteral("firststart-question"));
      dlg->findChild<QRadioButton*>(QLatin1String(c.button))->click();
      dlg->accept();
      return dlg->result();
    });
    int seenMaterials = -1;
    MainLoopHook = [&] { return seenMaterials = materials(), 7; };
    EXPECT_EQ(RunStartup(), 7) << c.button;
    EXPECT_EQ(shown, QStringList{QStringLiteral("NewDatabaseFrm")}) << c.button;  // no connection dialog
    EXPECT_EQ(Database->DataSource(), userDatabase());
    EXPECT_EQ(seenMaterials > 0, c.withMaterials) << c.button;
    EXPECT_TRUE(prompter.shown.isEmpty());
    Database->SetConnected(false);

    // The next start finds its database and asks nothing.
    shown.clear();
    EXPECT_EQ(RunStartup(), 7);
    EXPECT_TRUE(shown.isEmpty());
    Database->SetConnected(false);
  }
}

TEST_F(FirstStartTest, DecliningMakesNothingAndLeadsToTheConnectionSettings) {
  SetModalRunner([&](QDialog* dlg) {
    shown << dlg->objectName();
    return dlg->reject(), dlg->result();
  });
  bool mainLoopRan = false;
  MainLoopHook = [&] { return mainLoopRan = true, 7; };
  EXPECT_EQ(RunStartup(), 0);
  EXPECT_FALSE(mainLoopRan);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], QStringLiteral("NewDatabaseFrm"));
  EXPECT_NE(shown[1], QStringLiteral("NewDatabaseFrm"));  // the connection dialog
  EXPECT_FALSE(QFile::exists(userDatabase()));
}

}  // namespace
