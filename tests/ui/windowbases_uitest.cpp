// The window bases and the command wrapper: what every window of the program relies on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "data/errors.h"
#include "data/programdir.h"
#include "testsupport/scriptedprompter.h"
#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/tadlgfrm.h"
#include "ui/base/tainfodlgfrm.h"
#include "ui/base/twinfrm.h"
#include "ui/base/widgetprompter.h"

namespace {

// A dialog whose CloseQuery answer the test sets through allow and counts through asked, so the
// test can see when OK consults it and that Escape does not.
class CheckedDlg : public TADlgFrm {
public:
  bool allow = false;
  int asked = 0;
  // Counts each call and returns allow as it stands; with allow false the OK button must leave the
  // dialog open.
  bool CloseQuery() override {
    ++asked;
    return allow;
  }
};

// Records the help pages opened instead of starting a browser.
struct OpenedUrls {
  QList<QUrl> urls;
  UrlOpener previous;
  // Swaps in a recorder and keeps the old opener, which the destructor restores, so the swap lasts
  // exactly as long as the object; returning true reports the page as opened.
  OpenedUrls() {
    previous = SetUrlOpener([this](const QUrl& u) {
      urls << u;
      return true;
    });
  }
  ~OpenedUrls() { SetUrlOpener(previous); }
};

}  // namespace

