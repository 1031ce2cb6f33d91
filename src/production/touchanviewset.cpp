/*
 * Builds the shared field layout of the order sets and the product search over loaded rows. The
 * constructor adds Id and the product columns; the subclass adds its own fields and then calls
 * finishFields. finishFields appends the hidden lookup code and RowVer and marks every field
 * read-only except those passed in. The search turns the filter's criteria into a dataset filter
 * text applied in memory. mirror and currentId give subclasses their in-memory row update and the
 * current Id.
 */
#include "production/touchanviewset.h"

#include "admin/captions.h"
#include "masterdata/productset.h"

namespace {

// Criteria in the order they are joined; ClassId alone is a prefix match.
const char* const kCriteria[] = {"ClassId", "Code", "Name", "LookId", "S1", "S2", "S3", "S4", "S5"};

QString productCaption(const char* column) { return ProductCaption(QLatin1String(column)); }

}  // namespace

QString TouchanFilterText(const TItemFilter& criteria) {
  QString text;
  for (const char* name : kCriteria) {
    const TField* criterion = criteria.Criterion(QLatin1String(name));
    const QString value = criterion ? criterion->AsString() : QString();
    if (value.isEmpty()) continue;
    // ClassId matches as a prefix, so "01" matches "0102" but not "1001". The other criteria match
    // anywhere, as "%AB%".
    const bool prefix = qstrcmp(name, "ClassId") == 0;
    const QString pattern = prefix ? value + u'%' : u'%' + value + u'%';
    // Each criterion is joined with " and ", and the value is quoted by QuoteFilterText. Code "AB"
    // alone thus ends up as ProductCode like '%AB%' once the first " and " is stripped below.
    text += QStringLiteral(" and Product%1 like %2").arg(QLatin1String(name), QuoteFilterText(pattern));
  }
  // Strips the first criterion's leading " and " (5 characters); an empty text stays empty.
  if (text.startsWith(QLatin1String(" and "))) text.remove(0, 5);
  return text;
}

TTouchanViewSet::TTouchanViewSet(QObject* parent) : TQuerySet(parent), filter_(new TProductFilter(this)) {
  IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("ID"), true);
  ProductIdFld = AddField(TFieldType::Integer, QStringLiteral("ProductId"), QString(), true);
  ProductClassIdFld = addText("ProductClassId", productCaption("ClassId"), 50);
  ProductCodeFld = addText("ProductCode", productCaption("Code"), 30);
  ProductNameFld = addText("ProductName", productCaption("Name"), 30);
  ProductS1Fld = addText("ProductS1", productCaption("S1"), 200);
  ProductS2Fld = addText("ProductS2", productCaption("S2"), 30);
  ProductS3Fld = addText("ProductS3", productCaption("S3"), 20);
  ProductS4Fld = addText("ProductS4", productCaption("S4"), 20);
  ProductS5Fld = addText("ProductS5", productCaption("S5"), 10);
}

TTouchanViewSet::~TTouchanViewSet() = default;

TField* TTouchanViewSet::addDate(const char* name, const QString& label) {
  return AddField(TFieldType::DateTime, QLatin1String(name), label, true);
}

TField* TTouchanViewSet::addFloat(const char* name, const QString& label) {
  return AddField(TFieldType::Float, QLatin1String(name), label, true);
}

TField* TTouchanViewSet::addMemo(const char* name, const QString& label) {
  return AddField(TFieldType::Memo, QLatin1String(name), label, true);
}

TField* TTouchanViewSet::addText(const char* name, const QString& label, int size) {
  return AddField(TFieldType::WideString, QLatin1String(name), label, true, size);
}

void TTouchanViewSet::finishFields(const QList<TField*>& editable) {
  ProductLookIdFld = addText("ProductLookId", productCaption("LookId"), 20);
  ProductLookIdFld->SetVisible(false);
  RowVerFld = AddField(TFieldType::Integer, QStringLiteral("RowVer"), QStringLiteral("RowVer"), false);
  // Runs after the subclass's fields and the two added just above, so it covers every field
  // present at this point.
  for (int i = 0; i < query_->FieldCount(); ++i) {
    TField* f = query_->Fields(i);
    f->SetReadOnly(!editable.contains(f));
  }
}

void TTouchanViewSet::SetFilterActive(bool active) {
  if (!active) {
    query_->SetFiltered(false);
    return;
  }
  // Pending edits of the criteria are flushed first, so the text is built from what was typed
  // last.
  filter_->FlushEdits();
  const QString text = TouchanFilterText(*filter_);
  query_->SetFilter(text);
  // An empty text turns filtering off instead of applying an empty filter.
  query_->SetFiltered(!text.isEmpty());
}

void TTouchanViewSet::mirror(TField* field, const QVariant& value) {
  // Only a browsing row is put into edit. A row already in edit or insert takes the value into
  // that pending change and is posted with it.
  if (query_->State() == TDataSetState::Browse) query_->Edit();
  field->SetValue(value);
  query_->Post();
}

int TTouchanViewSet::currentId() const {
  // A closed set or one without rows gives 0, which every caller treats as no current order.
  if (!query_->Active() || query_->IsEmpty()) return 0;
  return IdFld->AsInteger();
}
