#pragma once
// The fields every document header and every document list has, with their captions: the
// leading ones before the direction and the trailing ones after the kind's own fields.
#include "data/sql/sqlset.h"

struct TBillLeadFields {
  TField* Id;       // "ID"
  TField* Code;     // "单号", 30
  TField* BizDate;  // "日期"
};

struct TBillTailFields {
  TField* Billman;    // "制单人", 30
  TField* BillTime;   // "制单时间"
  TField* Checkman;   // "审核人", 30
  TField* CheckTime;  // "审核时间"
  TField* Notes;      // "备注", 50
};

TBillLeadFields AddBillLeadFields(TSqlSet& set);
TBillTailFields AddBillTailFields(TSqlSet& set);
