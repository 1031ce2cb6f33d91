// The error report: its text line by line, the handler's message, and sending it as the form
// field "Data" to a page on 127.0.0.1 (ok, another answer, HTTP error, no server, time-out, no
// page configured).
#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <sys/utsname.h>

#include "admin/company.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "errorreport/fakeformserver.h"
#include "support/errorreport.h"
#include "support/httper.h"
#include "support/makerinfo.h"
#include "support/productinfo.h"

namespace {

// The system line as the machine itself tells it: the distribution's name from /etc/os-release
// and the kernel from uname(2).
QString expectedOsLine() {
  // `pretty` stays empty when /etc/os-release cannot be opened or has no PRETTY_NAME line, and the
  // expected text then starts with " Kernel".
  QString pretty;
  QFile release(QStringLiteral("/etc/os-release"));
  if (release.open(QIODevice::ReadOnly))
    for (const QByteArray& line : release.readAll().split('\n'))
      if (line.startsWith("PRETTY_NAME=")) pretty = QString::fromUtf8(line.mid(12)).remove(QLatin1Char('"'));
  // The struct is zero-initialised because the result of uname is not checked; if the call fails,
  // the fields read as empty strings.
  utsname u{};
  uname(&u);
  // Example: PRETTY_NAME="Debian GNU/Linux 12 (bookworm)" with sysname "Linux", release "6.1.0"
  // and machine "x86_64" gives "Debian GNU/Linux 12 (bookworm) Kernel linux 6.1.0 x86_64", with
  // the quotes removed and the sysname lower-cased.
  return QStringLiteral("%1 Kernel %2 %3 %4")
      .arg(pretty, QString::fromLatin1(u.sysname).toLower(), QString::fromLatin1(u.release),
           QString::fromLatin1(u.machine));
}

// These are fixed facts for the text tests. The description holds its own "\r\n", so the report
// must keep breaks inside a value. The time has one-digit parts, which must come out zero-padded
// as "2007-11-03 09:05:07".
TErrorReportFacts sampleFacts() {
  TErrorReportFacts f;
  f.ProductName = QStringLiteral("墨川生产管理系统");
  f.ProductVersion = QStringLiteral("单机版 1.2.71113 Build071113");
  f.OS = QStringLiteral("Debian GNU/Linux 12 (bookworm) Kernel linux 6.1.0 x86_64");
  f.CompanyName = QStringLiteral("墨川机械制造有限公司");
  f.ActiveForm = QStringLiteral("MaterialsInfoFrm");
  f.ActiveControl = QStringLiteral("edtCode1");
  f.ExceptionClass = QStringLiteral("EError");
  f.ExceptionDescribe = QStringLiteral("no such table: matx\r\nselect * from matx");
  f.ExceptionTime = QDateTime(QDate(2007, 11, 3), QTime(9, 5, 7));
  return f;
}

}  // namespace

TEST(ReportText, HoldsTheFactsAndTheQuestionsLineByLine) {
  // Splitting on '\n' alone leaves the '\r' of the description's "\r\n" at the end of its line, as
  // the expected table shows.
  const QStringList lines = BuildReportText(sampleFacts()).split(QLatin1Char('\n'));
  const char* const expected[] = {
      "运行期异常：",
      "=========================================",
      "ProductName：      墨川生产管理系统",
      "ProductVersion：   单机版 1.2.71113 Build071113",
      "OS：               Debian GNU/Linux 12 (bookworm) Kernel linux 6.1.0 x86_64",
      "CompanyName：      墨川机械制造有限公司",
      "ActiveForm：       MaterialsInfoFrm",
      "ActiveControl：    edtCode1",
      "ExceptionClass：   EError",
      "ExceptionDescribe：no such table: matx\r",  // the message keeps its own line break
      "select * from matx",
      "ExceptionTime：    2007-11-03 09:05:07",
      "=========================================",
      "",
      "请您选择描述以下问题：",
      "-----------------------------------------",
      "1.出现以异常时,您曾做过哪些操作?",
      "2.您认为是什么原因导致此异常的发生?",
      "3.此异常是否经常发生,是否有规律性?",
      "4.以及其他您需要描述的问题：",
      "",
      "请留下联系方式,以便我们能及时与您联系并请教：",
      "-----------------------------------------",
      "电话：",
      "电子邮件：",
      "QQ：",
      "MSN：",
  };
  // The count is asserted first, so the loop below never indexes past the expected table.
  ASSERT_EQ(lines.size(), static_cast<int>(std::size(expected)));
  // The message counts lines from one, so a failure names the line as a reader would.
  for (int i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], QString::fromUtf8(expected[i])) << "line " << i + 1;
}

