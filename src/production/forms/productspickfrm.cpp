/*
 * Implements the product picker that makes production orders for one order list. The constructor
 * builds a class tree, a product grid and a search strip over the grid's item set. The tree
 * filters the grid by class. "选择", Enter in either search box and the grid's own command all lead
 * to Pick, while Escape and "关闭" close. Pick checks the order-add right, that a product is listed
 * and that the order list is still open, then runs the order dialog and passes it to addOrder,
 * which appends, fills and saves one row.
 */
#include "production/forms/productspickfrm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "admin/operator.h"
#include "admin/rights.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "data/workcopy/dataset.h"
#include "masterdata/forms/classtree.h"
#include "masterdata/forms/itemgrid.h"
#include "masterdata/forms/searchstrip.h"
#include "masterdata/productset.h"
#include "production/forms/touchaneditorfrm.h"
#include "production/touchanset.h"
#include "ui/base/command.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"
#include "masterdata/forms/pickerlayout.h"

TProductsPickFrm::TProductsPickFrm(TTouchanSet* orders, QWidget* owner) : TWinFrm(owner), orders_(orders) {
  setObjectName(QStringLiteral("ProductsPickFrm"));
  setWindowTitle(QStringLiteral("产品搜索"));
  tree_ = new TProductclassTree;
  tree_->SetImages(StandardClassImages());
  tree_->RebuildTree();
  grid_ = new TProductGrid;
  grid_->InstallCommands([this] { Pick(); });
  strip_ = new TSearchStrip(grid_->ItemSet(), this);
  pickBtn_ = new QPushButton(QStringLiteral("选择"));
  pickBtn_->setObjectName(QStringLiteral("btnPick1"));
  pickBtn_->setAutoDefault(false);
  closeBtn_ = new QPushButton(QStringLiteral("关闭"));
  closeBtn_->setObjectName(QStringLiteral("btnClose1"));
  closeBtn_->setAutoDefault(false);
  // The class change runs inside RunCommand, so a failing query is handled there and not inside
  // the tree's signal.
  connect(tree_, &TClassTree::ClassChanged, this, [this](const QString& code) { RunCommand([&] { grid_->SetClassId(code); }); });
  connect(pickBtn_, &QPushButton::clicked, this, Cmd([this] { Pick(); }));
  connect(closeBtn_, &QPushButton::clicked, this, &QWidget::close);
  // Enter in the search boxes picks as it does in the list.
  connect(strip_->LookIdBox(), &QLineEdit::returnPressed, this, Cmd([this] { Pick(); }));
  connect(strip_->ValueBox(), &QLineEdit::returnPressed, this, Cmd([this] { Pick(); }));
  connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
  // Orders made for a list that is gone would be lost: the picker goes with its list.
  if (orders) connect(orders, &QObject::destroyed, this, &QWidget::close);
  buildLayout();
}

void TProductsPickFrm::buildLayout() { LayOutPicker(*this, tree_, strip_, grid_, pickBtn_, closeBtn_); }

void TProductsPickFrm::showEvent(QShowEvent* event) {
  TWinFrm::showEvent(event);
  // Focus is set after the base show, so typing starts a search in the lookup box at once.
  strip_->LookIdBox()->setFocus();
}

void TProductsPickFrm::Pick() {
  CheckRight(Right::OrderAdd, true);
  const TDataSet* products = grid_->ItemSet()->Query();
  if (!products->Active() || products->IsEmpty()) {
    ShowInfo(QStringLiteral("列表中没有产品可供选择."));
    return;
  }
  // orders_ is a QPointer, so it reads null once the list is destroyed; a list whose query is no
  // longer active is refused too.
  if (!orders_ || !orders_->Query()->Active()) {
    ShowInfo(QStringLiteral("投产列表已经关闭,不能再添加投产."));
    return;
  }
  TTouchanEditorFrm dlg(this);
  dlg.setWindowTitle(QString());
  // Cancel adds nothing, and the picker stays open.
  if (RunModal(&dlg) != QDialog::Accepted) return;
  addOrder(dlg);
}

void TProductsPickFrm::addOrder(const TTouchanEditorFrm& dlg) {
  const TProductSet* p = grid_->ProductSet();
  TTouchanSet& orders = *orders_;
  // Append puts the list into insert, which WriteTo needs; every later step up to the save fills
  // this new row.
  orders.Query()->Append();
  try {
    orders.ProductIdFld->SetAsInteger(p->IdFld->AsInteger());
    // The class and lookup code too, so the new row answers a search as the stored ones do.
    orders.ProductClassIdFld->SetValue(p->ClassIdFld->Value());
    orders.ProductLookIdFld->SetValue(p->LookIdFld->Value());
    orders.ProductCodeFld->SetValue(p->CodeFld->Value());
    orders.ProductNameFld->SetValue(p->NameFld->Value());
    // The five S fields are copied in pairs by position: S1 to S1 through S5 to S5.
    const TField* from[] = {p->S1Fld, p->S2Fld, p->S3Fld, p->S4Fld, p->S5Fld};
    TField* to[] = {orders.ProductS1Fld, orders.ProductS2Fld, orders.ProductS3Fld, orders.ProductS4Fld,
                    orders.ProductS5Fld};
    for (int i = 0; i < 5; ++i) to[i]->SetValue(from[i]->Value());
    // An error from any setter or from WriteTo lands in the catch below.
    dlg.WriteTo(orders);
  } catch (const EError& e) {
    // The appended row is dropped so that no half-filled order stays in the list; the picker stays
    // open for another try.
    orders.CancelEdits();
    ShowInfo(e);
    return;
  }
  // On failure SaveTouchanRow has already discarded the row and told the operator, so the result
  // is not needed here.
  SaveTouchanRow(orders, QStringLiteral("投产单没有写入数据库."));
}

TProductsPickFrm* PickForOrder(TTouchanSet* orders) {
  // Without an owner the picker is a window of its own. It is centred on the main window and
  // brought to the front, since other pickers may already be open.
  auto* picker = new TProductsPickFrm(orders);
  CenterOn(picker, MainWindow());
  picker->show();
  picker->raise();
  picker->activateWindow();
  return picker;
}
