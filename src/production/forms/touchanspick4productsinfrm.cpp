/*
 * Appends one receipt line per pick, sets DeleId to 1, copies the picked order's fields and posts
 * the line. Any failure while filling or posting cancels the appended line and rethrows, so no
 * half-filled line stays in the set. The line set is held by a QPointer and reads as null once it
 * is deleted.
 */
#include "production/forms/touchanspick4productsinfrm.h"

#include "data/prompter.h"
#include "data/sql/queryset.h"
#include "data/workcopy/dataset.h"

TTouchanspick4ProductsinFrm::TTouchanspick4ProductsinFrm(TQuerySet* lines, TFocusAfterPick focusQty, QWidget* owner)
    : TTouchansPickFrm(owner), lines_(lines), focusQty_(std::move(focusQty)) {
  setObjectName(QStringLiteral("Touchanspick4ProductsinFrm"));
}

void TTouchanspick4ProductsinFrm::PickTouchan() {
  if (!lines_ || !lines_->Query()->Active()) {
    ShowInfo(QStringLiteral("要加入投产的成品入库单已经关闭."));
    return;
  }
  TDataSet* lines = lines_->Query();
  lines->Append();
  try {
    lines->FieldByName(QStringLiteral("DeleId"))->SetAsInteger(1);
    writeOrderInto(lines);
    lines->Post();
  } catch (...) {
    lines->Cancel();
    throw;
  }
  finishPick(focusQty_);
}

TTouchanspick4ProductsinFrm* ShowTouchanPickForProductsIn(TQuerySet* lines, TFocusAfterPick focusQty) {
  auto* picker = new TTouchanspick4ProductsinFrm(lines, std::move(focusQty), TouchanPickOwner());
  ShowTouchanPicker(picker);
  return picker;
}
