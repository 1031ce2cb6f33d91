#pragma once
// Production progress: every order, whatever its status, with the finished quantities received
// and returned against it on all receipts (approved or not), its ordered and completed
// quantities, and how far the completed quantity has come towards the ordered one.
#include "data/workcopy/clientdataset.h"

class TTouchanProgressSet : public TQxClientDataSet {
  Q_OBJECT
public:
  explicit TTouchanProgressSet(QObject* parent = nullptr);

  // Rebuilds the list (by order Id) and goes to the first row. When a statement fails (its
  // message shown) the list keeps what it held and the abort goes on to the caller.
  void Recompute();

  TField* TouchanIdFld;
  TField* ProductIdFld;
  TField* ProductCodeFld;
  TField* ProductNameFld;
  TField* ProductS1Fld;
  TField* ProductS2Fld;
  TField* ProductS3Fld;
  TField* ProductS4Fld;
  TField* ProductS5Fld;
  TField* QtyInFld;   // "成品|入库": receipt lines of every receipt; empty when none
  TField* QtyOutFld;  // "成品|退库": return lines (entered positive) of every return; empty when none
  TField* QtyFld;     // "投产数量"
  TField* ComQtyFld;  // "完成数量": approved receipts less approved returns, as stored
  TField* ProgressFld;  // "进度": ComQty / Qty as a fraction (1 = done); empty when Qty is 0 or empty
};
