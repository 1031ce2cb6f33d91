#pragma once
// The order picker of the finished-product receipt: each pick appends a receipt line for the
// chosen order (its product columns filled, the quantity left for the operator) to the receipt's
// lines. Picking the same order twice gives two lines.
//
// The lines are any set with the fields DeleId, TouchanId, ProductId, ProductCode, ProductName
// and ProductS1 .. ProductS5 (the receipt's line set); the line is stored when the receipt is saved.
#include <QPointer>

#include "production/forms/touchanspickfrm.h"

class TTouchanspick4ProductsinFrm : public TTouchansPickFrm {
  Q_OBJECT
public:
  TTouchanspick4ProductsinFrm(TQuerySet* lines, TFocusAfterPick focusQty, QWidget* owner = nullptr);

protected:
  void PickTouchan() override;

private:
  QPointer<TQuerySet> lines_;
  TFocusAfterPick focusQty_;
};

// Opens a new order picker for the receipt lines `lines`; `focusQty` moves the input focus to the
// new line's quantity. Returns the picker.
TTouchanspick4ProductsinFrm* ShowTouchanPickForProductsIn(TQuerySet* lines, TFocusAfterPick focusQty = {});
