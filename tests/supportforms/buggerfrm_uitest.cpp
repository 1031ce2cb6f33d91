// The application-wide error handler and the report dialog: the question with "是"/"否", the
// report text naming the active window and control, sending (ok, another answer, no server, no
// page configured) and what the user is told each time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "data/errors.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "errorreport/fakeformserver.h"
#include "support/errorreport.h"
#include "support/forms/buggerfrm.h"
#include "support/forms/errorhandler.h"
#include "support/productinfo.h"
#include "testsupport/scriptedprompter.h"
#include "ui/base/command.h"
#include "ui/base/runmodal.h"
#include "ui/base/widgetprompter.h"
#include "testsupport/shots.h"

namespace {

// Replaces the modal loop with `script` for one test; counts the dialogs it ran.
class ScriptedModal {
public:
  // Installs a runner that counts each dialog and hands it to the script, keeping the previous
  // runner for the destructor; the runner calls through this, so it works only while this object
  // lives.
  explicit ScriptedModal(std::function<int(QDialog*)> script) : script_(std::move(script)) {
    previous_ = SetModalRunner([this](QDialog* dialog) {
      ++runs;
      return script_(dialog);
    });
  }
  ~ScriptedModal() { SetModalRunner(previous_); }
  int runs = 0;

private:
  std::function<int(QDialog*)> script_;
  ModalRunner previous_;
};

// Message boxes as they appear, left to right by button: a box is gone when the call that showed
// it returns.
class BoxWatch : public QObject {
public:
  // Filters the events of every object in the application, so message boxes are caught whatever
  // created them.
  BoxWatch() { qApp->installEventFilter(this); }
  ~BoxWatch() override { qApp->removeEventFilter(this); }
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon;
    Qt::TextFormat format;
    QStringList buttons;
  };
  QList<Seen> boxes;

protected:
  // Only the Show event of a QMessageBox is recorded; returning false lets the box handle every
  // event as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box || event->type() != QEvent::Show) return false;
    QList<QAbstractButton*> buttons = box->buttons();
    // mapTo(box, QPoint()) is a button's top-left corner inside the box, so sorting on its x gives
    // the order on screen, whatever order the platform uses: buttons at x 210 and x 120 come out
    // with the one at 120 first.
    std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
      return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    QStringList texts;
    for (QAbstractButton* b : buttons) texts << b->text();
    boxes.append({box->windowTitle(), box->text(), box->icon(), box->textFormat(), texts});
    return false;
  }
};

QString memoText(QDialog* dialog) { return dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(); }

class ErrorReportUiTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetProgramPathForTests(dir.filePath(QStringLiteral("mochuan")));
    SetProductStrings();
    // No error handler at first; tests that need one call InstallErrorHandler, and TearDown puts
    // the previous one back.
    previousHandler = SetErrorHandler(nullptr);
  }
  void TearDown() override {
    SetErrorHandler(previousHandler);
    SetProgramPathForTests(QString());
  }
  void setBugUrl(const QString& url) {
    // The address goes to publish/bugUrl and is written to disk with UpdateFile, which must
    // succeed. An empty address stands for no page configured.
    TIniFile ini(ConfigFile());
    ini.WriteString(QStringLiteral("publish"), QStringLiteral("bugUrl"), url);
    ASSERT_TRUE(ini.UpdateFile());
  }
  TErrorReportFacts facts() {
    return CollectReportFacts(QStringLiteral("EError"), QStringLiteral("磁盘已满"), QStringLiteral("mainFrm"),
                              QString());
  }

  QTemporaryDir dir;
  ScriptedPrompter prompter;
  // The local form server: the sending tests take its URL, set its next answer and read the
  // requests it got.
  FakeFormServer server;
  ErrorHandler previousHandler;
};

}  // namespace

TEST_F(ErrorReportUiTest, AnsweringNoShowsTheErrorOnlyAndTheProgramRunsOn) {
  InstallErrorHandler();
  ScriptedModal modal([](QDialog*) { return int(QDialog::Rejected); });
  // The queued No answers the Yes/No question about the error, so no report dialog runs.
  prompter.answers.enqueue(Prompter::No);
  const QString message = QStringLiteral("UNIQUE constraint failed: materials.Code\r\ninsert into materials(Code) values(:Code)");
  bool afterThrow = false;
  // RunCommand returns false when the command ends with an exception.
  EXPECT_FALSE(RunCommand([&] {
    throw EError(message);
    afterThrow = true;  // never reached: the command stays aborted
  }));
  EXPECT_FALSE(afterThrow);
  ASSERT_EQ(prompter.shown.size(), 1);
  // Compared as shown, padding included, with ErrorMessageText of the message.
  EXPECT_EQ(prompter.shown[0].text, ErrorMessageText(message));
  EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Critical);
  EXPECT_EQ(prompter.shown[0].buttons, Prompter::Yes | Prompter::No);
  EXPECT_EQ(modal.runs, 0);

  // A silent abort never reaches the handler.
  EXPECT_FALSE(RunCommand([] { Abort(); }));
  EXPECT_EQ(prompter.shown.size(), 1);
}

