#pragma once
// TBuggerFrm: the error report dialog. It shows the report text of one error, lets the user
// answer its questions, and sends it to the maker's error-report page when the user presses
// "确定(&O)"; a failed send keeps the dialog open, so the user can try again or cancel.
#include <memory>

#include "support/errorreport.h"
#include "ui/base/tadlgfrm.h"

namespace Ui {
class TBuggerFrm;
}

class TBuggerFrm : public TADlgFrm {
  Q_OBJECT
public:
  explicit TBuggerFrm(const TErrorReportFacts& facts, QWidget* parent = nullptr);
  ~TBuggerFrm() override;

  // Sends the memo's text; true (close) only when the page took it.
  bool CloseQuery() override;

private:
  std::unique_ptr<Ui::TBuggerFrm> ui;
};
