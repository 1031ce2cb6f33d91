#pragma once
// The error report: what the application-wide error handler tells the user, the report text the
// user may complete, and sending it to the maker's error-report page. The page's address is set
// per installation in cfg.ini, section [publish], key bugUrl; without it nothing is sent.
#include <QDateTime>
#include <QString>

// Everything the report states about the program, the system, the company and the error.
struct TErrorReportFacts {
  QString ProductName;
  QString ProductVersion;
  QString OS;
  QString CompanyName;
  QString ActiveForm;     // object name of the active window; empty when there is none
  QString ActiveControl;  // object name of the focused control; empty when there is none
  QString ExceptionClass;
  QString ExceptionDescribe;
  QDateTime ExceptionTime;
};

// The product strings, the system, the company's name and the time now, with the error and the
// windows the caller names (only the windows know which window and control are active).
TErrorReportFacts CollectReportFacts(const QString& className, const QString& message, const QString& activeForm,
                                     const QString& activeControl);

// The report text, one line per entry ("\n" between lines), the questions to the user included.
QString BuildReportText(const TErrorReportFacts& facts);

// The handler's question: the error message and the offer to send it as a report.
QString ErrorMessageText(const QString& message);

// What this system is: distribution, kernel and processor, or "Unknown".
QString OsDescription();

// The error-report page from cfg.ini ([publish] bugUrl); empty when none is set.
QString ErrorReportUrl();

// POSTs `text` as the form field "Data" to the error-report page. True when the page answered
// "ok". `reply` gets the page's answer; when no page is set it gets NoReportAddressText() instead,
// so the caller always has something to tell the user. Never raises.
bool SendReport(const QString& text, QString& reply);

// Messages of the report dialog.
QString ReportSentText();        // "报告成功！..."
QString SendFailedText();        // "对不起,发送失败,请检查网络后重试," and the support contacts
QString NoReportAddressText();   // no error-report page is set for this installation
