// The company dialog: read-only from the about window, saving when editable, and a refused save
// shown, the stored profile reloaded and the dialog asked again with the entries kept.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>

#include "admin/company.h"
#include "admin/forms/companyinfofrm.h"
#include "adminuifixture.h"

namespace {

// SetUp stores a known profile, so each dialog opens on a row that already exists.
class CompanyInfoFrmTest : public AdminUiTest {
protected:
  void SetUp() override {
    AdminUiTest::SetUp();
    // Nothing is written when the base setup was skipped or failed.
    if (IsSkipped() || HasFatalFailure()) return;
    Company->CompanyName = QStringLiteral("东川示范机电有限公司");
    Company->Manager = QStringLiteral("陈建国");
    Company->Profile = QStringLiteral("本公司专业生产电动机。\n年产五万台。");
    Company->Save();
  }
  static QLineEdit* edit(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
  static QString storedName() { return scalar(QStringLiteral("select CompanyName from Company")).toString(); }

  // DDL straight to the driver: PostgreSQL cannot prepare it.
  static void ddl(const QString& sql) {
    // The query runs on the raw connection with exec, without a prepare step.
    QSqlQuery q(Database->Connection());
    // ASSERT inside a void helper only returns from the helper. The test then goes on, with the
    // failure recorded.
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
  }
  // Makes the database refuse changes of the profile.
  void refuseCompanyChanges() {
    // On PostgreSQL the trigger refuses inserts and updates. The SQLite form below refuses only
    // updates, which is enough because SetUp has already inserted the row and the dialog's save
    // updates it.
    if (IsPostgres()) {
      ddl(QStringLiteral("create function refuse_company() returns trigger as $$ begin raise exception 'refused'; end $$ "
                         "language plpgsql"));
      ddl(QStringLiteral(
          "create trigger refuse before insert or update on company for each row execute function refuse_company()"));
    } else {
      ddl(QStringLiteral("create trigger refuse before update on company begin select raise(abort, 'refused'); end"));
    }
  }
  void allowCompanyChanges() {
    // The drop syntax differs: PostgreSQL names the table, SQLite does not.
    ddl(IsPostgres() ? QStringLiteral("drop trigger refuse on company") : QStringLiteral("drop trigger refuse"));
  }
};

TEST_P(CompanyInfoFrmTest, ReadOnlyCannotBeConfirmed) {
  ModalScript script;
  // The step runs when the dialog's modal run starts. Its return value becomes the dialog's
  // result.
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("公司信息"));
    EXPECT_EQ(edit(dlg, "EdtCompany1")->text(), QStringLiteral("东川示范机电有限公司"));
    EXPECT_EQ(child<QPlainTextEdit>(dlg, "MemIntrol1")->toPlainText(), Company->Profile);
    EXPECT_FALSE(button(dlg, "OkBtn1")->isEnabled());
    edit(dlg, "EdtCompany1")->setText(QStringLiteral("改名"));
    // Even a direct accept leaves the read-only dialog rejected.
    dlg->accept();  // nor any other way of confirming
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    button(dlg, "CancelBtn1")->click();
    return dlg->result();
  });
  // true opens the dialog read-only, as from the about window.
  EditCompany(true);
  // Done checks that the script's step was played.
  EXPECT_TRUE(script.Done());
  // Both the program-wide object and the stored row keep the name.
  EXPECT_EQ(Company->CompanyName, QStringLiteral("东川示范机电有限公司"));
  EXPECT_EQ(storedName(), QStringLiteral("东川示范机电有限公司"));
}

TEST_P(CompanyInfoFrmTest, ConfirmedEntriesAreSaved) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_TRUE(button(dlg, "OkBtn1")->isEnabled());
    edit(dlg, "EdtCompany1")->setText(QStringLiteral("西川机电"));
    edit(dlg, "EdtLawMan1")->setText(QStringLiteral("王经理"));
    edit(dlg, "EdtTel1")->setText(QStringLiteral("1"));
    edit(dlg, "EdtFax1")->setText(QStringLiteral("2"));
    edit(dlg, "EdtAddress1")->setText(QStringLiteral("地址"));
    edit(dlg, "edtZip1")->setText(QStringLiteral("317500"));
    child<QPlainTextEdit>(dlg, "MemIntrol1")->setPlainText(QStringLiteral("简介"));
    // A picture is kept only when MOCHUAN_SHOTS_DIR is set.
    shot(dlg, QStringLiteral("companyinfo"));
    return pressOk(dlg);
  });
  // false opens the dialog editable.
  EditCompany(false);
  TCompany stored;
  stored.Load();
  EXPECT_EQ(stored.CompanyName, QStringLiteral("西川机电"));
  EXPECT_EQ(stored.Manager, QStringLiteral("王经理"));
  EXPECT_EQ(stored.Tel, QStringLiteral("1"));
  EXPECT_EQ(stored.Fax, QStringLiteral("2"));
  EXPECT_EQ(stored.Address, QStringLiteral("地址"));
  EXPECT_EQ(stored.Zip, QStringLiteral("317500"));
  EXPECT_EQ(stored.Profile, QStringLiteral("简介"));
  // The program-wide Company object takes the saved entries too, not only the database.
  EXPECT_EQ(Company->CompanyName, QStringLiteral("西川机电"));
}

TEST_P(CompanyInfoFrmTest, ARefusedSaveIsShownAndAskedAgain) {
  // The refusal is in place before the dialog opens, so the first OK fails.
  refuseCompanyChanges();
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    edit(dlg, "EdtCompany1")->setText(QStringLiteral("西川机电"));
    return pressOk(dlg);
  });
  // The runner plays one step per modal run, so this step runs when the dialog is shown again
  // after the refused save.
  script.Then([&](QDialog* dlg) {
    // The shown message carries the database's error text raised by the trigger.
    EXPECT_TRUE(prompter.LastText().contains(QStringLiteral("refused")));
    EXPECT_EQ(Company->CompanyName, QStringLiteral("东川示范机电有限公司"));  // what the database holds
    EXPECT_EQ(edit(dlg, "EdtCompany1")->text(), QStringLiteral("西川机电"));  // the entry stays
    // The refusal is lifted inside the step, so the second OK saves.
    allowCompanyChanges();
    return pressOk(dlg);
  });
  EditCompany(false);
  EXPECT_TRUE(script.Done());
  // The entry kept from the first attempt is what finally gets stored.
  EXPECT_EQ(storedName(), QStringLiteral("西川机电"));
}

INSTANTIATE_DB_TEST(CompanyInfoFrmTest);

}  // namespace
