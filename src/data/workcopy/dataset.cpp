/*
 * Implements the working copy. Field definitions sit in d->fields and values in a column store
 * addressed by store row. `order` lists the visible store rows, filtered and sorted, and `cur`
 * indexes into it. Edits go into a per-field buffer with change flags, and Post writes them to the
 * store and places the row in `order`. Bulk loading runs BeginLoad, then NewLoadRow and the Load
 * calls, then EndLoad. Lookup fields read another TDataSet through a per-field cache rebuilt when
 * that set's version changes. Signals to bound views are held back while DisableControls is in
 * force and sent as one reset afterwards.
 */
#include "data/workcopy/dataset.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "data/workcopy/dataset_p.h"
#include "data/errors.h"

using namespace dsdetail;

namespace {

// Insertion sequences are spaced out so that rows inserted between two others get a number
// of their own without renumbering the set.
constexpr qint64 kSeqGap = qint64(1) << 20;

// Value() shows integers as int when they fit, like every other integer in the program.
QVariant presented(TFieldType type, const QVariant& canonical) {
  // For example, a stored 5 is returned as int 5, while a value beyond the int range stays
  // qlonglong; null passes through.
  if (type == TFieldType::Integer && !canonical.isNull()) {
    const qint64 v = canonical.toLongLong();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return int(v);
  }
  return canonical;
}

// For example, "Id; Code;;" gives Id and Code: parts are trimmed and empty ones dropped.
QStringList splitNames(const QString& names) {
  QStringList out;
  for (const QString& n : names.split(u';')) {
    const QString t = n.trimmed();
    if (!t.isEmpty()) out.append(t);
  }
  return out;
}

// Runs OnCalcFields for one row; restores the previous calculation row even when it throws.
class CalcScope {
public:
  // While calcRow is set, fieldValue reads that store row and setFieldValue writes calculated
  // fields straight into the store.
  CalcScope(qint64& slot, qint64 row) : slot_(slot), saved_(slot) { slot_ = row; }
  ~CalcScope() { slot_ = saved_; }

private:
  qint64& slot_;
  qint64 saved_;
};

}  // namespace

// ================================================================ Impl: values

