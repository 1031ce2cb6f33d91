#pragma once
// The order picker of the material issue: a pick names the chosen order in the header
// (the order and its product columns). The header is left in edit for the document window to
// save with the rest of the issue.
//
// The header is any set with the fields TouchanId, ProductId, ProductCode, ProductName and
// ProductS1 .. ProductS5 (the header set), holding the document's one record.
#include <QPointer>

#include "production/forms/touchanspickfrm.h"

class TTouchanspick4MaterialsoutFrm : public TTouchansPickFrm {
  Q_OBJECT
public:
  TTouchanspick4MaterialsoutFrm(TQuerySet* header, TFocusAfterPick focusProductCode, QWidget* owner = nullptr);

protected:
  void PickTouchan() override;

private:
  QPointer<TQuerySet> header_;
  TFocusAfterPick focusProductCode_;
};

// Opens a new order picker for the issue header `header`; `focusProductCode` moves the input
// focus to the header's product code box. Returns the picker.
TTouchanspick4MaterialsoutFrm* ShowTouchanPickForMaterialsOut(TQuerySet* header, TFocusAfterPick focusProductCode = {});
