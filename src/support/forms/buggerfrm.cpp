#include "support/forms/buggerfrm.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>

#include "data/prompter.h"
#include "ui_buggerfrm.h"

namespace {

// The hourglass while the request blocks the window; restored on every way out.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

TBuggerFrm::TBuggerFrm(const TErrorReportFacts& facts, QWidget* parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TBuggerFrm>()) {
  setObjectName(QStringLiteral("BuggerFrm"));
  setWindowTitle(QStringLiteral("错误与缺陷报告"));
  ui->setupUi(ContentArea());
  ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
  // A fixed-pitch font keeps the padded values of the report in one column.
  ui->Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ui->Memo1->setPlainText(BuildReportText(facts));
  ui->Memo1->setFocus();
}

TBuggerFrm::~TBuggerFrm() = default;

bool TBuggerFrm::CloseQuery() {
  bool sent = false;
  QString reply;
  {
    WaitCursor wait;
    sent = SendReport(ui->Memo1->toPlainText(), reply);
  }
  if (sent) {
    ShowInfo(ReportSentText());
    return true;
  }
  ShowInfo(reply.isEmpty() ? SendFailedText() : reply);
  return false;
}