int TDataSet::Impl::FilterFieldIndex(const QString& name) const {
  // The search is linear and ignores case. AddField refuses duplicate names, so the first match is
  // the only one.
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

const TColumn* TDataSet::Impl::FilterColumn(int field) const {
  // Columns with no storage give nullptr, which makes rowMatches fall back to rowValue.
  const TColumn* c = store.Column(field);
  return c->StorageKind() == TColumn::Storage::None ? nullptr : c;
}

QVariant TDataSet::Impl::rowValue(qint64 row, int field) const {
  // Rows outside the store give null. A lookup field is computed from the same row's key fields.
  if (row < 0 || row >= store.RowCount()) return {};
  const TField* f = fields[size_t(field)].get();
  if (f->IsLookup()) return lookupValue(field, [this, row](int k) { return rowValue(row, k); });
  return store.Column(field)->Value(row);
}

QVariant TDataSet::Impl::fieldValue(int field) const {
  // Values are chosen in priority order: nothing while inactive, the row under calculation, the
  // edit buffer in edit or insert state, and otherwise the current visible row.
  if (state == TDataSetState::Inactive) return {};
  if (calcRow >= 0) return rowValue(calcRow, field);
  if (state == TDataSetState::Edit || state == TDataSetState::Insert) {
    const TField* f = fields[size_t(field)].get();
    if (f->IsLookup())
      return lookupValue(field, [this](int k) {
        // A key that is itself a lookup gives null, so lookup chains are not followed.
        return fields[size_t(k)]->IsLookup() ? QVariant() : presented(fields[size_t(k)]->DataType(), buffer[size_t(k)]);
      });
    return presented(f->DataType(), buffer[size_t(field)]);
  }
  return rowValue(currentRow(), field);
}

void TDataSet::Impl::setFieldValue(int field, const QVariant& v) {
  TField* f = fields[size_t(field)].get();
  if (state == TDataSetState::Inactive)
    throw EError(QStringLiteral("数据集未打开, 不能修改字段 '%1'.").arg(f->FieldName()));
  if (f->IsLookup()) throw EError(QStringLiteral("字段 '%1' 是查找字段, 不能修改.").arg(f->FieldName()));
  // During OnCalcFields only calculated fields may be set, and they go to the row being
  // calculated, not to the buffer.
  if (calcRow >= 0) {
    if (!f->IsCalculated())
      throw EError(QStringLiteral("计算字段的计算过程中不能修改数据字段 '%1'.").arg(f->FieldName()));
    store.Column(field)->SetValue(calcRow, convertToFieldType(f->DataType(), v, f->DisplayLabel()));
    return;
  }
  if (f->IsCalculated())
    throw EError(QStringLiteral("字段 '%1' 是计算字段, 只能在计算时赋值.").arg(f->FieldName()));
  if (state != TDataSetState::Edit && state != TDataSetState::Insert)
    throw EError(QStringLiteral("数据集不在编辑状态, 不能修改字段 '%1'.").arg(f->FieldName()));
  // Converting first means a value of the wrong type raises before the buffer or the change flags
  // move.
  QVariant converted = convertToFieldType(f->DataType(), v, f->DisplayLabel());  // may raise: nothing changed
  buffer[size_t(field)] = std::move(converted);
  // postEdit writes back only fields flagged here, so untouched fields keep their stored values.
  changed[size_t(field)] = 1;
  modified = true;
  notifyField(f);
}

// Maps this field's key names and the other set's key and result names to indexes. It fails when
// the lists differ in length, are empty, name an unknown field, or name a lookup field. Setting
// version to all ones leaves the map marked as not built.
bool TDataSet::Impl::resolveLookup(int field, TLookupCache& c) const {
  const TField* f = fields[size_t(field)].get();
  TDataSet* other = f->LookupDataSet();
  const QStringList keys = splitNames(f->KeyFields());
  const QStringList lookupKeys = splitNames(f->LookupKeyFields());
  if (!other || keys.isEmpty() || keys.size() != lookupKeys.size()) return false;
  std::vector<int> mine, theirs;
  for (const QString& k : keys) {
    const int i = FilterFieldIndex(k);
    if (i < 0 || fields[size_t(i)]->IsLookup()) return false;
    mine.push_back(i);
  }
  const Impl* od = other->d.get();
  for (const QString& k : lookupKeys) {
    const int i = od->FilterFieldIndex(k);
    if (i < 0 || od->fields[size_t(i)]->IsLookup()) return false;
    theirs.push_back(i);
  }
  const int result = od->FilterFieldIndex(f->LookupResultField());
  if (result < 0 || od->fields[size_t(result)]->IsLookup()) return false;
  c.keyFields = std::move(mine);
  c.lookupKeys = std::move(theirs);
  c.result = result;
  c.resolved = true;
  c.version = ~quint64(0);
  return true;
}

QVariant TDataSet::Impl::lookupValue(int field, const std::function<QVariant(int)>& keyValue) const {
  const TField* f = fields[size_t(field)].get();
  TDataSet* other = f->LookupDataSet();
  if (!other) return {};
  // The cache grows to one entry per field on first use.
  if (lookups.size() < fields.size()) lookups.resize(fields.size());
  TLookupCache& c = lookups[size_t(field)];
  // Pointing the field at another set discards everything cached for the previous one.
  if (c.set != other) {
    c = TLookupCache();
    c.set = other;
  }
  // Field indexes of the other set are resolved again whenever its fields may have changed.
  const Impl* od = other->d.get();
  // The map is rebuilt whenever the other set's version changed (fields added, rows posted,
  // deleted or reloaded). Keys come from its visible rows only, and for duplicate keys the first
  // row in its order wins.
  if (!c.resolved || c.version != od->version) {
    if (!resolveLookup(field, c)) return {};
    c.rows.clear();
    for (qint64 row : od->order) {
      QString key;
      for (int k : c.lookupKeys) appendKeyPart(key, convertToFieldType(od->fields[size_t(k)]->DataType(), od->rowValue(row, k), QString()));
      if (!c.rows.contains(key)) c.rows.insert(key, row);
    }
    c.version = od->version;
  }
  QString key;
  for (size_t i = 0; i < c.keyFields.size(); ++i) {
    const QVariant v = keyValue(c.keyFields[i]);
    QVariant converted;
    // The key is converted to the other set's key type first. For example, text "12" matches an
    // Integer key 12, while text that is no number finds nothing instead of raising.
    try {
      converted = convertToFieldType(od->fields[size_t(c.lookupKeys[i])]->DataType(), v, QString());
    } catch (const EError&) {
      return {};  // a key that cannot be a value of the other set finds nothing
    }
    appendKeyPart(key, converted);
  }
  const auto it = c.rows.constFind(key);
  if (it == c.rows.constEnd()) return {};
  const QVariant result = od->rowValue(it.value(), c.result);
  try {
    // The result is shown in this field's type when it converts, and as it came otherwise.
    return presented(f->DataType(), convertToFieldType(f->DataType(), result, f->FieldName()));
  } catch (const EError&) {
    return result;
  }
}

// ================================================================ Impl: state helpers

void TDataSet::Impl::requireActive() const {
  // Every navigation and change call starts here, so a closed set raises instead of acting on
  // stale state.
  if (state == TDataSetState::Inactive) throw EError(QStringLiteral("数据集未打开, 不能进行此操作."));
}

bool TDataSet::Impl::hasCalcFields() const {
  for (const auto& f : fields)
    if (f->IsCalculated()) return true;
  return false;
}

void TDataSet::Impl::computeCalc(qint64 row) {
  // Calculated fields are cleared first, so the handler starts from null on every row and a value
  // it skips does not linger from an earlier run.
  if (!q->OnCalcFields || !hasCalcFields()) return;
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i]->IsCalculated()) store.Column(int(i))->SetNull(row);
  CalcScope scope(calcRow, row);
  q->OnCalcFields(*q);
}

void TDataSet::Impl::discardEdit() {
  buffer.clear();
  changed.clear();
  modified = false;
  editRow = -1;
  insertBefore = -1;
}

// posOf is rebuilt lazily after any change to `order`. For example, order [4, 1, 7] gives posOf[4]
// = 0, posOf[1] = 1, posOf[7] = 2, and -1 for other rows, including deleted and filtered-out ones.
int TDataSet::Impl::visibleIndexOf(qint64 row) const {
  if (posDirty) {
    posOf.assign(size_t(store.RowCount()), -1);
    for (size_t i = 0; i < order.size(); ++i) posOf[size_t(order[i])] = qint32(i);
    posDirty = false;
  }
  if (row < 0 || size_t(row) >= posOf.size()) return -1;
  return posOf[size_t(row)];
}

void TDataSet::Impl::moveTo(int index, bool atBof, bool atEof) {
  // CurrentChanged is sent only when the store row under the cursor changes, not when the index
  // alone moves.
  const qint64 before = currentRow();
  cur = index;
  bof = atBof;
  eof = atEof;
  if (currentRow() != before) notifyCurrent();
}

void TDataSet::Impl::activate(TDataSetState before) {
  // Applies the current filter and sort, then puts the cursor on the first visible row, or on none
  // when empty.
  rebuildOrder();
  cur = order.empty() ? -1 : 0;
  bof = true;
  eof = order.empty();
  if (before != state) notifyState();
  notifyReset();
  notifyCurrent();
}

