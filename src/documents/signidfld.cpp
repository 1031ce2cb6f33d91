#include "documents/signidfld.h"

namespace {

// The list is made before the fields refer to it, and lives as long as this object.
TDataSet* newSignList(TBillKindId kind, QObject* owner) { return (new TSignSet(kind, owner))->DataSet(); }

}  // namespace

TSignIdFld::TSignIdFld(TDataSet* target, TBillKindId kind, QObject* owner)
    : TLookupIdFld(target, QStringLiteral("SignId"), BillKind(kind).SignNameField, QStringLiteral("方向"),
                   newSignList(kind, owner), owner) {}
