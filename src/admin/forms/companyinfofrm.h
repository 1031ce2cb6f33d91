#pragma once
// TCompanyInfoFrm: the company profile. In read-only mode (from the about window) it cannot be
// confirmed; nothing in it is validated.
#include <memory>

#include "ui/base/tadlgfrm.h"

class TCompany;

namespace Ui {
class TCompanyInfoFrm;
}

class TCompanyInfoFrm : public TADlgFrm {
  Q_OBJECT
public:
  explicit TCompanyInfoFrm(QWidget* parent = nullptr);
  ~TCompanyInfoFrm() override;

  void SetReadOnly(bool readOnly);
  void LoadFrom(const TCompany& company);
  void SaveTo(TCompany& company) const;
  bool CloseQuery() override;

private:
  std::unique_ptr<Ui::TCompanyInfoFrm> ui;
  bool readOnly_ = false;
};

// The company dialog: saves what was confirmed into Company and the database; after an error
// shows it, reloads the stored profile and asks again with the entries kept.
void EditCompany(bool readOnly);