qint64 TDataSet::Impl::seqForInsert() {
  // Appends simply take the next multiple of kSeqGap. When inserting before row B with neighbour
  // A, seqs 1048576 and 2097152 give 1572864, halfway. Before the first row the result is B's seq
  // minus kSeqGap. When two seqs are adjacent, the set is renumbered and the search tried once
  // more.
  if (insertBefore < 0 || !store.IsLive(insertBefore)) return lastSeq += kSeqGap;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const qint64 next = store.Seq(insertBefore);
    qint64 prev = std::numeric_limits<qint64>::min();
    // Every live row is scanned, filtered or not, because the seq order spans the whole store.
    for (qint64 r = 0; r < store.RowCount(); ++r)
      if (!store.IsDeleted(r) && store.Seq(r) < next) prev = std::max(prev, store.Seq(r));
    if (prev == std::numeric_limits<qint64>::min()) return next - kSeqGap;
    if (next - prev >= 2) return prev + (next - prev) / 2;
    renumberSeqs();
  }
  return lastSeq += kSeqGap;  // not reached: renumbering leaves gaps everywhere
}

// Live rows keep their relative order and get seqs kSeqGap, 2·kSeqGap and so on, so every gap is
// wide again. lastSeq becomes the highest seq.
void TDataSet::Impl::renumberSeqs() {
  std::vector<qint64> rows;
  for (qint64 r = 0; r < store.RowCount(); ++r)
    if (!store.IsDeleted(r)) rows.push_back(r);
  std::sort(rows.begin(), rows.end(), [this](qint64 a, qint64 b) { return store.Seq(a) < store.Seq(b); });
  qint64 s = 0;
  for (qint64 r : rows) store.SetSeq(r, s += kSeqGap);
  lastSeq = s;
}

void TDataSet::Impl::postPending() {
  if (state == TDataSetState::Edit)
    postEdit();
  else if (state == TDataSetState::Insert)
    postInsert();
}

// The stored row's calculated fields, then back to browsing. A failing calculation must not
// leave the set in edit state: its error is handed back for the caller to raise at the end.
std::exception_ptr TDataSet::Impl::finishPost(qint64 row) {
  // Captures the calculation error rather than throwing at once, so the buffer is discarded and
  // the state is Browse before the caller rethrows.
  std::exception_ptr calcError;
  try {
    computeCalc(row);
  } catch (...) {
    calcError = std::current_exception();
  }
  discardEdit();
  state = TDataSetState::Browse;
  // Bumping the version makes lookup caches in other sets that read this one rebuild.
  ++version;
  return calcError;
}

void TDataSet::Impl::postEdit() {
  const qint64 row = editRow;
  // The position is taken before the store changes, while the row's place in `order` is still the
  // old one.
  const int p = currentRow() == row ? cur : visibleIndexOf(row);
  for (size_t i = 0; i < fields.size(); ++i)
    if (changed[i] && !fields[i]->IsLookup()) store.Column(int(i))->SetValue(row, buffer[i]);
  const std::exception_ptr calcError = finishPost(row);

  // Most posts leave the row where it was: then the order needs no rework.
  const bool visible = rowVisible(row);
  // The fast path applies when the row still passes the filter and still sorts between its
  // neighbours. For example, with p = 2, the row stays when order[1] sorts before it and it sorts
  // before order[3]; only RowChanged(2) is sent then.
  if (visible && p >= 0 && (p == 0 || compareRows(order[size_t(p) - 1], row) < 0) &&
      (size_t(p) + 1 == order.size() || compareRows(row, order[size_t(p) + 1]) < 0)) {
    notifyState();
    notifyRowChanged(p);
    if (calcError) std::rethrow_exception(calcError);
    return;
  }
  if (p >= 0) order.erase(order.begin() + p);
  posDirty = true;
  notifyState();
  if (!visible) {
    // The row no longer passes the filter: it leaves the view and the next row (or the
    // previous one, when it was the last) becomes current.
    const int n = int(order.size());
    // For example, removing position 4 of 5 rows leaves 4, so the cursor goes to 3; removing
    // position 1 keeps the cursor at 1, the next row.
    cur = n == 0 ? -1 : std::min(std::max(p, 0), n - 1);
    bof = eof = n == 0;
    if (p >= 0) notifyRowsRemoved(p);
    notifyCurrent();
  } else {
    const int at = insertPosition(row);
    order.insert(order.begin() + at, row);
    cur = at;
    bof = eof = false;
    // Reinsertion at the same index means only the row's content changed, so one row is redrawn
    // instead of a reset.
    if (at == p) {
      notifyRowChanged(at);
    } else {
      notifyReset();
      notifyCurrent();
    }
  }
  if (calcError) std::rethrow_exception(calcError);
}

void TDataSet::Impl::postInsert() {
  // Only non-null buffer entries are written to the new store row.
  const qint64 row = store.NewRow(seqForInsert());
  for (size_t i = 0; i < fields.size(); ++i)
    if (!fields[i]->IsLookup() && !buffer[i].isNull()) store.Column(int(i))->SetValue(row, buffer[i]);
  const std::exception_ptr calcError = finishPost(row);
  posDirty = true;
  notifyState();
  // A new row that fails the filter is stored but stays out of `order`. The cursor then keeps the
  // row it had before Insert or Append.
  if (rowVisible(row)) {
    const int at = insertPosition(row);
    order.insert(order.begin() + at, row);
    cur = at;
    bof = eof = false;
    notifyRowsInserted(at);
  }
  notifyCurrent();
  if (calcError) std::rethrow_exception(calcError);
}

