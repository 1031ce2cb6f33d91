/*
 * Builds an in-memory two-row list of a kind's directions, first 1 with the kind's receipt name
 * and then -1 with its return name. It leaves the cursor on the first row.
 */
#include "documents/signset.h"

TSignSet::TSignSet(TBillKindId kind, QObject* parent) : TQxClientDataSet(parent) {
  IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), true);
  NameFld = AddFieldDef(TFieldType::WideString, QStringLiteral("Name"), QStringLiteral("方向"), true, 20);
  CreateDataSet();
  const TBillKind& k = BillKind(kind);
  for (const auto& [id, name] : {std::pair{1, k.ReceiptName}, std::pair{-1, k.ReturnName}}) {
    dataSet_->Append();
    IdFld->SetAsInteger(id);
    NameFld->SetAsString(name);
    dataSet_->Post();
  }
  dataSet_->First();
}
