/*
 * Adds an integer field and a lookup text field to the target dataset at construction. The text is
 * resolved through the list's Id and Name. SetName maps a name back to its Id, and Names reads
 * each Name in row order.
 */
#include "documents/lookupidfld.h"

TLookupIdFld::TLookupIdFld(TDataSet* target, const QString& fieldName, const QString& nameField,
                           const QString& nameCaption, TDataSet* list, QObject* owner)
    : QObject(owner), list_(list) {
  Field = target->AddField(TFieldType::Integer, fieldName, fieldName, false);
  NameFld = target->AddField(TFieldType::WideString, nameField, nameCaption, true, 10, TFieldKind::Lookup);
  // The text shows the Name of the list row whose Id equals this record's integer.
  NameFld->SetLookup(list, fieldName, QStringLiteral("Id"), QStringLiteral("Name"));
}

bool TLookupIdFld::SetName(const QString& name) {
  const QVariant id = list_->Lookup(QStringLiteral("Name"), {name}, QStringLiteral("Id"));
  // No row has that name, so the integer keeps its value.
  if (id.isNull()) return false;
  Field->SetValue(id);
  return true;
}

QStringList TLookupIdFld::Names() const {
  QStringList names;
  // The Name column's index is found once; each row's value is then read by that index.
  const int name = list_->FieldByName(QStringLiteral("Name"))->Index();
  for (int row = 0; row < list_->RecordCount(); ++row) names << list_->ValueAt(row, name).toString();
  return names;
}
