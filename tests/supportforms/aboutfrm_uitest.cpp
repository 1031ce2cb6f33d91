// The about window and the help menu's own commands: the strings shown, the links opened with the
// desktop's handler, the read-only company dialog, the text files beside the program and the
// support mail.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrlQuery>

#include "admin/adminobjects.h"
#include "admin/company.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/programdir.h"
#include "support/forms/aboutfrm.h"
#include "support/forms/helpactions.h"
#include "support/makerinfo.h"
#include "support/productinfo.h"
#include "testsupport/scriptedprompter.h"
#include "ui/base/help.h"
#include "ui/base/runmodal.h"
#include "testsupport/shots.h"

namespace {

// A temporary folder poses as the program's folder, a scripted prompter records every message, and
// URLs are captured instead of opened.
class HelpActionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The program path is a file named mochuan inside dir, so files beside the program and the
    // install path resolve to dir itself.
    SetProgramPathForTests(dir.filePath(QStringLiteral("mochuan")));
    SetProductStrings();
    // The opener only records each URL and returns the value of opens, so no URL reaches the
    // desktop and a test can make opening fail.
    previousOpener = SetUrlOpener([this](const QUrl& url) {
      opened.append(url);
      return opens;
    });
  }
  void TearDown() override {
    // Both global settings are put back, so later tests see neither this opener nor this test's
    // folder.
    SetUrlOpener(previousOpener);
    SetProgramPathForTests(QString());
  }
  void writeFile(const QString& name) {
    QFile f(dir.filePath(name));
    // An ASSERT inside a void helper returns from the helper only; the test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text\n");
  }
  QLabel* label(QWidget& w, const char* name) {
    auto* l = w.findChild<QLabel*>(QLatin1String(name));
    // A missing label is reported by name as a non-fatal failure.
    EXPECT_NE(l, nullptr) << name;
    return l;
  }

  QTemporaryDir dir;
  // Constructed with the fixture, so every test here has its messages recorded instead of shown.
  ScriptedPrompter prompter;
  QList<QUrl> opened;
  bool opens = true;
  UrlOpener previousOpener;
};

}  // namespace

TEST_F(HelpActionsTest, TextFilesBesideTheProgramOpenWithTheDesktop) {
  writeFile(QStringLiteral("readme.txt"));
  writeFile(QStringLiteral("whatsnew.txt"));
  OpenReadme();
  OpenWhatsNew();
  // Each call adds one local-file URL, in call order.
  EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("readme.txt"))),
                                 QUrl::fromLocalFile(dir.filePath(QStringLiteral("whatsnew.txt")))}));
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(HelpActionsTest, AMissingFileOrAFailedOpenIsReported) {
  OpenReadme();  // the desktop would fail without a word, so the program names the file
  EXPECT_TRUE(opened.isEmpty());
  // The message names the full path with native separators.
  EXPECT_EQ(prompter.LastText(),
            QStringLiteral("找不到文件 %1").arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("readme.txt")))));

  // From here on the opener still records the URL but reports failure, and the program then
  // reports the address it could not open.
  opens = false;
  BrowseMakerWebSite();
  EXPECT_EQ(prompter.LastText(), QStringLiteral("无法打开 %1").arg(MakerWebSite()));
}