TEST(ReportText, ValuesStartInOneColumnAndEmptyWindowsLeaveEmptyValues) {
  TErrorReportFacts f = sampleFacts();
  f.ActiveForm.clear();
  f.ActiveControl.clear();
  f.ExceptionDescribe = QStringLiteral("x");
  const QStringList lines = BuildReportText(f).split(QLatin1Char('\n'));
  // Lines 3 to 11 are "label：" padded to one width, then the value.
  const int column = QStringLiteral("ExceptionDescribe：").size();
  for (int i = 2; i <= 10; ++i) {
    // The full-width colon "：" is one QChar, so its index is also the label's length.
    const int colon = lines[i].indexOf(QStringLiteral("："));
    ASSERT_GT(colon, 0) << lines[i].toStdString();
    // The trimmed prefix must end right at the colon, so nothing but blanks lies between the label
    // and the column. Example: "ActiveForm：" has its colon at 10 and a trimmed prefix of 11.
    EXPECT_EQ(lines[i].left(column).trimmed().size(), colon + 1) << lines[i].toStdString();
    EXPECT_TRUE(lines[i].left(column).mid(colon + 1).trimmed().isEmpty()) << lines[i].toStdString();
  }
  // The trailing padding stays even with no value: "ActiveForm：" is 11 characters plus 7 blanks,
  // and "ActiveControl：" is 14 plus 4, both 18.
  EXPECT_EQ(lines[6], QStringLiteral("ActiveForm：       "));
  EXPECT_EQ(lines[7], QStringLiteral("ActiveControl：    "));
}

TEST(ReportText, CollectsProductCompanySystemAndTime) {
  // The product name and version are set here, so CollectReportFacts has them to read.
  SetProductStrings();
  TCompany company;
  company.CompanyName = QStringLiteral("墨川机械");
  // The global Company is pointed at a local object only for the call. It is restored before the
  // checks, so it never outlives `company`.
  TCompany* previous = Company;
  Company = &company;
  // The time can only be bounded. The lower bound is taken a second early and the upper bound
  // after the call.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  const TErrorReportFacts f = CollectReportFacts(QStringLiteral("EError"), QStringLiteral("坏了"),
                                                 QStringLiteral("mainFrm"), QStringLiteral("edt1"));
  Company = previous;
  EXPECT_EQ(f.ProductName, QStringLiteral("墨川生产管理系统"));
  EXPECT_EQ(f.ProductVersion, QStringLiteral("单机版 1.2.71113 Build071113"));
  EXPECT_EQ(f.CompanyName, QStringLiteral("墨川机械"));
  // The OS line is compared with what this machine reports, so the expected value differs from
  // host to host.
  EXPECT_EQ(f.OS, expectedOsLine());
  EXPECT_EQ(f.ActiveForm, QStringLiteral("mainFrm"));
  EXPECT_EQ(f.ActiveControl, QStringLiteral("edt1"));
  EXPECT_EQ(f.ExceptionClass, QStringLiteral("EError"));
  EXPECT_EQ(f.ExceptionDescribe, QStringLiteral("坏了"));
  EXPECT_GE(f.ExceptionTime, before);
  EXPECT_LE(f.ExceptionTime, QDateTime::currentDateTime());
}

// With no Company object, the facts must still be collected, and the company name left empty.
TEST(ReportText, WithoutCompanyObjectTheNameIsEmpty) {
  TCompany* previous = Company;
  Company = nullptr;
  const TErrorReportFacts f = CollectReportFacts(QStringLiteral("E"), QStringLiteral("m"), QString(), QString());
  Company = previous;
  EXPECT_TRUE(f.CompanyName.isEmpty());
}

