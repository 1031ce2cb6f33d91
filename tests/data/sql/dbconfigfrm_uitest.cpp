// The connection dialog: filled from cfg.ini, saved back on OK, the provider pages, the default
// database switch and the port check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "data/sql/dbconfiger.h"
#include "data/sql/forms/dbconfigfrm.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "data/sql/scramble.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/shots.h"

namespace {

class DBConfigFrmTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetProgramPathForTests(dir.filePath(QStringLiteral("mochuan")));
  }
  void TearDown() override { SetProgramPathForTests(QString()); }

  void writeCfg(const QByteArray& content) {
    QFile f(ConfigFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  template <typename W>
  W* field(const char* name) {
    W* w = form->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* edit(const char* name) { return field<QLineEdit>(name); }
  QCheckBox* check(const char* name) { return field<QCheckBox>(name); }
  QPushButton* button(const char* name) { return field<QPushButton>(name); }
  QString page() { return field<QStackedWidget>("Notebook1")->currentWidget()->objectName(); }
  void choose(int provider) {
    QComboBox* combo = field<QComboBox>("ComboBox1");
    combo->setCurrentIndex(provider);
    emit combo->activated(provider);  // as the user's choice
  }

  QTemporaryDir dir;
  ScriptedPrompter prompter;
  std::unique_ptr<TDBConfigFrm> form;
};

}  // namespace

TEST_F(DBConfigFrmTest, FillsFromTheSettingsAndSavesThemBack) {
  QByteArray content = "[db]\nmssqlServer=pg.local\nmssqlPort=6543\nmssqlDb=prod\nmssqlUser=app\n";
  content += "mssqlPw=" + Scramble(QStringLiteral("口令")) + "\njetfile=" + Scramble(QStringLiteral("/d/a.db")) + "\n";
  content += "jetUser=ju\njetPw=" + Scramble(QStringLiteral("jp")) + "\ndipUrl=http://h/q\ndipUser=du\n";
  content += "providerIdx=2\ndefaultCon=0\n";
  writeCfg(content);
  form = std::make_unique<TDBConfigFrm>();

  const struct {
    const char* name;
    const char* text;
  } expected[] = {{"mssqlServerEdit1", "pg.local"}, {"mssqlPortEdit1", "6543"}, {"mssqlDbEdit1", "prod"},
                  {"mssqlUserEdit1", "app"},        {"jetfileEdit1", "/d/a.db"}, {"jetUserEdit1", "ju"},
                  {"jetPwEdit1", "jp"},             {"edtDipUrl1", "http://h/q"}, {"edtDipUser1", "du"}};
  for (const auto& e : expected) EXPECT_EQ(edit(e.name)->text(), QString::fromUtf8(e.text)) << e.name;
  EXPECT_EQ(edit("mssqlPwEdit1")->text(), QStringLiteral("口令"));
  EXPECT_EQ(edit("mssqlPwEdit1")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit("jetPwEdit1")->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(check("CheckBox1")->isChecked());
  EXPECT_FALSE(check("jetDefaultCheckBox1")->isChecked());
  EXPECT_EQ(field<QComboBox>("ComboBox1")->currentIndex(), 2);
  EXPECT_EQ(field<QComboBox>("ComboBox1")->itemText(0), QStringLiteral("Qt SQL Provider for PostgreSQL"));
  EXPECT_EQ(page(), QStringLiteral("qxdip"));

  edit("mssqlServerEdit1")->setText(QStringLiteral("pg2"));
  edit("mssqlPortEdit1")->setText(QStringLiteral(" 7000 "));
  edit("mssqlPwEdit1")->setText(QStringLiteral("新口令"));
  check("CheckBox1")->setChecked(true);
  choose(0);
  button("Button1")->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_TRUE(prompter.shown.isEmpty());

  TDBConfiger saved;
  EXPECT_EQ(saved.mssqlServer, QStringLiteral("pg2"));
  EXPECT_EQ(saved.mssqlPort, 7000);
  EXPECT_EQ(saved.mssqlPw, QStringLiteral("新口令"));
  EXPECT_EQ(saved.providerIdx, 0);
  EXPECT_EQ(saved.jetfile, QStringLiteral("/d/a.db"));
  EXPECT_FALSE(saved.defaultCon);
  EXPECT_EQ(saved.ConnectionString(),
            QStringLiteral("Provider=PostgreSQL;Persist Security Info=False;User ID=app;Password=新口令;"
                           "Initial Catalog=prod;Data Source=pg2;Application Name=mochuan;Connect Timeout=60"));
  EXPECT_FALSE(QFile::exists(ClientAliasFile()));  // smart connection: no alias
}

TEST_F(DBConfigFrmTest, WithoutCfgIniOpensOnTheServerPage) {
  form = std::make_unique<TDBConfigFrm>();
  EXPECT_EQ(page(), QStringLiteral("mssql"));
  EXPECT_EQ(edit("mssqlPortEdit1")->text(), QStringLiteral("5432"));
  EXPECT_TRUE(check("jetDefaultCheckBox1")->isChecked());
  EXPECT_EQ(form->ConnectionString(), QString());
}

TEST_F(DBConfigFrmTest, ProviderChoiceShowsItsPage) {
  form = std::make_unique<TDBConfigFrm>();
  const char* const pages[] = {"mssql", "jet4", "qxdip"};
  for (int provider : {1, 2, 0}) {
    choose(provider);
    EXPECT_EQ(page(), QLatin1String(pages[provider]));
  }
}

TEST_F(DBConfigFrmTest, DefaultConnectionDisablesTheFileFields) {
  writeCfg("[db]\ndefaultCon=1\n");
  form = std::make_unique<TDBConfigFrm>();
  QWidget* controls[] = {edit("jetfileEdit1"), button("jetFileButton1"), edit("jetUserEdit1"), edit("jetPwEdit1")};
  const QColor face = QApplication::palette().color(QPalette::Window);
  const QColor normal = QApplication::palette().color(QPalette::Base);
  ASSERT_NE(face, normal);
  for (QWidget* w : controls) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(edit("jetfileEdit1")->palette().color(QPalette::Base), face);

  check("jetDefaultCheckBox1")->click();
  for (QWidget* w : controls) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(edit("jetPwEdit1")->palette().color(QPalette::Base), normal);

  check("jetDefaultCheckBox1")->click();
  for (QWidget* w : controls) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(DBConfigFrmTest, PortThatIsNoIntegerKeepsTheDialogOpen) {
  form = std::make_unique<TDBConfigFrm>();
  form->show();
  for (const char* port : {"54x2", "", "1e3"}) {
    prompter.shown.clear();
    edit("mssqlPortEdit1")->setText(QLatin1String(port));
    button("Button1")->click();
    EXPECT_TRUE(form->isVisible()) << port;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("端口必须是整数.")}) << port;
  }
  EXPECT_FALSE(QFile::exists(ConfigFile()));  // nothing saved
}

// cfg.ini cannot be written: the user learns it, and the new settings are tried all the same.
TEST_F(DBConfigFrmTest, UnwritableCfgIniIsToldAndTheSettingsStillApply) {
  form = std::make_unique<TDBConfigFrm>();
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cfg.ini")));
  choose(1);
  check("jetDefaultCheckBox1")->setChecked(false);
  edit("jetfileEdit1")->setText(QStringLiteral("/data/x.db"));
  button("Button1")->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_TRUE(prompter.LastText().startsWith(QStringLiteral("无法保存连接设置"))) << prompter.LastText().toStdString();
  EXPECT_TRUE(form->ConnectionString().contains(QStringLiteral("Data Source=/data/x.db;")));
}

TEST_F(DBConfigFrmTest, CancelSavesNothing) {
  form = std::make_unique<TDBConfigFrm>();
  form->show();
  edit("mssqlServerEdit1")->setText(QStringLiteral("x"));
  button("Button2")->click();
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(QFile::exists(ConfigFile()));
}

TEST_F(DBConfigFrmTest, BrowseButtonPutsTheChosenFileIntoTheField) {
  writeCfg("[db]\ndefaultCon=0\n");
  form = std::make_unique<TDBConfigFrm>();
  edit("jetfileEdit1")->setText(QStringLiteral("/old.db"));
  prompter.files.enqueue(QString());  // cancelled: the field stays
  button("jetFileButton1")->click();
  EXPECT_EQ(edit("jetfileEdit1")->text(), QStringLiteral("/old.db"));
  prompter.files.enqueue(QStringLiteral("/data/new.db"));
  button("jetFileButton1")->click();
  EXPECT_EQ(edit("jetfileEdit1")->text(), QStringLiteral("/data/new.db"));
}

TEST_F(DBConfigFrmTest, EnterMovesToTheNextField) {
  form = std::make_unique<TDBConfigFrm>();
  form->show();
  QApplication::setActiveWindow(form.get());
  const char* const chain[] = {"mssqlServerEdit1", "mssqlDbEdit1", "mssqlUserEdit1", "mssqlPwEdit1", "mssqlPortEdit1"};
  edit(chain[0])->setFocus();
  for (int i = 0; i + 1 < 5; ++i) {
    ASSERT_EQ(form->focusWidget(), edit(chain[i]));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->focusWidget(), &enter);
    EXPECT_EQ(form->focusWidget(), edit(chain[i + 1])) << chain[i];
  }
  EXPECT_TRUE(form->isVisible());  // Enter in a field never confirms the dialog
  EXPECT_FALSE(QFile::exists(ConfigFile()));
}

// A fixed frame without a caption; MOCHUAN_SHOTS_DIR keeps a picture of it for a look.
TEST_F(DBConfigFrmTest, IsAFixedCaptionlessDialogWithItsPicture) {
  form = std::make_unique<TDBConfigFrm>();
  form->show();
  EXPECT_FALSE(form->windowFlags() & Qt::WindowTitleHint);
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  EXPECT_FALSE(field<QLabel>("Image1")->pixmap().isNull());
  EXPECT_FALSE(form->grab().isNull());
  if (KeepShot(form.get(), QStringLiteral("dbconfigfrm"))) {
    writeCfg("[db]\nproviderIdx=1\ndefaultCon=0\n");
    TDBConfigFrm jet;
    jet.show();
    KeepShot(&jet, QStringLiteral("dbconfigfrm-jet4"));
  }
}
