#pragma once
// The receipt details of one order ("产品入库明细表"): every finished-product receipt or return
// line booked against it, approved or not, oldest document first.
#include "data/workcopy/clientdataset.h"

class TTouchanSet;

class TTourchanInsSet : public TQxClientDataSet {
  Q_OBJECT
public:
  explicit TTourchanInsSet(QObject* parent = nullptr);

  // Loads order `id` into Touchans and rebuilds the list (by document date, then line). A
  // receipt line fills Qtyin, a return line Qtyout. Goes to the first row.
  void LoadTouchan(int id);

  // The order shown (one row, or none).
  TTouchanSet* Touchans() const { return touchans_; }

  TField* dlIdFld;
  TField* BillCodeFld;
  TField* BizDateFld;
  TField* QtyinFld;   // "产品|入库"
  TField* QtyoutFld;  // "产品|退库"
  TField* dlNoteFld;
  TField* NotesFld;
  TField* BillmanFld;
  TField* BillTimeFld;
  TField* CheckmanFld;  // empty while the document is not approved
  TField* CheckTimeFld;

private:
  TTouchanSet* touchans_;
};
