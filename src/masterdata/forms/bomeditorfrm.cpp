/*
 * Builds the bill-of-materials editor: a toolbar with add, delete and labels actions and the
 * grid's menu button, above the product's BOM grid. The same add and delete commands also sit on
 * the grid's popup menu. The form only relays commands to the grid. The lines live in the grid's
 * TProductBomSet, which CloseQuery asks to save for the product given to LoadProduct. EditBom runs
 * the form modally and reports whether it closed with OK.
 */
#include "masterdata/forms/bomeditorfrm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/errors.h"
#include "data/prompter.h"
#include "masterdata/forms/labelsettingfrm.h"
#include "masterdata/forms/productbomgrid.h"
#include "masterdata/productbomset.h"
#include "ui/base/command.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"

TBomEditorFrm::TBomEditorFrm(QWidget* parent)
    : TADlgFrm(parent), toolBar_(new QToolBar(ContentArea())), grid_(new TProductBomGrid(ContentArea())) {
  setObjectName(QStringLiteral("BomEditorFrm"));
  setWindowTitle(QStringLiteral("BOM"));
  resize(880, 460);

  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  label_ = new QLabel(QStringLiteral(" 产品 BOM 修订  "), toolBar_);
  label_->setObjectName(QStringLiteral("Label1"));
  toolBar_->addWidget(label_);
  toolBar_->addSeparator();
  actionAdd_ = addButton(QStringLiteral("添加"), &TBomEditorFrm::AddClick);
  actionDelete_ = addButton(QStringLiteral("删除"), &TBomEditorFrm::DeleteClick);
  toolBar_->addSeparator();
  actionLabels_ = addButton(QStringLiteral("标签"), &TBomEditorFrm::LabelsClick);
  toolBar_->addSeparator();
  menuButton_ = grid_->AddMenuButton(toolBar_);

  // Added at the top in reverse order: the menu then starts "添加", "-", "删除".
  grid_->PopupMenuQx()->AddMenuItem(QStringLiteral("删除"), [this] { DeleteClick(); }, true);
  grid_->PopupMenuQx()->AddMenuItem(QStringLiteral("-"), {}, true);
  grid_->PopupMenuQx()->AddMenuItem(QStringLiteral("添加"), [this] { AddClick(); }, true);

  auto* layout = new QVBoxLayout(ContentArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(toolBar_);
  layout->addWidget(grid_, 1);
}

QAction* TBomEditorFrm::addButton(const QString& caption, void (TBomEditorFrm::*handler)()) {
  QAction* action = toolBar_->addAction(caption);
  // The member-function pointer is captured by value, so one helper serves every toolbar button.
  connect(action, &QAction::triggered, this, Cmd([this, handler] { (this->*handler)(); }));
  return action;
}

void TBomEditorFrm::LoadProduct(int productId) {
  // The id is kept for CloseQuery, which saves the lines under it; it stays 0 until this is
  // called.
  productId_ = productId;
  grid_->LoadProduct(productId);
}

void TBomEditorFrm::AddClick() { grid_->AddLine(); }

void TBomEditorFrm::DeleteClick() { grid_->DeleteLine(); }

void TBomEditorFrm::LabelsClick() { EditBomCaptions(this); }

bool TBomEditorFrm::CloseQuery() {
  TProductBomSet* lines = grid_->BomSet();
  try {
    // A failed save has shown its reason; the lines stay for another try.
    return lines->SaveLines(productId_);
  } catch (const EInputError& e) {
    // Something typed does not fit: the editor stays open with every line for the correction.
    ShowInfo(e);
    return false;
  } catch (const EError& e) {
    // Other errors drop the unsaved edits, show the reason and let the editor close.
    lines->CancelEdits();
    ShowInfo(e.Message());
  } catch (const EAbort&) {
    // An abort drops the edits without a message and lets the editor close.
    lines->CancelEdits();
  }
  return true;
}

bool EditBom(int productId, QWidget* parent) {
  // Falls back to the main window when no window is active.
  if (!parent) parent = QApplication::activeWindow() ? QApplication::activeWindow() : MainWindow();
  // The editor lives on the stack and is destroyed when EditBom returns.
  TBomEditorFrm editor(parent);
  editor.LoadProduct(productId);
  return RunModal(&editor) == QDialog::Accepted;
}
