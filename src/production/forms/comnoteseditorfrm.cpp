/*
 * Lets the operator change the completion notes of the order that is current in a touchan history
 * set, through a modal dialog. Edit refuses an inactive or empty dataset, builds the dialog over
 * the current row and returns true only when the dialog was accepted and CloseQuery stored the
 * text. The constructor puts the order's id, product code, name and S1 into the label and the
 * stored notes into the box. CloseQuery writes the box back through SetComNotes.
 */
#include "production/forms/comnoteseditorfrm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "data/prompter.h"
#include "production/touchanhistoryset.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"

bool TComNotesEditorFrm::Edit(TTouchanHistorySet* set, QWidget* from) {
  const TDataSet* ds = set->Query();
  // Without a current row there is no order to label or write, so no dialog is shown.
  if (!ds->Active() || ds->IsEmpty()) return false;
  TComNotesEditorFrm dialog(set, OwnerWindow(from));
  // Both tests are needed: when SetComNotes returned false the dialog is still accepted, but
  // Saved() stays false.
  return RunModal(&dialog) == QDialog::Accepted && dialog.Saved();
}

TComNotesEditorFrm::TComNotesEditorFrm(TTouchanHistorySet* set, QWidget* parent)
    : TADlgFrm(parent), set_(set), lblTouchan1_(new QLabel(ContentArea())),
      memComNotes1_(new QPlainTextEdit(ContentArea())) {
  setObjectName(QStringLiteral("ComNotesEditorFrm"));
  setWindowTitle(QStringLiteral("完工备注"));
  lblTouchan1_->setObjectName(QStringLiteral("lblTouchan1"));
  // The integer id fills %1, and the three-string arg call fills %2 to %4 in one pass, so a "%" in
  // a product name is not replaced again.
  lblTouchan1_->setText(QStringLiteral("投产单 %1:  %2  %3  %4")
                            .arg(set->IdFld->AsInteger())
                            .arg(set->ProductCodeFld->AsString(), set->ProductNameFld->AsString(),
                                 set->ProductS1Fld->AsString()));
  auto* caption = new QLabel(QStringLiteral("完工备注"), ContentArea());
  caption->setObjectName(QStringLiteral("lblComNotes1"));
  caption->setBuddy(memComNotes1_);
  memComNotes1_->setObjectName(QStringLiteral("memComNotes1"));
  memComNotes1_->setPlainText(set->ComNotesFld->AsString());
  memComNotes1_->setTabChangesFocus(true);
  auto* layout = new QVBoxLayout(ContentArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblTouchan1_);
  layout->addWidget(caption);
  layout->addWidget(memComNotes1_, 1);
  resize(420, 280);
  memComNotes1_->setFocus();
}

bool TComNotesEditorFrm::CloseQuery() {
  // An error of the database goes up from here: the dialog stays open with the text typed.
  saved_ = set_->SetComNotes(memComNotes1_->toPlainText());
  // When SetComNotes returns false the operator is told, but CloseQuery still returns true, so the
  // dialog closes.
  if (!saved_) ShowInfo(QStringLiteral("该投产单已不在数据库中,完工备注没有保存."));
  return true;
}
