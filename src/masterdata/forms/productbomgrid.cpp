/*
 * A bill grid bound to its own product BOM set. The constructor loads the saved column layout
 * under key 4, then locks the material columns and sums the Fund column. Hosts call LoadProduct,
 * AddLine and DeleteLine. AddLine sends the material picker to this set with FocusQty as the
 * callback, so the cursor lands on the new line's quantity. Both exports check the BOM export
 * right before writing.
 */
#include "masterdata/forms/productbomgrid.h"

#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "admin/operator.h"
#include "masterdata/forms/materialspickfrm.h"
#include "masterdata/productbomset.h"
#include "ui/base/command.h"
#include "ui/base/qxpopupmenu.h"

namespace {
}  // namespace

TProductBomGrid::TProductBomGrid(QWidget* parent) : TqxBillGrid(parent), bomSet_(new TProductBomSet(this)) {
  setObjectName(QStringLiteral("ProductBomGrid"));
  SetDataSet(bomSet_->Query());
  SetTag(kLayoutKey);
  LoadLayout(kLayoutKey);
  // The layout rebuilt the columns: the column flags go on afterwards.
  for (TField* f : {bomSet_->MaterialIdFld, bomSet_->MaterialCodeFld, bomSet_->MaterialNameFld, bomSet_->MaterialS1Fld,
                    bomSet_->MaterialS2Fld, bomSet_->MaterialS3Fld, bomSet_->MaterialS4Fld, bomSet_->MaterialS5Fld,
                    bomSet_->MaterialPriceFld})
    SetColumnReadOnly(f, true);
  SetColumnSum(bomSet_->FundFld);
}

void TProductBomGrid::LoadProduct(int productId) { bomSet_->SetProductId2(productId); }

void TProductBomGrid::AddLine() {
  PickForBom(bomSet_, [this] { FocusQty(); });
}

void TProductBomGrid::DeleteLine() { bomSet_->MarkDeleted(); }

void TProductBomGrid::FocusQty() {
  const int column = ColumnOfField(bomSet_->QtyFld);
  // If there is no quantity column, or it is hidden, the cursor stays where it is.
  if (column < 0 || !Columns().at(column).Visible) return;
  // The view is first moved to the dataset's current record, which after a pick is the line just
  // posted, so the column change applies to that line.
  syncViewFromDataSet();  // the picked line is the current one
  View()->setFocus();
  setCurrentColumn(column);
}

QToolButton* TProductBomGrid::AddMenuButton(QToolBar* bar) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QStringLiteral("MenuButton1"));
  button->setText(QStringLiteral("扩展  "));
  // A split drop-down button: its arrow and its face both drop the grid's context menu.
  button->setMenu(PopupMenuQx());
  button->setPopupMode(QToolButton::MenuButtonPopup);
  // A click on the button's face reaches PopupButtonClick through Cmd, with the button passed so
  // the menu can drop from it.
  connect(button, &QToolButton::clicked, this, Cmd([this, button] { PopupButtonClick(button); }));
  bar->addWidget(button);
  return button;
}

void TProductBomGrid::SaveToExcelClick() {
  CheckRight(Right::BomExport, true);
  ExportToExcel();
}

void TProductBomGrid::SaveToHtmlClick() {
  CheckRight(Right::BomExport, true);
  ExportToHtml();
}