TEST_F(HelpActionsTest, WebSiteAndSupportMail) {
  BrowseMakerWebSite();
  MailToMaker();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0], QUrl(MakerWebSite()));
  EXPECT_EQ(opened[1].scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(opened[1].path(), MakerSupportEmail());
  // The subject is read fully decoded, so only its value counts, however the mailto URL encodes
  // the Chinese text.
  EXPECT_EQ(QUrlQuery(opened[1]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            QStringLiteral("墨川生产管理系统 技术支持"));
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(HelpActionsTest, AboutShowsTheProductTheMakerAndTheDatabase) {
  InitDataLayer();
  // The data source label shows the path from this connection string as written, while the install
  // path label uses native separators.
  Database->Connect(QStringLiteral("Provider=SQLite;Data Source=%1").arg(dir.filePath(QStringLiteral("a.db"))));
  TaboutFrm about;
  EXPECT_EQ(about.objectName(), QStringLiteral("aboutFrm"));
  EXPECT_EQ(about.windowTitle(), QStringLiteral("关于..."));
  const struct {
    const char* caption;
    const char* value;
    QString text;
  } lines[] = {
      {"Label1", "lblProductName1", QStringLiteral("墨川生产管理系统")},
      {"Label2", "lblVersion1", QStringLiteral("单机版 1.2.71113 Build071113")},  // no cfg.ini here
      {"Label3", "lblCode1", QStringLiteral("MCPM")},
      {"Label4", "lblWebSite1", QStringLiteral("http://www.mochuan.example/")},
      {"Label5", "lblSupport1", QStringLiteral("support@mochuan.example")},
      {"Label6", "lblPath1", QDir::toNativeSeparators(dir.path())},
      {"Label7", "lblDataSource1", dir.filePath(QStringLiteral("a.db"))},
  };
  // Captions match lines by index: seven captions, seven label pairs.
  const QStringList captions = {QStringLiteral("产品名称:"), QStringLiteral("产品版本:"), QStringLiteral("产品代码:"),
                                QStringLiteral("官方网站:"), QStringLiteral("技术支持:"), QStringLiteral("安装路径:"),
                                QStringLiteral("数据地址:")};
  for (int i = 0; i < captions.size(); ++i) {
    EXPECT_EQ(label(about, lines[i].caption)->text(), captions[i]);
    QLabel* value = label(about, lines[i].value);
    QString shown = value->text();
    // Rich-text labels, the links, are turned into plain text so only the visible words are
    // compared.
    if (value->textFormat() == Qt::RichText) {
      QTextDocument doc;
      doc.setHtml(shown);
      shown = doc.toPlainText();
    }
    EXPECT_EQ(shown, lines[i].text) << lines[i].value;
  }

  // The three links open the web site, a mail and the program's folder.
  for (const char* name : {"lblWebSite1", "lblSupport1", "lblPath1"}) {
    QLabel* link = label(about, name);
    // Takes the href value: start is just past href=" (six characters) and the value runs to the
    // next double quote. Emitting linkActivated with it runs the label's handler as a click on the
    // link does.
    const int start = link->text().indexOf(QLatin1String("href=\"")) + 6;
    emit link->linkActivated(link->text().mid(start, link->text().indexOf(QLatin1Char('"'), start) - start));
  }
  // The folder link opens dir as a local-file URL, not the program file.
  EXPECT_EQ(opened, (QList<QUrl>{QUrl(MakerWebSite()), QUrl(QStringLiteral("mailto:") + MakerSupportEmail()),
                                 QUrl::fromLocalFile(dir.path())}));

  auto* ok = about.findChild<QPushButton*>(QStringLiteral("btnOk1"));
  EXPECT_EQ(ok->text(), QStringLiteral("确定"));
  about.show();
  // A title bar with the close button only, no resizing, no staying minimised.
  EXPECT_TRUE(about.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(about.minimumSize(), about.maximumSize());
  // After a request to minimise and one pass of the event loop, the window must not stay
  // minimised.
  about.setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_FALSE(about.isMinimized());
  KeepShot(&about, QStringLiteral("about"));
  ok->click();
  EXPECT_FALSE(about.isVisible());
  // Leaves the shared Database marked as not connected for the tests that follow.
  Database->SetConnected(false);
}

TEST_F(HelpActionsTest, UserInfoShowsTheCompanyReadOnly) {
  InitAdminObjects();
  Company->CompanyName = QStringLiteral("墨川机械制造有限公司");
  QString shownName;
  bool okEnabled = true;
  int runs = 0;
  // The runner stands in for every modal loop. The first run is the about window, where the script
  // clicks Button1; that opens the company dialog, which reaches the runner as a second, nested
  // run before the first returns. Its fields are read there and it is rejected.
  SetModalRunner([&](QDialog* dialog) {
    ++runs;
    if (dialog->objectName() == QLatin1String("CompanyInfoFrm")) {
      shownName = dialog->findChild<QLineEdit*>(QStringLiteral("EdtCompany1"))->text();
      okEnabled = dialog->findChild<QPushButton*>(QStringLiteral("OkBtn1"))->isEnabled();
      return int(QDialog::Rejected);
    }
    // The about window itself: press "用户信息".
    dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    return int(QDialog::Accepted);
  });
  ShowAbout();
  // Removed before the locals the script captures by reference go out of scope.
  SetModalRunner(nullptr);
  // Two runs: the about window and the company dialog.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(shownName, QStringLiteral("墨川机械制造有限公司"));
  // Read-only shows as a disabled OK button.
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(prompter.shown.isEmpty());
  // Pairs with InitAdminObjects at the start.
  DoneAdminObjects();
}
