/*
 * Builds the issue window. A second header row shows the production order's product code, name and
 * S1 as read-only boxes bound to the header query. A "..." button opens the order picker, and
 * lines come from the material picker. After either picker the focus returns to this window.
 */
#include "documents/forms/materialsoutbillfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "masterdata/forms/materialspickfrm.h"
#include "production/forms/touchanspick4materialsoutfrm.h"
#include "ui/base/command.h"
#include "ui/base/qxedit.h"
#include "ui/base/windowplacement.h"

TMaterialsoutBillFrm::TMaterialsoutBillFrm(QWidget* owner)
    : TBillFrm(new TMaterialsoutBill, owner ? owner : MainWindow()) {
  setObjectName(QStringLiteral("MaterialsoutBillFrm"));
  TMaterialsOut* master = Bill()->Master();
  QHBoxLayout* row = addHeaderRow();
  const TField* fields[] = {master->ProductCodeFld, master->ProductNameFld, master->ProductS1Fld};
  // Stretch factors 2:3:2 give the name box the most room.
  const int stretches[] = {2, 3, 2};
  for (int i = 0; i < 3; ++i) {
    // Each label takes the field's display caption, and each box is named edt followed by the
    // field name.
    auto* label = new QLabel(fields[i]->DisplayLabel(), HeaderArea());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new TqxEdit(HeaderArea());
    edit->setObjectName(QStringLiteral("edt%1").arg(fields[i]->FieldName()));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);  // Enter from the remark goes on to the lines
    // Cream both unfocused and focused, since these boxes only show.
    edit->setColor(kReadOnlyColor);
    edit->setColorOnEnter(kReadOnlyColor);
    edit->setDataField(master->Query(), fields[i]->FieldName());
    row->addWidget(label);
    row->addWidget(edit, stretches[i]);
    productEdits_[i] = edit;
  }
  touchanBtn_ = new QToolButton(HeaderArea());
  touchanBtn_->setObjectName(QStringLiteral("btnTouchan1"));
  touchanBtn_->setText(QStringLiteral("..."));
  touchanBtn_->setToolTip(QStringLiteral("选择投产单"));
  connect(touchanBtn_, &QToolButton::clicked, this, Cmd([this] { TouchanClick(); }));
  row->addWidget(touchanBtn_);
}

void TMaterialsoutBillFrm::TouchanClick() {
  // Does nothing unless the document's actions allow changes.
  if (!Bill()->Actions().Editable) return;
  // When the pick finishes, the window is activated again and the product code box takes the
  // focus.
  ShowTouchanPickForMaterialsOut(Bill()->Master(), [this] {
    activateWindow();
    ProductCodeEdit()->setFocus();
  });
}

void TMaterialsoutBillFrm::pickLines() {
  PickForIssue(Bill()->Details()->Query(), [this] { focusQty(); });
}

TMaterialsoutBillFrm* ShowMaterialsoutBill() {
  auto* window = new TMaterialsoutBillFrm;
  ShowBillWindow(window);
  return window;
}
