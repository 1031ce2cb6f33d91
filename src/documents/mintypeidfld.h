#pragma once
// The receipt type field "TypeId" with its own type list and the shown lookup "MinTypeName"
// (caption "类别").
#include "documents/lookupidfld.h"

class TMintypeIdFld : public TLookupIdFld {
  Q_OBJECT
public:
  TMintypeIdFld(TDataSet* target, QObject* owner);
};
