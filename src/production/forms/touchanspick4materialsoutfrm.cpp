/*
 * Writes the order the operator picks into the header record of a material issue. PickTouchan
 * checks that the header still exists and is open, begins an edit if the header was only browsing,
 * and copies the order through writeOrderInto before finishing the pick. The header is held by a
 * QPointer, so a header deleted while the picker is open reads as null.
 */
#include "production/forms/touchanspick4materialsoutfrm.h"

#include "data/prompter.h"
#include "data/sql/queryset.h"
#include "data/workcopy/dataset.h"

TTouchanspick4MaterialsoutFrm::TTouchanspick4MaterialsoutFrm(TQuerySet* header, TFocusAfterPick focusProductCode,
                                                             QWidget* owner)
    : TTouchansPickFrm(owner), header_(header), focusProductCode_(std::move(focusProductCode)) {
  setObjectName(QStringLiteral("Touchanspick4MaterialsoutFrm"));
}

void TTouchanspick4MaterialsoutFrm::PickTouchan() {
  TDataSet* header = header_ ? header_->Query() : nullptr;
  const bool browsing = header && header->State() == TDataSetState::Browse;
  // A browsing header that is empty has no record to write into.
  if (!header || !header->Active() || (browsing && header->IsEmpty())) {
    ShowInfo(QStringLiteral("要填写投产的领料出库单已经关闭."));
    return;
  }
  if (browsing) header->Edit();
  try {
    writeOrderInto(header);
  } catch (...) {
    // Only an edit begun here is undone: what the operator typed into the header stays.
    if (browsing) header->Cancel();
    throw;
  }
  finishPick(focusProductCode_);
}

TTouchanspick4MaterialsoutFrm* ShowTouchanPickForMaterialsOut(TQuerySet* header, TFocusAfterPick focusProductCode) {
  auto* picker = new TTouchanspick4MaterialsoutFrm(header, std::move(focusProductCode), TouchanPickOwner());
  ShowTouchanPicker(picker);
  return picker;
}
