#pragma once
// The two directions of a document kind, in memory: 1 (receipt or issue) and -1 (return).
// Every object that shows a direction has its own list (see TSignIdFld).
#include "data/workcopy/clientdataset.h"
#include "documents/billkind.h"

class TSignSet : public TQxClientDataSet {
  Q_OBJECT
public:
  TSignSet(TBillKindId kind, QObject* parent);

  TField* IdFld;
  TField* NameFld;
};

// Raw-material receipts: 1 "入库", -1 "退库".
class TMinsignSet : public TSignSet {
  Q_OBJECT
public:
  explicit TMinsignSet(QObject* parent = nullptr) : TSignSet(TBillKindId::MaterialsIn, parent) {}
};

// Material issues: 1 "领料", -1 "退料".
class TMoutsignSet : public TSignSet {
  Q_OBJECT
public:
  explicit TMoutsignSet(QObject* parent = nullptr) : TSignSet(TBillKindId::MaterialsOut, parent) {}
};

// Finished-product receipts: 1 "入库", -1 "退库".
class TPinsignSet : public TSignSet {
  Q_OBJECT
public:
  explicit TPinsignSet(QObject* parent = nullptr) : TSignSet(TBillKindId::ProductsIn, parent) {}
};