// ================================================================ Impl: signals

void TDataSet::Impl::notifyReset() {
  // While controls are disabled, any row-level change collapses into one pending reset.
  if (disableCount) pendingReset = true;
  else emit q->DataReset();
}

void TDataSet::Impl::notifyCurrent() {
  // State and cursor changes set no flag: EnableControls compares against the snapshot taken by
  // DisableControls.
  if (!disableCount) emit q->CurrentChanged();  // EnableControls compares the row itself
}

void TDataSet::Impl::notifyState() {
  if (!disableCount) emit q->StateChanged();  // EnableControls compares the state itself
}

void TDataSet::Impl::notifyRowChanged(int row) {
  if (disableCount) pendingReset = true;
  else emit q->RowChanged(row);
}

void TDataSet::Impl::notifyRowsInserted(int row) {
  if (disableCount) pendingReset = true;
  else emit q->RowsInserted(row, row);
}

void TDataSet::Impl::notifyRowsRemoved(int row) {
  if (disableCount) pendingReset = true;
  else emit q->RowsRemoved(row, row);
}

void TDataSet::Impl::notifyField(TField* field) {
  if (disableCount) pendingReset = true;
  else emit q->FieldChanged(field);
}

// ================================================================ TDataSet: fields

TDataSet::TDataSet(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this)) {}

TDataSet::~TDataSet() = default;

TField* TDataSet::AddField(TFieldType type, const QString& name, const QString& label, bool visible, int size,
                           TFieldKind kind) {
  // Fields can be added only while closed. Names are trimmed and must be unique, ignoring case,
  // and string fields without a size get 20.
  const QString trimmed = name.trimmed();
  if (Active()) throw EError(QStringLiteral("数据集已打开, 不能添加字段 '%1'.").arg(trimmed));
  if (trimmed.isEmpty()) throw EError(QStringLiteral("字段名不能为空."));
  if (FindField(trimmed)) throw EError(QStringLiteral("字段 '%1' 已经存在.").arg(trimmed));
  auto field = std::make_unique<TField>(this, type, trimmed, kind);
  field->index_ = int(d->fields.size());
  field->SetDisplayLabel(label);
  field->SetVisible(visible);
  if (size >= 0)
    field->SetSize(size);
  else if (type == TFieldType::String || type == TFieldType::WideString)
    field->SetSize(20);
  // Field index, store column and lookup-cache entry all share one position, which is why index_
  // is the count before the push.
  d->store.AddColumn(type, kind == TFieldKind::Lookup);
  d->fields.push_back(std::move(field));
  d->lookups.resize(d->fields.size());
  // Lets lookup caches in other sets that point here rebuild.
  ++d->version;
  return d->fields.back().get();
}

int TDataSet::FieldCount() const { return int(d->fields.size()); }

TField* TDataSet::Fields(int index) const {
  if (index < 0 || size_t(index) >= d->fields.size())
    throw EError(QStringLiteral("字段序号 %1 超出范围.").arg(index));
  return d->fields[size_t(index)].get();
}

TField* TDataSet::FindField(const QString& name) const {
  const int i = d->FilterFieldIndex(name.trimmed());
  return i < 0 ? nullptr : d->fields[size_t(i)].get();
}

TField* TDataSet::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f) throw EError(QStringLiteral("找不到字段 '%1'.").arg(name));
  return f;
}

void TDataSet::ClearFields() {
  if (Active()) throw EError(QStringLiteral("数据集已打开, 不能清除字段."));
  d->store.ClearColumns();
  d->fields.clear();
  d->lookups.clear();
  d->order.clear();
  d->posDirty = true;
  d->filter.reset();
  // The filter and sort keep their text but lose their compiled forms, which were built against
  // the removed fields; stale is set only when there is text to rebuild.
  d->filterStale = !d->filterText.isEmpty();
  d->sortKeys.clear();
  d->sortStale = !d->sortText.isEmpty();
  ++d->version;
}

// ================================================================ TDataSet: open and close

void TDataSet::CreateDataSet() {
  // Keeps the fields, empties the rows and opens browsing with sequence numbering restarted.
  const TDataSetState before = d->state;
  d->discardEdit();
  d->loading = false;
  d->store.ClearRows();
  d->lastSeq = 0;
  d->state = TDataSetState::Browse;
  d->activate(before);
}

void TDataSet::Close() {
  // A Close during loading also ends the load, even though the set is inactive then.
  if (d->state == TDataSetState::Inactive && !d->loading) return;
  d->discardEdit();
  d->loading = false;
  d->store.ClearRows();
  d->order.clear();
  d->posDirty = true;
  d->cur = -1;
  d->bof = d->eof = true;
  d->state = TDataSetState::Inactive;
  ++d->version;
  d->notifyState();
  d->notifyReset();
  d->notifyCurrent();
}

bool TDataSet::Active() const { return d->state != TDataSetState::Inactive; }

TDataSetState TDataSet::State() const { return d->state; }

// ================================================================ TDataSet: bulk loading

void TDataSet::BeginLoad() {
  // The set turns inactive with the loading flag on, so navigation and editing raise until
  // EndLoad.
  const bool wasActive = Active();
  d->discardEdit();
  d->store.ClearRows();
  d->order.clear();
  d->posDirty = true;
  d->cur = -1;
  d->bof = d->eof = true;
  d->lastSeq = 0;
  d->state = TDataSetState::Inactive;
  d->loading = true;
  ++d->version;
  if (wasActive) {
    // Views must not go on showing rows that are gone, even if the load fails half-way.
    d->notifyState();
    d->notifyReset();
  }
}