TEST_F(ErrorReportUiTest, AnsweringYesOpensTheReportNamingTheActiveWindowAndControl) {
  QWidget window;
  window.setObjectName(QStringLiteral("MaterialsInfoFrm"));
  auto* edit = new QLineEdit(&window);
  edit->setObjectName(QStringLiteral("edtCode1"));
  window.show();
  // The window is made active, the edit is focused and pending events are handled, so the handler
  // finds both when it reads the active window and control.
  QApplication::setActiveWindow(&window);
  edit->setFocus();
  QCoreApplication::processEvents();

  QString reportShown;
  QString dialogName;
  QWidget* dialogParent = nullptr;
  // The script reads the name, parent and report text, then rejects, which cancels the report.
  ScriptedModal modal([&](QDialog* dialog) {
    dialogName = dialog->objectName();
    dialogParent = dialog->parentWidget();
    reportShown = memoText(dialog);
    KeepShot(dialog, QStringLiteral("bugger"));
    return int(QDialog::Rejected);
  });
  prompter.answers.enqueue(Prompter::Yes);
  // The handler is called directly with a class name and a message; nothing is thrown.
  ApplicationEvents1Exception(QStringLiteral("EError"), QStringLiteral("除数为零"));

  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(dialogName, QStringLiteral("BuggerFrm"));
  EXPECT_EQ(dialogParent, &window);
  const QStringList lines = reportShown.split(QLatin1Char('\n'));
  // The ASSERT makes sure the indexed lines exist before they are read.
  ASSERT_GE(lines.size(), 11);
  // Each value follows a full-width colon, padded so the values line up; the lines before 6 are
  // not checked here.
  EXPECT_EQ(lines[6], QStringLiteral("ActiveForm：       MaterialsInfoFrm"));
  EXPECT_EQ(lines[7], QStringLiteral("ActiveControl：    edtCode1"));
  EXPECT_EQ(lines[8], QStringLiteral("ExceptionClass：   EError"));
  EXPECT_EQ(lines[9], QStringLiteral("ExceptionDescribe：除数为零"));
  EXPECT_EQ(prompter.shown.size(), 1);  // cancelling the report says nothing more
}

TEST_F(ErrorReportUiTest, WithoutActiveWindowTheWindowValuesAreEmpty) {
  // With no active window both lines keep their labels and padding but have empty values.
  QApplication::setActiveWindow(nullptr);
  QString reportShown;
  ScriptedModal modal([&](QDialog* dialog) {
    reportShown = memoText(dialog);
    return int(QDialog::Rejected);
  });
  prompter.answers.enqueue(Prompter::Yes);
  ApplicationEvents1Exception(QStringLiteral("EError"), QStringLiteral("x"));
  const QStringList lines = reportShown.split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 8);
  EXPECT_EQ(lines[6], QStringLiteral("ActiveForm：       "));
  EXPECT_EQ(lines[7], QStringLiteral("ActiveControl：    "));
}

TEST_F(ErrorReportUiTest, SendingTellsTheUserAndClosesOnlyOnSuccess) {
  setBugUrl(server.Url());
  // Listening on port 0 lets the system pick a free port; the probe closes at the end of the
  // block, so nothing listens there and the port serves as the no-server case.
  quint16 closedPort = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  const struct {
    const char* name;
    std::function<void()> arrange;
    bool closes;
    QString told;
  } cases[] = {
      {"ok", [&] { server.Answer(200, "ok"); }, true, ReportSentText()},
      {"other answer", [&] { server.Answer(200, "OK"); }, false, QStringLiteral("OK")},
      {"HTTP error", [&] { server.Answer(503, "busy"); }, false, SendFailedText()},
      {"no server", [&] { setBugUrl(QStringLiteral("http://127.0.0.1:%1/bug").arg(closedPort)); }, false,
       SendFailedText()},
      {"no page set", [&] { setBugUrl(QString()); }, false, NoReportAddressText()},
  };
  for (const auto& c : cases) {
    // Reset to the fake server first, so an address changed by an earlier case does not carry
    // over; arrange then changes what its case needs.
    setBugUrl(server.Url());
    c.arrange();
    // Clears what earlier cases left, so each case sees only its own message and request.
    prompter.shown.clear();
    server.requests.clear();
    TBuggerFrm bugger(facts());
    auto* memo = bugger.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    // Text the user adds to the memo is part of what is sent: the Data field must equal the whole
    // memo text.
    memo->appendPlainText(QStringLiteral("电话：12345678"));  // the user's answers go along
    bugger.show();
    bugger.OkBtn()->click();
    // Exactly one message per case, compared through Texts without ShowInfo's padding.
    EXPECT_EQ(prompter.Texts(), QStringList{c.told}) << c.name;
    EXPECT_EQ(bugger.result() == QDialog::Accepted, c.closes) << c.name;
    EXPECT_EQ(bugger.isVisible(), !c.closes) << c.name;
    // No override cursor may be left behind, whatever the outcome.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
    // Checked only when a request arrived.
    if (!server.requests.isEmpty())
      EXPECT_EQ(server.requests.first().field(QStringLiteral("Data")), memo->toPlainText()) << c.name;
  }
}

