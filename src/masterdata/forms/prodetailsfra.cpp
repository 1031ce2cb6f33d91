/*
 * Shows one product's BOM lines read-only under a tool bar. ShowProduct remembers the id, loads
 * the lines and the product record, and writes the product code into the label. The 修改 action
 * opens the BOM editor for the remembered product and reloads the lines only when the editor
 * reports OK.
 */
#include "masterdata/forms/prodetailsfra.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "masterdata/forms/bomeditorfrm.h"
#include "masterdata/forms/productbomgrid.h"
#include "masterdata/productset.h"
#include "ui/base/command.h"

TProdetailsFra::TProdetailsFra(QWidget* parent)
    : QWidget(parent),
      products_(new TProductSet(this)),
      toolBar_(new QToolBar(this)),
      label_(new QLabel(toolBar_)),
      grid_(new TProductBomGrid(this)) {
  setObjectName(QStringLiteral("ProdetailsFra"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  label_->setObjectName(QStringLiteral("Label1"));
  toolBar_->addWidget(label_);
  toolBar_->addSeparator();
  actionEdit_ = toolBar_->addAction(QStringLiteral("修改"));
  connect(actionEdit_, &QAction::triggered, this, Cmd([this] { EditClick(); }));
  toolBar_->addSeparator();
  // The grid adds its 扩展 button to this tool bar after the second separator.
  menuButton_ = grid_->AddMenuButton(toolBar_);

  // Every column read-only, not only the grid: the cells then also look as they behave.
  grid_->SetReadOnly(true);
  for (TGridColumn& c : grid_->Columns()) c.ReadOnly = true;
  grid_->ColumnsChanged();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(grid_, 1);
}

void TProdetailsFra::ShowProduct(int productId) {
  productId_ = productId;
  grid_->LoadProduct(productId);
  // The product set is opened by id only to read the code shown in the label.
  products_->OpenById(productId);
  label_->setText(QStringLiteral(" %1 产品 BOM 表    ").arg(products_->CodeFld->AsString()));
}

void TProdetailsFra::EditClick() {
  // While no product has been shown the id is still 0, so the action does nothing.
  if (productId_ <= 0) return;
  if (EditBom(productId_, window())) grid_->LoadProduct(productId_);
}