qint64 TDataSet::NewLoadRow() {
  if (!d->loading) throw EError(QStringLiteral("数据集不在装载状态."));
  // Load rows get seqs in load order, kSeqGap apart: 1048576 for the first, 2097152 for the
  // second, and so on.
  return d->store.NewRow(d->lastSeq += kSeqGap);
}

void TDataSet::Impl::checkLoadCell(qint64 row, int field) const {
  // Each Load call checks its cell here, so a row or field index out of range raises instead of
  // writing past a column.
  if (!loading || row < 0 || row >= store.RowCount() || field < 0 || size_t(field) >= fields.size())
    throw EError(QStringLiteral("装载数据时行号或字段序号无效."));
}

void TDataSet::LoadValue(qint64 row, int field, const QVariant& v) {
  d->checkLoadCell(row, field);
  const TField* f = d->fields[size_t(field)].get();
  d->store.Column(field)->SetValue(row, convertToFieldType(f->DataType(), v, f->DisplayLabel(), true));
}

void TDataSet::LoadInt(qint64 row, int field, qint64 v) {
  d->checkLoadCell(row, field);
  TColumn* c = d->store.Column(field);
  switch (c->StorageKind()) {
    case TColumn::Storage::Int:
      // DateTime values are kept as integers, but a plain number is not accepted as a date. The
      // general conversion is called only so that it raises its error.
      if (c->Type() == TFieldType::DateTime) {
        LoadValue(row, field, qlonglong(v));  // raises: a number is not a date
        return;
      }
      c->SetInt(row, v);
      return;
    case TColumn::Storage::Float: c->SetFloat(row, double(v)); return;
    // Any nonzero value is true.
    case TColumn::Storage::Bool: c->SetBool(row, v != 0); return;
    case TColumn::Storage::Text: c->SetText(row, QString::number(v)); return;
    case TColumn::Storage::Bytes: c->SetBytes(row, QByteArray::number(v)); return;
    case TColumn::Storage::None: return;
  }
}

void TDataSet::LoadFloat(qint64 row, int field, double v) {
  d->checkLoadCell(row, field);
  TColumn* c = d->store.Column(field);
  switch (c->StorageKind()) {
    case TColumn::Storage::Float: c->SetFloat(row, v); return;
    case TColumn::Storage::Text: c->SetText(row, formatFloat(v)); return;
    case TColumn::Storage::None: return;
    // Int, Bool and Bytes columns take doubles through the general conversion.
    default: LoadValue(row, field, v); return;
  }
}

void TDataSet::LoadText(qint64 row, int field, QStringView v) {
  d->checkLoadCell(row, field);
  TColumn* c = d->store.Column(field);
  switch (c->StorageKind()) {
    // Text that parses is stored directly. Anything else, such as empty text or text that does not
    // parse, falls to the general conversion below for the same result or error as LoadValue.
    case TColumn::Storage::Text: c->SetText(row, v); return;
    case TColumn::Storage::Int:
      if (c->Type() == TFieldType::DateTime) {
        qint64 ms;
        if (parseDateTimeText(v, &ms)) {
          c->SetInt(row, ms);
          return;
        }
      } else {
        qint64 i;
        if (parseIntText(v, &i)) {
          c->SetInt(row, i);
          return;
        }
      }
      break;
    case TColumn::Storage::Float: {
      double x;
      if (parseFloatText(v, &x)) {
        c->SetFloat(row, x);
        return;
      }
      break;
    }
    case TColumn::Storage::None: return;
    default: break;
  }
  LoadValue(row, field, v.toString());  // the general conversion: empty text, errors
}

void TDataSet::LoadBytes(qint64 row, int field, const QByteArray& v) {
  d->checkLoadCell(row, field);
  TColumn* c = d->store.Column(field);
  if (c->StorageKind() == TColumn::Storage::Bytes)
    c->SetBytes(row, v);
  else
    LoadText(row, field, QString::fromUtf8(v));
}

void TDataSet::EndLoad() {
  if (!d->loading) throw EError(QStringLiteral("数据集不在装载状态."));
  d->loading = false;
  // Shrinks the store's arrays to their size once loading ends.
  d->store.Shrink();
  d->state = TDataSetState::Browse;
  if (OnCalcFields && d->hasCalcFields()) {
    try {
      for (qint64 r = 0; r < d->store.RowCount(); ++r) d->computeCalc(r);
    } catch (...) {
      // A failed calculation still leaves the loaded rows open and browsable before the error is
      // passed on.
      d->activate(TDataSetState::Inactive);
      throw;
    }
  }
  // Passing Inactive as the previous state makes activate send StateChanged, since the state is
  // now Browse.
  d->activate(TDataSetState::Inactive);
}

// ================================================================ TDataSet: navigation

void TDataSet::First() {
  d->requireActive();
  // Posts a modified pending edit or insert, or drops an untouched one, before the cursor moves.
  CheckBrowseMode();
  const bool empty = d->order.empty();
  d->moveTo(empty ? -1 : 0, true, empty);
}

void TDataSet::Last() {
  d->requireActive();
  CheckBrowseMode();
  const int n = int(d->order.size());
  // On an empty set the cursor goes to -1 with both Bof and Eof set.
  d->moveTo(n - 1, n == 0, true);
}

void TDataSet::Next() {
  d->requireActive();
  CheckBrowseMode();
  const int n = int(d->order.size());
  if (n == 0) {
    d->bof = d->eof = true;
  } else if (d->cur < n - 1) {
    d->moveTo(d->cur + 1, false, false);
  } else {
    // At the last row Next only sets Eof; the cursor stays and no signal is sent.
    d->bof = false;
    d->eof = true;
  }
}

