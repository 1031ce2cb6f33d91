#pragma once
// TMaterialsoutBillFrm: the "领料出库" window. A second header row shows the production order's
// product (code, name and S1, display only); its "..." button picks the order through the order
// picker. Lines are added through the material picker.
#include "documents/forms/billfrm.h"
#include "documents/materialsoutbill.h"

class QToolButton;

class TMaterialsoutBillFrm : public TBillFrm {
  Q_OBJECT
public:
  explicit TMaterialsoutBillFrm(QWidget* owner = nullptr);

  TMaterialsoutBill* Bill() const { return static_cast<TMaterialsoutBill*>(TBillFrm::Bill()); }
  TqxEdit* ProductCodeEdit() const { return productEdits_[0]; }
  TqxEdit* ProductNameEdit() const { return productEdits_[1]; }
  TqxEdit* ProductS1Edit() const { return productEdits_[2]; }
  QToolButton* TouchanButton() const { return touchanBtn_; }

  void TouchanClick();  // "..."

protected:
  void pickLines() override;

private:
  TqxEdit* productEdits_[3];
  QToolButton* touchanBtn_;
};

// Opens a new "领料出库" window on the newest issue.
TMaterialsoutBillFrm* ShowMaterialsoutBill();