// With a 200 by 100 window the table pins the zones: (9,91) is still the bottom-left corner though
// x is past five pixels, while (7,50) lies in no edge band and gives no edges.
TEST(WindowBasesTest, BorderlessGripTakesTenPixelCornersAndFivePixelEdges) {
  struct Case {
    int x, y;
    Qt::Edges edges;
  };
  const int w = 200, h = 100;
  const Case cases[] = {
      {3, 3, Qt::TopEdge | Qt::LeftEdge},     {195, 9, Qt::TopEdge | Qt::RightEdge},
      {195, 95, Qt::BottomEdge | Qt::RightEdge}, {9, 91, Qt::BottomEdge | Qt::LeftEdge},
      {4, 50, Qt::LeftEdge},                   {100, 4, Qt::TopEdge},
      {196, 50, Qt::RightEdge},                {100, 96, Qt::BottomEdge},
      {7, 50, {}},                             {100, 50, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(BorderlessGrip(c.x, c.y, w, h), c.edges) << c.x << "," << c.y;
}

// The first click finds allow false, so asked becomes 1 and the dialog stays shown; the second
// click closes it as Accepted.
TEST(WindowBasesTest, OkClosesOnlyWhenTheCloseQueryAgreesAndEscCancels) {
  CheckedDlg dlg;
  dlg.show();
  dlg.OkBtn()->click();
  EXPECT_EQ(dlg.asked, 1);
  EXPECT_TRUE(dlg.isVisible());
  dlg.allow = true;
  dlg.OkBtn()->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // Escape rejects straight away, so the count stays at the 2 from the two OK clicks.
  EXPECT_EQ(dlg.asked, 2);  // cancelling asks nothing

  TAInfoDlgFrm info;
  info.show();
  QTest::keyClick(&info, Qt::Key_Escape);
  EXPECT_FALSE(info.isVisible());
}

TEST(WindowBasesTest, HelpOpensThePageOfTheWindowOrSaysThereIsNone) {
  QTemporaryDir dir;
  SetProgramPathForTests(QDir(dir.path()).filePath("mochuan"));
  QDir(dir.path()).mkpath("help");
  QFile page(QDir(dir.path()).filePath("help/MaterialsInfo.html"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();

  ScriptedPrompter prompter;
  OpenedUrls opened;
  TWinFrm* win = new TWinFrm;
  // The page name comes from the object name without its Frm ending, as HelpTopicOf("mainFrm")
  // giving "main" shows, so MaterialsInfoFrm finds the empty MaterialsInfo.html.
  win->setObjectName("MaterialsInfoFrm");
  win->show();
  win->ShowHelp();
  ASSERT_EQ(opened.urls.size(), 1);
  EXPECT_TRUE(opened.urls[0].toLocalFile().endsWith("help/MaterialsInfo.html"));

  CheckedDlg dlg;
  dlg.setObjectName("LoginFrm");
  // LoginFrm has no page, so the prompter gets the no-help message instead of a URL.
  dlg.HelpBtn()->click();  // no page for this one
  EXPECT_EQ(prompter.LastText(), "暂无帮助文件");
  EXPECT_EQ(HelpTopicOf("mainFrm"), "main");
  win->close();
  SetProgramPathForTests(QString());
}

TEST(WindowBasesTest, ListWindowsFreeThemselvesWhenClosed) {
  QPointer<TWinFrm> win = new TWinFrm;
  win->show();
  win->close();
  // Closing only schedules the deletion, so the posted DeferredDelete events must be delivered
  // before the QPointer can turn null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(win.isNull());
}

TEST(CommandTest, AbortIsSilentAndErrorsReachTheHandler) {
  QStringList handled;
  const ErrorHandler previous = SetErrorHandler([&](const QString& cls, const QString& msg) { handled << cls + ":" + msg; });
  EXPECT_FALSE(RunCommand([] { Abort(); }));
  EXPECT_TRUE(handled.isEmpty());
  EXPECT_FALSE(RunCommand([] { throw EError("坏了"); }));
  // The class text of a standard exception is not checked, only its message suffix.
  EXPECT_FALSE(RunCommand([] { throw std::runtime_error("boom"); }));
  EXPECT_TRUE(RunCommand([] {}));
  ASSERT_EQ(handled.size(), 2);
  EXPECT_EQ(handled[0], "EError:坏了");
  EXPECT_TRUE(handled[1].endsWith(":boom"));

  // A handler that fails itself still gets the message shown.
  ScriptedPrompter prompter;
  // The handler itself throws here, so RunCommand falls back to the prompter and shows the
  // original message.
  SetErrorHandler([](const QString&, const QString&) { throw EError("handler failed"); });
  RunCommand([] { throw EError("原来的错误"); });
  EXPECT_EQ(prompter.LastText(), "原来的错误");
  SetErrorHandler(previous);
}

// An operator's mistake is no defect: the information box shows it, with its details apart.
TEST(CommandTest, OperatorsMistakesAreShownAsInformation) {
  QStringList handled;
  const ErrorHandler previous = SetErrorHandler([&](const QString& cls, const QString& msg) { handled << cls + ":" + msg; });
  ScriptedPrompter prompter;
  // EInputError bypasses the error handler, which is why handled stays empty; its second argument
  // becomes the box's details.
  EXPECT_FALSE(RunCommand([] { throw EInputError("分类名称不能为空."); }));
  EXPECT_FALSE(RunCommand([] { throw EInputError("“登陆名”的值已经存在,不能重复.", "UNIQUE constraint failed"); }));
  SetErrorHandler(previous);
  EXPECT_TRUE(handled.isEmpty());
  ASSERT_EQ(prompter.shown.size(), 2);
  EXPECT_EQ(prompter.Texts(), (QStringList{"分类名称不能为空.", "“登陆名”的值已经存在,不能重复."}));
  EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Information);
  EXPECT_EQ(prompter.shown[0].details, QString());
  EXPECT_EQ(prompter.shown[1].details, "UNIQUE constraint failed");
}

// The real box keeps the details folded away under the text, for whoever asks for them.
TEST(CommandTest, TheInformationBoxCarriesTheDetailsApart) {
  WidgetPrompter boxes;
  Prompter* previous = SetPrompter(&boxes);
  QString text, details;
  // The zero timer fires inside the modal loop that ShowInfo starts, reads the box and accepts it
  // so ShowInfo can return; a failed ASSERT only leaves the lambda.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    details = box->detailedText();
    box->accept();
  });
  const QString sql = QStringLiteral("insert into operator(LoginId) values(:LoginId)");
  ShowInfo(QStringLiteral("“登陆名”的值已经存在,不能重复."),
           QStringLiteral("UNIQUE constraint failed: operator.LoginId\r\n") + sql);
  SetPrompter(previous);
  EXPECT_EQ(text.trimmed(), QStringLiteral("“登陆名”的值已经存在,不能重复."));
  // The CRLF in the details comes back as a plain LF, and the text is compared trimmed.
  EXPECT_EQ(details, QStringLiteral("UNIQUE constraint failed: operator.LoginId\n") + sql);
}
