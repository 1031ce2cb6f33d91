#pragma once
// The direction field "SignId" of a document, criteria record or list, with its own list of the
// kind's two directions and the shown lookup text ("MinSignName", "MoutSignName" or
// "PinSignName", caption "方向").
#include "documents/lookupidfld.h"
#include "documents/signset.h"

class TSignIdFld : public TLookupIdFld {
  Q_OBJECT
public:
  TSignIdFld(TDataSet* target, TBillKindId kind, QObject* owner);
};

class TMinsignIdFld : public TSignIdFld {
  Q_OBJECT
public:
  TMinsignIdFld(TDataSet* target, QObject* owner) : TSignIdFld(target, TBillKindId::MaterialsIn, owner) {}
};

class TMoutsignIdFld : public TSignIdFld {
  Q_OBJECT
public:
  TMoutsignIdFld(TDataSet* target, QObject* owner) : TSignIdFld(target, TBillKindId::MaterialsOut, owner) {}
};

class TPinsignIdFld : public TSignIdFld {
  Q_OBJECT
public:
  TPinsignIdFld(TDataSet* target, QObject* owner) : TSignIdFld(target, TBillKindId::ProductsIn, owner) {}
};
