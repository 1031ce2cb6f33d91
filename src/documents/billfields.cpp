/*
 * Adds the fields shared by every document header and list to a set. Each function returns
 * pointers to the fields it added, for the caller to keep. The leading fields are Id, number and
 * date; the trailing ones are maker, time, approver, approval time and notes.
 */
#include "documents/billfields.h"

TBillLeadFields AddBillLeadFields(TSqlSet& set) {
  TBillLeadFields f;
  f.Id = set.AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("ID"), true);
  // Text fields pass a length as a fifth argument; the other fields omit it.
  f.Code = set.AddField(TFieldType::WideString, QStringLiteral("Code"), QStringLiteral("单号"), true, 30);
  f.BizDate = set.AddField(TFieldType::DateTime, QStringLiteral("BizDate"), QStringLiteral("日期"), true);
  return f;
}

TBillTailFields AddBillTailFields(TSqlSet& set) {
  TBillTailFields f;
  f.Billman = set.AddField(TFieldType::WideString, QStringLiteral("Billman"), QStringLiteral("制单人"), true, 30);
  f.BillTime = set.AddField(TFieldType::DateTime, QStringLiteral("BillTime"), QStringLiteral("制单时间"), true);
  f.Checkman = set.AddField(TFieldType::WideString, QStringLiteral("Checkman"), QStringLiteral("审核人"), true, 30);
  f.CheckTime = set.AddField(TFieldType::DateTime, QStringLiteral("CheckTime"), QStringLiteral("审核时间"), true);
  f.Notes = set.AddField(TFieldType::WideString, QStringLiteral("Notes"), QStringLiteral("备注"), true, 50);
  return f;
}