// The message is the apology, then the error text unchanged (with its "\r\n"), then the offer to
// send, then MakerContactText(). The contact text must hold the support QQ and e-mail, and the
// send-failure text also names the e-mail.
TEST(ErrorMessage, NamesTheErrorOffersTheReportAndGivesTheContacts) {
  const QString message = QStringLiteral("UNIQUE constraint failed\r\ninsert into materials(Code) values(:Code)");
  const QString text = ErrorMessageText(message);
  EXPECT_EQ(text, QStringLiteral("\r\n非常抱歉,系统遇到如下异常:\r\n\r\n") + message +
                      QStringLiteral("\r\n\r\n您可以点击\"是\"将此问题作为Bug发送到我们的网站上!\r\n\r\n") +
                      MakerContactText());
  EXPECT_TRUE(MakerContactText().contains(MakerSupportQQ()));
  EXPECT_TRUE(MakerContactText().contains(MakerSupportEmail()));
  EXPECT_TRUE(SendFailedText().startsWith(QStringLiteral("对不起,发送失败,请检查网络后重试,")));
  EXPECT_TRUE(SendFailedText().contains(MakerSupportEmail()));
}

// Setting "Data" a second time replaces its value, so each name has only one entry.
TEST(FormBody, EncodesEveryFieldAsUtf8AndReplacesByName) {
  THttper poster;
  poster.SetValue(QStringLiteral("Data"), QStringLiteral("old"));
  poster.SetValue(QStringLiteral("Who"), QStringLiteral("a=b"));
  poster.SetValue(QStringLiteral("Data"), QStringLiteral("1+1 是\r\n&?"));
  EXPECT_EQ(poster.Fields(), (QStringList{QStringLiteral("Data=1+1 是\r\n&?"), QStringLiteral("Who=a=b")}));
  // Worked encoding: '+' becomes %2B, a blank %20 (not '+'), "是" its three UTF-8 bytes %E6%98%AF,
  // CR LF %0D%0A, '&' %26, '?' %3F, and the '=' inside a value %3D. Only the separators between
  // name and value and between fields stay raw.
  EXPECT_EQ(poster.FormBody(), QByteArray("Data=1%2B1%20%E6%98%AF%0D%0A%26%3F&Who=a%3Db"));
}

// Each test gets a fresh server on a free localhost port and a fresh poster. The reply starts as
// "stale", so every check also shows that Post overwrote it.
class PosterTest : public ::testing::Test {
protected:
  FakeFormServer server;
  THttper poster;
  QString reply = QStringLiteral("stale");
};

TEST_F(PosterTest, SucceedsOnlyOnTheExactAnswerOk) {
  // `reply` is what Post must leave in the reply. For a status other than 200 it is empty even
  // when the body says "ok".
  const struct {
    int status;
    QByteArray body;
    bool success;
    const char* reply;
  } cases[] = {
      {200, "ok", true, "ok"},
      {200, "OK", false, "OK"},           // upper case is another answer
      {200, "ok\n", false, "ok\n"},       // so is a trailing line break
      {200, "数据太长", false, "数据太长"},  // the page's own complaint reaches the user
      {200, "", false, ""},
      {500, "ok", false, ""},             // an HTTP error never counts, whatever the body
      {404, "not found", false, ""},
  };
  poster.SetValue(QStringLiteral("Data"), QStringLiteral("报告"));
  for (const auto& c : cases) {
    // The same poster and field are reused for every case. Only the server's next answer changes.
    server.Answer(c.status, c.body);
    EXPECT_EQ(poster.Post(server.Url(), reply), c.success) << c.status << " " << c.body.constData();
    EXPECT_EQ(reply, QString::fromUtf8(c.reply)) << c.status << " " << c.body.constData();
  }
}