void TDataSet::Prior() {
  d->requireActive();
  CheckBrowseMode();
  const int n = int(d->order.size());
  if (n == 0) {
    d->bof = d->eof = true;
  } else if (d->cur > 0) {
    d->moveTo(d->cur - 1, false, false);
  } else {
    d->bof = true;
    d->eof = false;
  }
}

int TDataSet::MoveBy(int distance) {
  d->requireActive();
  CheckBrowseMode();
  const int n = int(d->order.size());
  if (n == 0) {
    d->bof = d->eof = true;
    return 0;
  }
  if (distance == 0) return 0;
  // The sum is taken in 64 bits so an extreme distance cannot overflow. For example, cur 2 of 5
  // rows with distance 10 wants 12, lands on 4, returns 2 and sets Eof; distance -5 lands on 0 and
  // sets Bof.
  const qint64 wanted = qint64(d->cur) + distance;
  const int target = int(std::clamp<qint64>(wanted, 0, n - 1));
  const int moved = target - d->cur;
  d->moveTo(target, wanted < 0, wanted > n - 1);
  return moved;
}

bool TDataSet::Bof() const { return !Active() || d->bof; }

bool TDataSet::Eof() const { return !Active() || d->eof; }

int TDataSet::RecNo() const {
  if (!Active()) return 0;
  // A pending insert reports the 1-based position it is shown at.
  if (d->state == TDataSetState::Insert) return d->insertPos + 1;
  return d->cur + 1;
}

void TDataSet::SetRecNo(int recNo) {
  d->requireActive();
  CheckBrowseMode();
  const int n = int(d->order.size());
  if (n == 0) return;
  // Out-of-range numbers are clamped: 0 or less goes to the first row, more than the count to the
  // last.
  d->moveTo(std::clamp(recNo, 1, n) - 1, false, false);
}

int TDataSet::RecordCount() const { return Active() ? int(d->order.size()) : 0; }

bool TDataSet::IsEmpty() const { return RecordCount() == 0; }

TBookmark TDataSet::GetBookmark() const {
  // A bookmark is the store row index, which sorting and filtering do not change. A pending insert
  // has no store row yet.
  if (!Active() || d->state == TDataSetState::Insert) return -1;
  return d->currentRow();
}

bool TDataSet::BookmarkValid(TBookmark b) const {
  // Deleted rows stay in the store marked deleted, so their bookmarks go invalid instead of
  // pointing at other rows.
  return Active() && d->store.IsLive(b) && d->visibleIndexOf(b) >= 0;
}

void TDataSet::GotoBookmark(TBookmark b) {
  d->requireActive();
  CheckBrowseMode();
  if (!BookmarkValid(b)) throw EError(QStringLiteral("找不到记录."));
  d->moveTo(d->visibleIndexOf(b), false, false);
}

// ================================================================ TDataSet: Locate and Lookup

bool TDataSet::Impl::buildMatchers(const QString& keyFields, const QVariantList& values, TLocateOptions options,
                                   std::vector<TKeyMatcher>* out) const {
  const QStringList names = splitNames(keyFields);
  if (names.isEmpty()) throw EError(QStringLiteral("定位时没有给出字段."));
  if (names.size() != values.size())
    throw EError(QStringLiteral("定位的字段数 (%1) 与值的个数 (%2) 不一致.").arg(names.size()).arg(values.size()));
  // A false result means no row can match, such as 2.5 for an Integer field or text that does not
  // convert. A wrong field list raises instead.
  bool possible = true;
  for (qsizetype k = 0; k < names.size(); ++k) {
    const int field = FilterFieldIndex(names[k]);
    if (field < 0) throw EError(QStringLiteral("找不到字段 '%1'.").arg(names[k]));
    TKeyMatcher m;
    m.field = field;
    m.column = FilterColumn(field);
    m.type = fields[size_t(field)]->DataType();
    m.cs = options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    m.partial = options.PartialKey && isTextType(m.type);
    const QVariant& v = values[k];
    if (m.type == TFieldType::Integer && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)) {
      const double x = v.toDouble();
      if (!std::isfinite(x) || std::trunc(x) != x) possible = false;  // 2.5 is no integer's value
    }
    try {
      m.value = convertToFieldType(m.type, v, names[k]);
    } catch (const EError&) {
      possible = false;
    }
    // The matcher's value is stored in each form the column may hold: milliseconds for DateTime,
    // an integer for Integer and Boolean, always a double, and text for text types.
    if (!m.value.isNull()) {
      if (m.type == TFieldType::DateTime)
        m.i = dateTimeToMsecs(m.value.toDateTime());
      else if (m.type == TFieldType::Integer || m.type == TFieldType::Boolean)
        m.i = m.value.toLongLong();
      m.f = m.value.toDouble();
      if (isTextType(m.type)) m.s = m.value.toString();
    }
    out->push_back(std::move(m));
  }
  return possible;
}

bool TDataSet::Impl::rowMatches(const std::vector<TKeyMatcher>& keys, qint64 row) const {
  for (const TKeyMatcher& m : keys) {
    if (!m.column) {
      const QVariant v = rowValue(row, m.field);
      // Null matches only null.
      if (v.isNull() || m.value.isNull()) {
        if (v.isNull() != m.value.isNull()) return false;
        continue;
      }
      if (isTextType(m.type)) {
        if (!m.textMatches(v.toString())) return false;
      } else if (TField::FormatValue(m.type, v) != TField::FormatValue(m.type, m.value)) {
        return false;
      }
      continue;
    }
    const TColumn* c = m.column;
    if (c->IsNull(row) || m.value.isNull()) {
      if (c->IsNull(row) != m.value.isNull()) return false;
      continue;
    }
    switch (c->StorageKind()) {
      case TColumn::Storage::Int:
        if (c->IntAt(row) != m.i) return false;
        break;
      case TColumn::Storage::Float:
        // Floats must be exactly equal.
        if (c->FloatAt(row) != m.f) return false;
        break;
      case TColumn::Storage::Bool:
        if (int(c->BoolAt(row)) != int(m.i)) return false;
        break;
      case TColumn::Storage::Text:
        if (!m.textMatches(c->TextAt(row))) return false;
        break;
      case TColumn::Storage::Bytes:
        if (c->BytesAt(row) != m.value.toByteArray()) return false;
        break;
      case TColumn::Storage::None: return false;
    }
  }
  return true;
}