TEST_F(ErrorReportUiTest, CancelClosesWithoutSending) {
  setBugUrl(server.Url());
  TBuggerFrm bugger(facts());
  bugger.show();
  bugger.CancelBtn()->click();
  EXPECT_FALSE(bugger.isVisible());
  EXPECT_EQ(bugger.result(), QDialog::Rejected);
  // Cancel sends no request and says nothing.
  EXPECT_TRUE(server.requests.isEmpty());
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(ErrorReportUiTest, AnErrorWhileReportingIsShownPlainly) {
  InstallErrorHandler();
  // The user opens the report, and something fails while it is open: no second report is offered.
  ScriptedModal modal([](QDialog*) {
    // This second error is raised while the handler is still busy with the first, inside the
    // report dialog's loop.
    RunCommand([] { throw EError(QStringLiteral("第二个错误")); });
    return int(QDialog::Rejected);
  });
  prompter.answers.enqueue(Prompter::Yes);
  RunCommand([] { throw EError(QStringLiteral("第一个错误")); });
  EXPECT_EQ(modal.runs, 1);
  // Two messages but one report dialog: the first error asked Yes/No, the second is only shown.
  ASSERT_EQ(prompter.shown.size(), 2);
  EXPECT_EQ(prompter.shown[0].buttons, Prompter::Yes | Prompter::No);
  // Compared without the leading line break and trailing tab, the second message is just the error
  // text.
  EXPECT_EQ(ScriptedPrompter::Unpadded(prompter.shown[1].text), QStringLiteral("第二个错误"));

  // Afterwards the handler offers reports again.
  prompter.answers.enqueue(Prompter::No);
  RunCommand([] { throw EError(QStringLiteral("第三个错误")); });
  ASSERT_EQ(prompter.shown.size(), 3);
  EXPECT_EQ(prompter.shown[2].text, ErrorMessageText(QStringLiteral("第三个错误")));
}

// The real message box of the handler: the program's name as title, the error as plain text with
// its line breaks, the stop sign, and "是" before "否". MOCHUAN_SHOTS_DIR keeps its picture.
TEST_F(ErrorReportUiTest, TheRealErrorBoxShowsTheErrorPlainlyWithYesAndNo) {
  // The name is saved to be restored, since the box takes its title from it.
  const QString appName = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QStringLiteral("墨川生产管理系统"));
  BoxWatch watch;
  WidgetPrompter boxes;
  // WidgetPrompter shows real message boxes; the fixture's scripted prompter is kept to be put
  // back.
  Prompter* scripted = SetPrompter(&boxes);
  ScriptedModal modal([](QDialog*) { return int(QDialog::Rejected); });
  // The box is looked for until it is up, for as long as the handler runs: answered whenever it
  // comes, and the handler returning without one is a plain failure, never a wait.
  bool answered = false;
  // The timer fires inside the event loop the message box runs, so it finds the box as the active
  // modal widget, keeps its picture and presses 否; each tick before the box is up does nothing.
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    poll.stop();
    KeepShot(box, QStringLiteral("errorbox"));
    for (QPushButton* b : box->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("否")) b->click();
    answered = true;
  });
  poll.start();
  ApplicationEvents1Exception(QStringLiteral("EError"),
                              QStringLiteral("UNIQUE constraint failed: materials.Code\r\ninsert into materials(Code) values(:Code)"));
  // Stopped as soon as the handler returns, so no later tick can act on another window.
  poll.stop();
  // The scripted prompter is current again for the rest of the test and the fixture's teardown.
  SetPrompter(scripted);
  EXPECT_TRUE(answered) << "the handler returned without showing its message box";
  EXPECT_EQ(modal.runs, 0);
  // Restored before the ASSERT below, so a failure there still leaves the name as it was.
  QCoreApplication::setApplicationName(appName);
  ASSERT_EQ(watch.boxes.size(), 1);
  const BoxWatch::Seen& box = watch.boxes[0];
  EXPECT_EQ(box.title, QStringLiteral("墨川生产管理系统"));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.format, Qt::PlainText);
  // The CRLF in the message becomes a plain line break. The text opens with a line break and the
  // apology, then the error lines, then the hint about 是, and only this start is checked.
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("\n非常抱歉,系统遇到如下异常:\n\n"
                                                 "UNIQUE constraint failed: materials.Code\n"
                                                 "insert into materials(Code) values(:Code)\n\n"
                                                 "您可以点击\"是\"将此问题作为Bug发送到我们的网站上!\n\n")))
      << box.text.toStdString();
  EXPECT_FALSE(box.text.contains(QLatin1Char('\r')));
  // Button texts in screen order, left to right.
  EXPECT_EQ(box.buttons, (QStringList{"是", "否"}));
}
