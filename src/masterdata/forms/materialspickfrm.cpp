/*
 * Keeps a single material picker window and feeds each pick into whichever dataset asked last. The
 * PickFor functions all go through showPicker, which makes the picker on first use or moves it
 * under the current modal window, sets the target and puts focus in the lookup box. Pick checks
 * that the list is open and not empty and that the target is still open. It then hides the picker,
 * and appendLine copies the chosen material into a new, posted line of the target. After that the
 * focusQty callback runs.
 */
#include "masterdata/forms/materialspickfrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "masterdata/forms/classtree.h"
#include "masterdata/forms/itemgrid.h"
#include "masterdata/forms/searchstrip.h"
#include "masterdata/materialset.h"
#include "masterdata/productbomset.h"
#include "ui/base/command.h"
#include "ui/base/windowplacement.h"
#include "masterdata/forms/pickerlayout.h"

namespace {

// The static QPointer becomes null once the picker is destroyed, so the next request builds a new
// one.
QPointer<TMaterialsPickFrm>& instance() {
  static QPointer<TMaterialsPickFrm> picker;
  return picker;
}

// A modal window blocks every window but its own children: the picker opened from a modal
// editor has to belong to that editor to take clicks.
QWidget* currentOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return MainWindow();
}

void showPicker(TDataSet* lines, bool withPrice, const TFocusQty& focusQty) {
  QWidget* owner = currentOwner();
  TMaterialsPickFrm* picker = instance();
  if (!picker) {
    picker = new TMaterialsPickFrm(owner);
    instance() = picker;
    // Only a newly made picker is centred; a reused one stays where it was left.
    CenterOn(picker, MainWindow());
  } else if (picker->parentWidget() != owner) {
    // Passing the current window flags keeps the picker a top-level window, because setParent with
    // a parent alone resets the flags and would embed it as a child widget.
    picker->setParent(owner, picker->windowFlags());
  }
  // Each request replaces the previous target and callback, so a picker left open for one document
  // then serves the next one that asks.
  picker->SetTarget(lines, withPrice, focusQty);
  picker->show();
  picker->raise();
  picker->activateWindow();
  // The lookup box gets focus with its text selected, so typing at once replaces the last search.
  picker->Strip()->LookIdBox()->setFocus();
  picker->Strip()->LookIdBox()->selectAll();
}

}  // namespace

TMaterialsPickFrm::TMaterialsPickFrm(QWidget* owner) : TWinFrm(owner) {
  setObjectName(QStringLiteral("MaterialsPickFrm"));
  setWindowTitle(QStringLiteral("原料搜索"));
  tree_ = new TMaterialclassTree;
  tree_->SetImages(StandardClassImages());
  tree_->RebuildTree();
  grid_ = new TMaterialGrid;
  // The grid's own commands, a double-click and the button all lead to the same Pick.
  grid_->InstallCommands([this] { Pick(); });
  grid_->SetOnDblClick([this] { Pick(); });
  strip_ = new TSearchStrip(grid_->ItemSet(), this);
  pickBtn_ = new QPushButton(QStringLiteral("选择"));
  pickBtn_->setObjectName(QStringLiteral("btnPick1"));
  closeBtn_ = new QPushButton(QStringLiteral("关闭"));
  closeBtn_->setObjectName(QStringLiteral("btnClose1"));
  connect(tree_, &TClassTree::ClassChanged, this, [this](const QString& code) { RunCommand([&] { grid_->SetClassId(code); }); });
  connect(pickBtn_, &QPushButton::clicked, this, Cmd([this] { Pick(); }));
  connect(closeBtn_, &QPushButton::clicked, this, &QWidget::close);
  // Escape closes the window just as the close button does.
  connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
  buildLayout();
}

TMaterialsPickFrm* TMaterialsPickFrm::Instance() { return instance(); }

void TMaterialsPickFrm::buildLayout() { LayOutPicker(*this, tree_, strip_, grid_, pickBtn_, closeBtn_); }

void TMaterialsPickFrm::SetTarget(TDataSet* lines, bool withPrice, const TFocusQty& focusQty) {
  target_ = lines;
  withPrice_ = withPrice;
  focusQty_ = focusQty;
}

void TMaterialsPickFrm::Pick() {
  const TMaterialSet* m = grid_->MaterialSet();
  // With a closed or empty list there is nothing to copy: the message is shown and the picker
  // stays open.
  if (!m->Query()->Active() || m->Query()->IsEmpty()) {
    ShowInfo(QStringLiteral("列表中没有原料可供选择."));
    return;
  }
  // target_ is a QPointer, so a dataset destroyed since SetTarget reads as null here, and a closed
  // one fails Active().
  if (!target_ || !target_->Active()) {
    ShowInfo(QStringLiteral("原料要加入的单据或BOM已经关闭."));
    return;
  }
  // The picker is hidden before the line is appended, so an exception from appendLine reaches the
  // caller with the picker already hidden.
  hide();
  appendLine();
  // Typing goes on in the window that asked for the material.
  if (QWidget* owner = parentWidget()) owner->window()->activateWindow();
  // focusQty_ is empty when the caller took the default argument, hence the check.
  if (focusQty_) focusQty_();
}

void TMaterialsPickFrm::appendLine() {
  const TMaterialSet* m = grid_->MaterialSet();
  TDataSet* lines = target_;
  lines->Append();
  try {
    lines->FieldByName(QStringLiteral("DeleId"))->SetAsInteger(1);
    lines->FieldByName(QStringLiteral("MaterialId"))->SetAsInteger(m->IdFld->AsInteger());
    lines->FieldByName(QStringLiteral("MaterialCode"))->SetValue(m->CodeFld->Value());
    lines->FieldByName(QStringLiteral("MaterialName"))->SetValue(m->NameFld->Value());
    // The five texts map in order onto MaterialS1 to MaterialS5; for example i = 2 copies S3Fld
    // into MaterialS3.
    const TField* texts[] = {m->S1Fld, m->S2Fld, m->S3Fld, m->S4Fld, m->S5Fld};
    for (int i = 0; i < 5; ++i)
      lines->FieldByName(QStringLiteral("MaterialS%1").arg(i + 1))->SetValue(texts[i]->Value());
    // Only PickForBom passes true, so receipt and issue lines are never asked for a MaterialPrice
    // field.
    if (withPrice_) lines->FieldByName(QStringLiteral("MaterialPrice"))->SetValue(m->PriceFld->Value());
    lines->Post();
  } catch (...) {
    // Any exception cancels the half-filled appended line, so the target does not stay in insert
    // state, and is then rethrown to the caller.
    lines->Cancel();
    throw;
  }
}

void PickForBom(TProductBomSet* bomSet, const TFocusQty& focusQty) {
  // BOM lines are the query of the product BOM set, and they take the material's price.
  showPicker(bomSet->Query(), true, focusQty);
}

void PickForReceipt(TDataSet* lines, const TFocusQty& focusQty) { showPicker(lines, false, focusQty); }

void PickForIssue(TDataSet* lines, const TFocusQty& focusQty) { showPicker(lines, false, focusQty); }