bool TDataSet::Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options) {
  d->requireActive();
  CheckBrowseMode();
  std::vector<TKeyMatcher> keys;
  if (!d->buildMatchers(keyFields, values, options, &keys)) return false;
  // Matches are searched in visible order, and the first match becomes current.
  for (size_t i = 0; i < d->order.size(); ++i) {
    if (d->rowMatches(keys, d->order[i])) {
      d->moveTo(int(i), false, false);
      return true;
    }
  }
  return false;
}

bool TDataSet::Locate(const QString& keyField, const QVariant& value, TLocateOptions options) {
  // A list passed as the single value is treated as one value per key field.
  if (value.typeId() == QMetaType::QVariantList) return Locate(keyField, value.toList(), options);
  return Locate(keyField, QVariantList{value}, options);
}

QVariant TDataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField) const {
  // The result field is resolved first, so an unknown name raises even on a closed set. The cursor
  // is not moved.
  const TField* result = FieldByName(resultField);
  if (!Active()) return {};
  std::vector<TKeyMatcher> keys;
  if (!d->buildMatchers(keyFields, values, TLocateOptions(), &keys)) return {};
  for (qint64 row : d->order)
    if (d->rowMatches(keys, row)) return d->rowValue(row, result->Index());
  return {};
}

// ================================================================ TDataSet: changes

// A new empty record in the edit buffer, to be placed before `before` (-1: at the end) and shown
// at position `pos` of the visible rows until it is posted. The dataset is open and browsing.
void TDataSet::beginInsert(qint64 before, int pos) {
  // The new record has all fields null and no store row until posted. The cursor is left on the
  // row it was on.
  d->buffer.assign(d->fields.size(), QVariant());
  d->changed.assign(d->fields.size(), 0);
  d->modified = false;
  d->insertBefore = before;
  d->insertPos = pos;
  d->bof = d->eof = false;
  d->state = TDataSetState::Insert;
  d->notifyState();
  d->notifyCurrent();
}

void TDataSet::Append() {
  d->requireActive();
  CheckBrowseMode();  // a pending insert posted first changes the row count
  beginInsert(-1, int(d->order.size()));
}

void TDataSet::Insert() {
  d->requireActive();
  CheckBrowseMode();
  // The new record goes before the current row, at its position. On an empty set that is the end,
  // at position 0.
  beginInsert(d->currentRow(), d->cur < 0 ? 0 : d->cur);
}

void TDataSet::Edit() {
  d->requireActive();
  // Calling Edit again while already editing keeps the pending changes.
  if (d->state == TDataSetState::Edit || d->state == TDataSetState::Insert) return;
  const qint64 row = d->currentRow();
  if (row < 0) throw EError(QStringLiteral("数据集为空, 不能编辑."));
  d->buffer.assign(d->fields.size(), QVariant());
  d->changed.assign(d->fields.size(), 0);
  for (size_t i = 0; i < d->fields.size(); ++i)
    if (!d->fields[i]->IsLookup())
      d->buffer[i] = convertToFieldType(d->fields[i]->DataType(), d->store.Column(int(i))->Value(row), QString());
  d->modified = false;
  d->editRow = row;
  d->state = TDataSetState::Edit;
  d->notifyState();
}

void TDataSet::Post() {
  d->requireActive();
  if (d->state != TDataSetState::Edit && d->state != TDataSetState::Insert) return;
  UpdateRecord();  // bound controls write what is still being typed
  // If OnBeforePost throws, the edit stays pending.
  if (OnBeforePost) OnBeforePost(*this);
  d->postPending();
}

void TDataSet::Cancel() {
  if (d->state == TDataSetState::Edit) {
    d->discardEdit();
    d->state = TDataSetState::Browse;
    d->notifyState();
    // Views redraw the row with its stored values again.
    if (d->cur >= 0) d->notifyRowChanged(d->cur);
    d->notifyCurrent();
  } else if (d->state == TDataSetState::Insert) {
    d->discardEdit();
    d->state = TDataSetState::Browse;
    // No row was added, so Bof and Eof reflect only whether the set is empty.
    d->bof = d->eof = d->order.empty();
    d->notifyState();
    d->notifyCurrent();
  }
}

void TDataSet::Delete() {
  d->requireActive();
  if (d->state == TDataSetState::Insert) {
    Cancel();
    return;
  }
  if (d->order.empty()) throw EError(QStringLiteral("数据集为空, 不能删除记录."));
  if (d->state == TDataSetState::Edit) {
    d->discardEdit();
    d->state = TDataSetState::Browse;
    d->notifyState();
  }
  const int p = d->cur;
  // The row is only marked deleted in the store; store indexes and bookmarks of the other rows
  // stay valid.
  d->store.MarkDeleted(d->order[size_t(p)]);
  d->order.erase(d->order.begin() + p);
  d->posDirty = true;
  ++d->version;
  const int n = int(d->order.size());
  // The cursor goes to the row that followed, or to the last row when the deleted row was the
  // last.
  d->cur = n == 0 ? -1 : std::min(p, n - 1);
  d->bof = d->eof = n == 0;
  d->notifyRowsRemoved(p);
  d->notifyCurrent();
}

