// The visible order of a TDataSet: filter, sort text and the comparison of rows.
#include <algorithm>
#include <cmath>

#include "data/workcopy/dataset_p.h"
#include "data/errors.h"

namespace {

template <class T>
int sign3(T a, T b) {
  return (a > b) - (a < b);
}

// NaN (a database may hold one) sorts before every number, so that the order stays total:
// std::sort needs that to stay inside the range.
int floatOrder(double a, double b) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  return sign3(a, b);
}

int variantOrder(const QVariant& a, const QVariant& b) {
  const bool na = a.isNull(), nb = b.isNull();
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
    const int k = a.toString().compare(b.toString(), Qt::CaseInsensitive);
    return (k > 0) - (k < 0);
  }
  if (a.typeId() == QMetaType::QDateTime)
    return sign3(dsdetail::dateTimeToMsecs(a.toDateTime()), dsdetail::dateTimeToMsecs(b.toDateTime()));
  if (a.typeId() == QMetaType::QByteArray) {
    const int k = a.toByteArray().compare(b.toByteArray());
    return (k > 0) - (k < 0);
  }
  return floatOrder(a.toDouble(), b.toDouble());
}

// Splits one item of a sort text into its field name and the rest; names may be written in
// [brackets] or "double quotes" when they contain blanks.
bool splitSortItem(const QString& item, QString* name, QString* rest) {
  if (item.startsWith(u'[') || item.startsWith(u'"')) {
    const QChar close = item[0] == u'[' ? u']' : u'"';
    const qsizetype end = item.indexOf(close, 1);
    if (end < 0) return false;
    *name = item.mid(1, end - 1).trimmed();
    *rest = item.mid(end + 1).trimmed();
    return true;
  }
  qsizetype end = 0;
  while (end < item.size() && !item[end].isSpace()) ++end;
  *name = item.left(end);
  *rest = item.mid(end).trimmed();
  return true;
}

}  // namespace

void TDataSet::Impl::ensureCompiled() {
  // Fields were defined anew since the texts were set: compile them again; a text that no
  // longer fits the fields is dropped rather than blocking the set from opening.
  if (filterStale) {
    filterStale = false;
    try {
      filter = TRowFilter::Compile(filterText, *this);
    } catch (const EError&) {
      filter.reset();
      filterText.clear();
    }
  }
  if (sortStale) {
    sortStale = false;
    try {
      sortKeys = parseSort(sortText);
    } catch (const EError&) {
      sortKeys.clear();
      sortText.clear();
    }
  }
}

bool TDataSet::Impl::rowVisible(qint64 row) const { return !(filtered && filter) || filter->Matches(row); }

void TDataSet::Impl::rebuildOrder() {
  ensureCompiled();
  order.clear();
  const qint64 n = store.RowCount();
  order.reserve(size_t(n));
  const bool useFilter = filtered && filter;
  for (qint64 r = 0; r < n; ++r) {
    if (store.IsDeleted(r)) continue;
    if (useFilter && !filter->Matches(r)) continue;
    order.push_back(r);
  }
  const auto less = [this](qint64 a, qint64 b) { return compareRows(a, b) < 0; };
  if (!sortKeys.empty() || !std::is_sorted(order.begin(), order.end(), less))
    std::sort(order.begin(), order.end(), less);
  posDirty = true;
  ++version;
}

int TDataSet::Impl::compareCells(int field, qint64 a, qint64 b) const {
  const TColumn* c = store.Column(field);
  if (c->StorageKind() == TColumn::Storage::None) return variantOrder(rowValue(a, field), rowValue(b, field));
  const bool na = c->IsNull(a), nb = c->IsNull(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);  // nulls first
  switch (c->StorageKind()) {
    case TColumn::Storage::Int: return sign3(c->IntAt(a), c->IntAt(b));
    case TColumn::Storage::Float: return floatOrder(c->FloatAt(a), c->FloatAt(b));
    case TColumn::Storage::Bool: return sign3(int(c->BoolAt(a)), int(c->BoolAt(b)));
    case TColumn::Storage::Text: {
      const int k = c->TextAt(a).compare(c->TextAt(b), Qt::CaseInsensitive);
      return (k > 0) - (k < 0);
    }
    case TColumn::Storage::Bytes: {
      const int k = c->BytesAt(a).compare(c->BytesAt(b));
      return (k > 0) - (k < 0);
    }
    case TColumn::Storage::None: break;
  }
  return 0;
}

// Sort keys first, then the insertion sequence: equal keys keep their load/insert order, and
// the order is total, so a row can be placed by binary search after a Post.
int TDataSet::Impl::compareRows(qint64 a, qint64 b) const {
  for (const TSortKey& k : sortKeys) {
    const int c = compareCells(k.field, a, b);
    if (c) return k.desc ? -c : c;
  }
  return sign3(store.Seq(a), store.Seq(b));
}

int TDataSet::Impl::insertPosition(qint64 row) const {
  const auto it = std::lower_bound(order.begin(), order.end(), row,
                                   [this](qint64 a, qint64 b) { return compareRows(a, b) < 0; });
  return int(it - order.begin());
}

std::vector<TSortKey> TDataSet::Impl::parseSort(const QString& text) const {
  std::vector<TSortKey> keys;
  for (const QString& rawItem : text.split(u',')) {
    const QString item = rawItem.trimmed();
    if (item.isEmpty()) continue;
    QString names, rest;
    if (!splitSortItem(item, &names, &rest) || names.isEmpty())
      throw EError(QStringLiteral("排序条件错误: '%1' 无法识别.").arg(item));
    bool desc = false;
    if (rest.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
      desc = true;
    else if (!rest.isEmpty() && rest.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
      throw EError(QStringLiteral("排序条件错误: '%1' 应为 ASC 或 DESC.").arg(rest));
    // A lookup column sorts by its key fields, written "A;B".
    for (const QString& rawName : names.split(u';')) {
      const QString name = rawName.trimmed();
      if (name.isEmpty()) continue;
      const int f = FilterFieldIndex(name);
      if (f < 0) throw EError(QStringLiteral("排序条件错误: 找不到字段 '%1'.").arg(name));
      keys.push_back({f, desc});
    }
  }
  return keys;
}