TEST_F(PosterTest, PostsTheFieldsAsAnUrlEncodedForm) {
  // The text holds line breaks, '+', '=', '&' and '%', so every special character of form encoding
  // makes the round trip. The server decodes '+' as a blank.
  const QString text = QStringLiteral("第一行\n1+1=2 & 100%\n");
  poster.SetValue(QStringLiteral("Data"), text);
  ASSERT_TRUE(poster.Post(server.Url(), reply));
  ASSERT_EQ(server.requests.size(), 1);
  const FakeFormServer::Request& request = server.requests.first();
  // The request line carries the path of Url(), "/bug.php".
  EXPECT_TRUE(request.head.startsWith("POST /bug.php HTTP/1.1")) << request.head.constData();
  EXPECT_TRUE(request.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
  EXPECT_EQ(request.field(QStringLiteral("Data")), text);
}

TEST_F(PosterTest, FailsWithAnEmptyReplyWhenNoAnswerComes) {
  // A port nobody listens on: the connection is refused.
  quint16 closedPort = 0;
  {
    // Port 0 lets the system pick a free port. When the probe leaves scope the port is closed
    // again, so a connection there finds no listener.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  EXPECT_FALSE(poster.Post(QStringLiteral("http://127.0.0.1:%1/bug.php").arg(closedPort), reply));
  EXPECT_TRUE(reply.isEmpty());

  // A server that takes the request and never answers: the time-out ends the wait.
  server.StaySilent();
  // A 300 ms time-out keeps the wait short. The silent server still records the request, so the
  // failure comes from waiting, not from sending.
  poster.SetTimeout(300);
  reply = QStringLiteral("stale");
  EXPECT_FALSE(poster.Post(server.Url(), reply));
  EXPECT_TRUE(reply.isEmpty());
  EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(PosterTest, RefusesAddressesThatAreNotWebPages) {
  // An empty, relative, file, ftp or host-less address must fail before any connection. The reply
  // is cleared each time, and the server receiving nothing confirms no request was sent.
  for (const char* url : {"", "bug.php", "file:///etc/passwd", "ftp://127.0.0.1/x", "http://"}) {
    reply = QStringLiteral("stale");
    EXPECT_FALSE(poster.Post(QString::fromLatin1(url), reply)) << url;
    EXPECT_TRUE(reply.isEmpty()) << url;
  }
  EXPECT_TRUE(server.requests.isEmpty());
}

class SendReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The program path is put inside the temporary directory, so the configuration file written by
    // setBugUrl lives there and goes away with it.
    SetProgramPathForTests(dir.filePath(QStringLiteral("mochuan")));
  }
  // The path is reset so that later tests do not use the removed directory.
  void TearDown() override { SetProgramPathForTests(QString()); }
  void setBugUrl(const QString& url) {
    TIniFile ini(ConfigFile());
    ini.WriteString(QStringLiteral("publish"), QStringLiteral("bugUrl"), url);
    // UpdateFile must succeed, or the value written to section "publish", key "bugUrl", never
    // reaches the file.
    ASSERT_TRUE(ini.UpdateFile());
  }

  QTemporaryDir dir;
  FakeFormServer server;
  QString reply;
};

TEST_F(SendReportTest, PostsTheTextAsDataToTheConfiguredPage) {
  setBugUrl(server.Url());
  // ErrorReportUrl returns the value stored under publish/bugUrl.
  EXPECT_EQ(ErrorReportUrl(), server.Url());
  const QString text = BuildReportText(sampleFacts());
  EXPECT_TRUE(SendReport(text, reply));
  EXPECT_EQ(reply, QStringLiteral("ok"));
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_EQ(server.requests.first().field(QStringLiteral("Data")), text);

  // An answer other than exactly "ok" makes SendReport fail, and it hands the page's answer back
  // unchanged.
  server.Answer(200, "OK");
  EXPECT_FALSE(SendReport(text, reply));
  EXPECT_EQ(reply, QStringLiteral("OK"));
}

TEST_F(SendReportTest, WithoutConfiguredPageSaysSoAndSendsNothing) {
  // The first pass runs with no configuration file at all; the second with the key present but
  // empty. Both count as no page. The reply is NoReportAddressText, which names the key "bugUrl",
  // and no request reaches the server.
  for (bool withFile : {false, true}) {
    if (withFile) setBugUrl(QString());
    EXPECT_TRUE(ErrorReportUrl().isEmpty());
    EXPECT_FALSE(SendReport(QStringLiteral("报告"), reply));
    EXPECT_EQ(reply, NoReportAddressText());
    EXPECT_TRUE(reply.contains(QStringLiteral("bugUrl")));
  }
  EXPECT_TRUE(server.requests.isEmpty());
}