void TDataSet::CheckBrowseMode() {
  if (d->state != TDataSetState::Edit && d->state != TDataSetState::Insert) return;
  UpdateRecord();
  // An untouched new row is dropped rather than stored empty.
  if (d->modified) {
    if (OnBeforePost) OnBeforePost(*this);
    d->postPending();
  } else {
    Cancel();
  }
}

bool TDataSet::Modified() const {
  return (d->state == TDataSetState::Edit || d->state == TDataSetState::Insert) && d->modified;
}

// ================================================================ TDataSet: random access

QVariant TDataSet::ValueAt(int row, int field) const {
  // Positions and field indexes out of range give null instead of raising.
  if (!Active() || row < 0 || size_t(row) >= d->order.size() || field < 0 || field >= FieldCount()) return {};
  // The row being edited shows its buffer. A pending insert has no position in `order`, so it is
  // not reachable here.
  if (d->state == TDataSetState::Edit && row == d->cur) return d->fieldValue(field);
  return d->rowValue(d->order[size_t(row)], field);
}

QString TDataSet::DisplayTextAt(int row, int field) const {
  if (field < 0 || field >= FieldCount()) return QString();
  const TField* f = d->fields[size_t(field)].get();
  return TField::FormatValue(f->DataType(), ValueAt(row, field), f->DisplayFormat());
}

TBookmark TDataSet::BookmarkAt(int row) const {
  if (!Active() || row < 0 || size_t(row) >= d->order.size()) return -1;
  return d->order[size_t(row)];
}

int TDataSet::RowOfBookmark(TBookmark b) const {
  if (!Active() || !d->store.IsLive(b)) return -1;
  return d->visibleIndexOf(b);
}

// ================================================================ TDataSet: filter and sort

void TDataSet::SetFilter(const QString& text) {
  // Compiling first means a bad filter text leaves both the text and the compiled form unchanged.
  std::unique_ptr<TRowFilter> compiled = TRowFilter::Compile(text, *d);  // raises: old filter stays
  if (Active()) CheckBrowseMode();
  d->filterText = text;
  d->filter = std::move(compiled);
  d->filterStale = false;
  // With filtering off, the new text is only stored.
  if (Active() && d->filtered) d->activate(d->state);
}

const QString& TDataSet::Filter() const { return d->filterText; }

void TDataSet::SetFiltered(bool on) {
  if (d->filtered == on) return;
  if (Active()) CheckBrowseMode();
  d->filtered = on;
  if (Active()) d->activate(d->state);
}

bool TDataSet::Filtered() const { return d->filtered; }

void TDataSet::SetSort(const QString& text) {
  std::vector<TSortKey> keys = d->parseSort(text);  // raises: sort unchanged
  if (Active()) CheckBrowseMode();
  d->sortText = text;
  d->sortKeys = std::move(keys);
  d->sortStale = false;
  if (!Active()) return;
  // The current row stays current when it is still visible; otherwise the first row becomes
  // current.
  const qint64 row = d->currentRow();
  d->rebuildOrder();
  const int at = d->visibleIndexOf(row);
  d->cur = at >= 0 ? at : (d->order.empty() ? -1 : 0);
  d->bof = d->eof = d->order.empty();
  d->notifyReset();
  d->notifyCurrent();
}

const QString& TDataSet::Sort() const { return d->sortText; }

void TDataSet::RefreshCalcFields() {
  d->requireActive();
  CheckBrowseMode();
  if (!OnCalcFields || !d->hasCalcFields()) return;
  // Every live row is recalculated, including those the filter hides.
  for (qint64 r = 0; r < d->store.RowCount(); ++r)
    if (!d->store.IsDeleted(r)) d->computeCalc(r);
  // Calculated fields may take part in the filter or the sort.
  const qint64 row = d->currentRow();
  d->rebuildOrder();
  const int at = d->visibleIndexOf(row);
  d->cur = at >= 0 ? at : (d->order.empty() ? -1 : 0);
  d->bof = d->eof = d->order.empty();
  d->notifyReset();
  d->notifyCurrent();
}

// ================================================================ TDataSet: bound controls

void TDataSet::DisableControls() {
  // Nesting is counted, and only the outermost call takes the snapshot.
  if (d->disableCount++ == 0) {
    d->pendingReset = false;
    d->currentAtDisable = d->currentRow();
    d->stateAtDisable = d->state;
  }
}

void TDataSet::EnableControls() {
  // An unmatched call is ignored.
  if (d->disableCount == 0) return;
  if (--d->disableCount > 0) return;
  const bool reset = d->pendingReset;
  const bool state = d->state != d->stateAtDisable;
  const bool moved = d->currentRow() != d->currentAtDisable;
  d->pendingReset = false;
  // The order is state, then reset, then current. A reset always ends with CurrentChanged, so
  // views reread the cursor.
  if (state) emit StateChanged();
  if (reset) emit DataReset();
  if (reset || state || moved) emit CurrentChanged();
}

bool TDataSet::ControlsDisabled() const { return d->disableCount > 0; }

// Bound editors answer the signal by writing the text still being typed into the buffer.
void TDataSet::UpdateRecord() { emit UpdateRecordRequested(); }

qint64 TDataSet::MemoryUsage() const {
  // Counts reserved capacity, not used size.
  return d->store.MemoryUsage() + qint64(d->order.capacity() * sizeof(qint64)) +
         qint64(d->posOf.capacity() * sizeof(qint32));
}

QString QuoteFilterText(const QString& text) {
  QString quoted = text;
  // For example, it's becomes 'it''s': quotes are doubled and the whole is wrapped in quotes.
  quoted.replace(u'\'', QStringLiteral("''"));
  return u'\'' + quoted + u'\'';
}
