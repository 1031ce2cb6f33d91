/*
 * Lists the documents of one kind for the finder. The fields are added in three steps: lead
 * fields, the kind's own, then the tail. Search turns the criteria object into a where clause with
 * bound parameters; that object becomes a child of the list and is deleted with it.
 */
#include "documents/billlist.h"

#include "documents/billfields.h"

TBillList::TBillList(TBillKindId kind, TBillWhere* where, QObject* parent)
    : TQuerySet(parent), kind_(BillKind(kind)), where_(where) {
  where_->setParent(this);
  const TBillLeadFields lead = AddBillLeadFields(*this);
  IdFld = lead.Id;
  CodeFld = lead.Code;
  BizDateFld = lead.BizDate;
  SignIdFld = new TSignIdFld(query_, kind, this);
}

void TBillList::addTailFields() {
  const TBillTailFields tail = AddBillTailFields(*this);
  BillmanFld = tail.Billman;
  BillTimeFld = tail.BillTime;
  CheckmanFld = tail.Checkman;
  CheckTimeFld = tail.CheckTime;
  NotesFld = tail.Notes;
}

int TBillList::Search() {
  where_->FlushEdits();
  TDBParameters params;
  const QString condition = where_->Condition(params);
  QString sql = QStringLiteral("select * from %1").arg(kind_.HeaderTable);
  if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
  // Id orders documents of the same day, so the order is stable; Open's result is the row count
  // Search returns.
  return Open(sql + QStringLiteral(" order by BizDate, Id"), params);
}
