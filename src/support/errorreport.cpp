/*
 * Assembles and sends the error report. CollectReportFacts gathers product, system, company and
 * time into TErrorReportFacts, and BuildReportText lays them out with questions for the user to
 * answer. SendReport posts the finished text to the address read from cfg.ini and turns every
 * failure into a false result. The remaining functions return fixed message texts, most ending
 * with the maker's contact text.
 */
#include "support/errorreport.h"

#include <QStringList>
#include <QSysInfo>

#include "admin/company.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "support/httper.h"
#include "support/makerinfo.h"
#include "support/productinfo.h"

namespace {

const char* const kDoubleRule = "=========================================";
const char* const kSingleRule = "-----------------------------------------";
// Process-wide date-time text: the short date format and the time of day.
const char* const kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

// Empty when Company is null, so the report can still be built.
QString companyName() { return Company ? Company->CompanyName : QString(); }

}  // namespace

TErrorReportFacts CollectReportFacts(const QString& className, const QString& message, const QString& activeForm,
                                     const QString& activeControl) {
  const TProductInfo& product = ProductInfo();
  TErrorReportFacts facts;
  facts.ProductName = product.Name;
  // Version is the edition and the build joined by one space.
  facts.ProductVersion = product.Edition + QLatin1Char(' ') + product.Build;
  facts.OS = OsDescription();
  facts.CompanyName = companyName();
  facts.ActiveForm = activeForm;
  facts.ActiveControl = activeControl;
  facts.ExceptionClass = className;
  facts.ExceptionDescribe = message;
  // The time is taken when the facts are collected, not when the text is built or sent.
  facts.ExceptionTime = QDateTime::currentDateTime();
  return facts;
}

QString BuildReportText(const TErrorReportFacts& f) {
  // Every label is padded so that the values start in one column.
  const QStringList lines = {
      QStringLiteral("运行期异常："),
      QLatin1String(kDoubleRule),
      QStringLiteral("ProductName：      ") + f.ProductName,
      QStringLiteral("ProductVersion：   ") + f.ProductVersion,
      QStringLiteral("OS：               ") + f.OS,
      QStringLiteral("CompanyName：      ") + f.CompanyName,
      QStringLiteral("ActiveForm：       ") + f.ActiveForm,
      QStringLiteral("ActiveControl：    ") + f.ActiveControl,
      QStringLiteral("ExceptionClass：   ") + f.ExceptionClass,
      QStringLiteral("ExceptionDescribe：") + f.ExceptionDescribe,
      QStringLiteral("ExceptionTime：    ") + f.ExceptionTime.toString(QLatin1String(kDateTimeFormat)),
      QLatin1String(kDoubleRule),
      QString(),
      QStringLiteral("请您选择描述以下问题："),
      QLatin1String(kSingleRule),
      QStringLiteral("1.出现以异常时,您曾做过哪些操作?"),
      QStringLiteral("2.您认为是什么原因导致此异常的发生?"),
      QStringLiteral("3.此异常是否经常发生,是否有规律性?"),
      QStringLiteral("4.以及其他您需要描述的问题："),
      QString(),
      QStringLiteral("请留下联系方式,以便我们能及时与您联系并请教："),
      QLatin1String(kSingleRule),
      QStringLiteral("电话："),
      QStringLiteral("电子邮件："),
      QStringLiteral("QQ："),
      QStringLiteral("MSN："),
  };
  // Lines are joined with "\n" only, unlike the "\r\n" used in the message texts.
  return lines.join(QLatin1Char('\n'));
}

QString ErrorMessageText(const QString& message) {
  return QStringLiteral("\r\n非常抱歉,系统遇到如下异常:\r\n\r\n") + message +
         QStringLiteral("\r\n\r\n您可以点击\"是\"将此问题作为Bug发送到我们的网站上!") + QStringLiteral("\r\n\r\n") +
         MakerContactText();
}

QString OsDescription() {
  const QString product = QSysInfo::prettyProductName();
  const QString kernel = QSysInfo::kernelType();
  // "Unknown" appears only when both names are empty. Otherwise, product P, kernel linux, version
  // V and architecture x86_64 give "P Kernel linux V x86_64", and trimming removes the space left
  // by an empty leading part.
  if (product.isEmpty() && kernel.isEmpty()) return QStringLiteral("Unknown");
  return QStringLiteral("%1 Kernel %2 %3 %4")
      .arg(product, kernel, QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture())
      .trimmed();
}

QString ErrorReportUrl() {
  // The config file is read on every call; nothing is cached.
  return TIniFile(ConfigFile()).ReadString(QStringLiteral("publish"), QStringLiteral("bugUrl"));
}

bool SendReport(const QString& text, QString& reply) {
  reply.clear();
  try {
    const QString url = ErrorReportUrl();
    // With no address, no request is made: reply gets the explanation and the result is false.
    if (url.isEmpty()) {
      reply = NoReportAddressText();
      return false;
    }
    THttper poster;
    poster.SetValue(QStringLiteral("Data"), text);
    // The result and reply come straight from THttper::Post.
    return poster.Post(url, reply);
  } catch (...) {
    reply.clear();  // sending never raises: any failure is a false result
    return false;
  }
}

QString ReportSentText() { return QStringLiteral("报告成功！我们会尽快处理并与您联系，谢谢！"); }

QString SendFailedText() {
  return QStringLiteral("对不起,发送失败,请检查网络后重试,或直接与我们联系:\r\n") + MakerContactText();
}

QString NoReportAddressText() {
  return QStringLiteral("对不起,本系统没有设置错误报告的接收地址(cfg.ini 中 [publish] 节的 bugUrl),"
                        "无法在线发送报告.\r\n请复制报告内容,直接与我们联系:\r\n") +
         MakerContactText();
}
