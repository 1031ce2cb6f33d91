/*
 * Turns a sort text into the ordered entry list and back. The text is split at commas outside
 * quotes and brackets, and each item is parsed into names plus a direction. SetSortString then
 * moves the matching entries to the top on a copy, assigning entries_ only once every item has
 * been matched. The entries keep their order as the priority, which SortString and SortLabels read
 * back, and StepDirection and MoveRow edit it in place.
 */
#include "tabular/sortchoice.h"

#include <algorithm>

#include "data/workcopy/dataset.h"
#include "data/errors.h"

namespace {

struct SortItem {
  QStringList names;
  QString direction;
};

// Splits the text at commas outside quotes and brackets.
QStringList splitItems(const QString& text) {
  QStringList items;
  QString current;
  // Holds the character that ends the current quoted or bracketed run; while it is set, commas are
  // kept as text.
  QChar close;
  for (QChar c : text) {
    if (!close.isNull()) {
      if (c == close) close = QChar();
    } else if (c == u'"') {
      close = u'"';
    } else if (c == u'[') {
      close = u']';
    } else if (c == u',') {
      items << current;
      current.clear();
      continue;
    }
    current += c;
  }
  // The last piece is always added, so "A," yields "A" and an empty item, which the caller skips
  // after trimming.
  items << current;
  return items;
}

SortItem parseItem(const QString& item) {
  SortItem parsed;
  QString names, rest;
  // A quoted name runs to the next matching closer; "[Unit Price] DESC" gives the name "Unit
  // Price" and the rest "DESC".
  if (item.startsWith(u'"') || item.startsWith(u'[')) {
    const QChar close = item[0] == u'"' ? u'"' : u']';
    const qsizetype end = item.indexOf(close, 1);
    if (end < 0) throw EError(QStringLiteral("排序条件错误: '%1' 无法识别.").arg(item));
    names = item.mid(1, end - 1);
    rest = item.mid(end + 1).trimmed();
  } else {
    // A bare name ends at the first blank, and whatever follows is the direction.
    qsizetype end = 0;
    while (end < item.size() && !item[end].isSpace()) ++end;
    names = item.left(end);
    rest = item.mid(end).trimmed();
  }
  if (rest.isEmpty() || rest.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
    parsed.direction = QStringLiteral("ASC");
  else if (rest.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
    parsed.direction = QStringLiteral("DESC");
  else
    throw EError(QStringLiteral("排序条件错误: '%1' 应为 ASC 或 DESC.").arg(rest));
  // "[A;B] DESC" or "A;B DESC" gives both A and B descending; blank pieces are dropped.
  for (const QString& name : names.split(u';')) {
    if (!name.trimmed().isEmpty()) parsed.names << name.trimmed();
  }
  return parsed;
}

// Names that the sort text cannot carry bare go in double quotes.
QString sortName(const QString& name) {
  // The quotes let parseItem read back a name holding blanks, commas or semicolons as one name.
  for (QChar c : name)
    if (c.isSpace() || c == u',' || c == u';') return u'"' + name + u'"';
  return name;
}

}  // namespace

bool TSortChoice::Eligible(const TField& field) {
  if (field.FieldKind() != TFieldKind::Data) return false;
  return field.DataType() != TFieldType::Blob && field.DataType() != TFieldType::Memo;
}

QString TSortChoice::DirectionLabel(const QString& direction) {
  if (direction == QLatin1String("ASC")) return QStringLiteral("升序");
  if (direction == QLatin1String("DESC")) return QStringLiteral("降序");
  return QString();
}

void TSortChoice::FillFields(const TDataSet& ds, bool allFields) {
  entries_.clear();
  for (int i = 0; i < ds.FieldCount(); ++i) {
    const TField* f = ds.Fields(i);
    // FieldIndex is kept so that SetSortString can put the unsorted entries back into field order.
    if (Eligible(*f) && (allFields || f->Visible())) entries_.append({f->FieldName(), f->DisplayLabel(), QString(), i});
  }
}

int TSortChoice::IndexOf(const QString& name) const {
  for (int i = 0; i < entries_.size(); ++i)
    if (entries_[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TSortChoice::SetSortString(const QString& text) {
  // Working on a copy means a throw below leaves entries_ untouched.
  QVector<Entry> entries = entries_;
  // Re-sorting by field index undoes earlier MoveRow calls, so the unsorted tail always follows
  // field order.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.FieldIndex < b.FieldIndex; });
  for (Entry& e : entries) e.Direction.clear();
  // Entries before `placed` are already matched; the search starts at placed so they are not found
  // again.
  int placed = 0;
  for (const QString& raw : splitItems(text)) {
    const QString item = raw.trimmed();
    if (item.isEmpty()) continue;
    const SortItem parsed = parseItem(item);
    for (const QString& name : parsed.names) {
      int row = -1;
      for (int i = placed; i < entries.size() && row < 0; ++i)
        if (entries[i].Name.compare(name, Qt::CaseInsensitive) == 0) row = i;
      // A field named twice keeps its first place and direction.
      if (row < 0) {
        // Example with fields A, B, C and text "B DESC,A,B ASC": B goes to 0 as DESC, A to 1 as
        // ASC, the second B is found in the placed prefix and skipped, leaving B DESC, A ASC, C.
        bool already = false;
        for (int i = 0; i < placed; ++i) already |= entries[i].Name.compare(name, Qt::CaseInsensitive) == 0;
        if (already) continue;
        throw EError(QStringLiteral("排序字段 '%1' 不在可排序的字段中.").arg(name));
      }
      // takeAt then insert keeps the relative order of the remaining entries.
      Entry e = entries.takeAt(row);
      e.Direction = parsed.direction;
      entries.insert(placed++, e);
    }
  }
  entries_ = entries;
}

QString TSortChoice::SortString() const {
  QStringList parts;
  for (const Entry& e : entries_)
    if (!e.Direction.isEmpty()) parts << sortName(e.Name) + u' ' + e.Direction;
  // Gives an empty string when no entry has a direction.
  return parts.join(u',');
}

QString TSortChoice::SortLabels() const {
  QStringList parts;
  for (const Entry& e : entries_)
    if (!e.Direction.isEmpty()) parts << e.Label + u' ' + DirectionLabel(e.Direction);
  return parts.join(u',');
}

void TSortChoice::StepDirection(int row) {
  if (row < 0 || row >= entries_.size()) return;
  QString& d = entries_[row].Direction;
  // A value other than empty or "ASC" also steps to empty.
  d = d.isEmpty() ? QStringLiteral("ASC") : d == QLatin1String("ASC") ? QStringLiteral("DESC") : QString();
}

void TSortChoice::MoveRow(int from, int to) {
  // Out-of-range rows or an equal pair leave the list unchanged.
  if (from < 0 || from >= entries_.size() || to < 0 || to >= entries_.size() || from == to) return;
  entries_.move(from, to);
}
