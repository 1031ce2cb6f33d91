// The tip of the day: the check box reads and writes setting 1, the buttons show random tips (all
// seven sooner or later), and the start of the program opens it only when setting 1 says so.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>

#include "admin/adminobjects.h"
#include "admin/keyvalue.h"
#include "data/sql/database.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "support/forms/tipsfrm.h"
#include "testsupport/testdb.h"
#include "ui/base/runmodal.h"
#include "testsupport/shots.h"

namespace {

class TipsFrmTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    InitAdminObjects();
  }
  void TearDown() override {
    SetModalRunner(nullptr);
    DoneAdminObjects();
    DbTest::TearDown();
  }
  // What the database holds, not the settings store's copy.
  bool storedFlag() {
    SharedRecordSet->Open(QStringLiteral("select Vbool from keyvalue where KeyId=:KeyId"), {DBParam("KeyId", 1)});
    return SharedRecordSet->Value0().toBool();
  }
  // Runs the window the way the menu does and returns what it showed; nullopt when it did not open.
  struct Shown {
    int runs = 0;
    QString title, memo;
    bool checked = false;
  };
  Shown showTips(bool atStart) {
    Shown shown;
    SetModalRunner([&](QDialog* dialog) {
      ++shown.runs;
      shown.title = dialog->windowTitle();
      shown.memo = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
      shown.checked = dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked();
      KeepShot(dialog, QStringLiteral("tips"));
      return int(QDialog::Rejected);
    });
    ShowTips(atStart);
    SetModalRunner(nullptr);
    return shown;
  }
};

}  // namespace

TEST_P(TipsFrmTest, CheckBoxShowsAndWritesSettingOne) {
  for (bool stored : {true, false}) {
    Settings->SetBool(1, stored);
    TTipsFrm frm;
    auto* box = frm.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("启动时显示每日一贴"));
    EXPECT_EQ(box->isChecked(), stored);
    EXPECT_EQ(storedFlag(), stored);  // opening the window writes nothing

    box->click();
    EXPECT_EQ(storedFlag(), !stored);
    EXPECT_EQ(Settings->GetBool(1), !stored);
    box->click();
    EXPECT_EQ(storedFlag(), stored);
  }
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_P(TipsFrmTest, ButtonsShowEveryTipSoonerOrLater) {
  TTipsFrm frm;
  frm.SetTips(DailyTips());
  ASSERT_EQ(frm.Tips().size(), 7);
  auto* memo = frm.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
  QSet<QString> seen;
  QString previous;
  for (int i = 0; i < 300; ++i) {
    (i % 2 ? frm.findChild<QPushButton*>(QStringLiteral("Button1")) : frm.findChild<QPushButton*>(QStringLiteral("Button2")))
        ->click();
    const QString text = memo->toPlainText();
    ASSERT_TRUE(text.startsWith(QStringLiteral("\n\n"))) << text.toStdString();
    const QString tip = text.mid(2);
    ASSERT_TRUE(frm.Tips().contains(tip)) << tip.toStdString();
    EXPECT_NE(tip, previous);  // every press shows another tip
    previous = tip;
    seen.insert(tip);
  }
  EXPECT_EQ(seen.size(), 7);
}

TEST_P(TipsFrmTest, OpensAtStartOnlyWhileSettingOneIsTicked) {
  const Shown fromMenu = showTips(false);
  EXPECT_EQ(fromMenu.runs, 1);
  EXPECT_EQ(fromMenu.title, QStringLiteral("每日一贴"));
  EXPECT_TRUE(DailyTips().contains(fromMenu.memo.mid(2)));  // a first tip is already there
  EXPECT_TRUE(fromMenu.checked);                           // the delivered database says yes

  EXPECT_EQ(showTips(true).runs, 1);
  Settings->SetBool(1, false);
  EXPECT_EQ(showTips(true).runs, 0);
  const Shown stillFromMenu = showTips(false);
  EXPECT_EQ(stillFromMenu.runs, 1);
  EXPECT_FALSE(stillFromMenu.checked);
  Settings->SetBool(1, true);
  EXPECT_EQ(showTips(true).runs, 1);
}

TEST_P(TipsFrmTest, WithoutRowOneNothingShowsAtStart) {
  Database->Execute(QStringLiteral("delete from keyvalue where KeyId=1"));
  DoneAdminObjects();
  InitAdminObjects();
  EXPECT_EQ(showTips(true).runs, 0);
}

INSTANTIATE_DB_TEST(TipsFrmTest);
