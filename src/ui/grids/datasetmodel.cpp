/*
 * Adapts a TDataSet to Qt's table model. Dataset signals become model begin/end notifications,
 * cells are read by row index through the dataset's random access, and column entries are bound to
 * fields by name. While a record is being inserted, the view has one more row than rows_.
 * DataSetRow and ViewRowOfDataSetRow convert between view and dataset rows around that pending
 * row, and every handler that talks to the views goes through them. Edits from the view move the
 * dataset to the row and write the field inside RunCommand.
 */
#include "ui/grids/datasetmodel.h"

#include <algorithm>

#include "data/workcopy/dataset.h"
#include "ui/base/command.h"

namespace {

// Used only for alignment: integer and float columns are right-aligned in data().
bool isNumeric(TFieldType t) { return t == TFieldType::Integer || t == TFieldType::Float; }

}  // namespace

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDataSetModel::SetDataSet(TDataSet* ds) {
  // Setting the same dataset again returns early, so the views get no reset.
  if (ds_ == ds) return;
  // Drops every connection from the old dataset to this model, so its signals no longer reach
  // these handlers.
  if (ds_) disconnect(ds_, nullptr, this, nullptr);
  ds_ = ds;
  if (ds_) {
    connect(ds_, &TDataSet::DataReset, this, &TDataSetModel::resetFromDataSet);
    connect(ds_, &TDataSet::RowChanged, this, &TDataSetModel::onRowChanged);
    connect(ds_, &TDataSet::RowsInserted, this, &TDataSetModel::onRowsInserted);
    connect(ds_, &TDataSet::RowsRemoved, this, &TDataSetModel::onRowsRemoved);
    connect(ds_, &TDataSet::StateChanged, this, &TDataSetModel::onStateChanged);
    connect(ds_, &TDataSet::FieldChanged, this, &TDataSetModel::onFieldChanged);
    connect(ds_, &TDataSet::CurrentChanged, this, &TDataSetModel::CurrentRowChanged);
    connect(ds_, &TDataSet::UpdateRecordRequested, this, &TDataSetModel::UpdateRecordRequested);
    // Resets the model again when the dataset object is destroyed.
    connect(ds_, &QObject::destroyed, this, [this] { resetFromDataSet(); });
  }
  // Always resets, also when ds is null; in that case the views show no rows and every column is
  // unbound to -1.
  resetFromDataSet();
}

// ---------------------------------------------------------------- columns

void TDataSetModel::SetColumns(const GridColumns& columns) {
  // A full reset, since both the number of columns and the field each one shows may change.
  beginResetModel();
  columns_ = columns;
  rebindColumns();
  endResetModel();
}

void TDataSetModel::MoveColumn(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= columns_.size() || to >= columns_.size()) return;
  // Qt's destination is the index before which the column lands, counted before removal, while
  // QList::move takes the final position: moving 1 to 3 passes 4, and moving 3 to 1 passes 1.
  beginMoveColumns(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
  columns_.move(from, to);
  endMoveColumns();
}

void TDataSetModel::ColumnsChanged() {
  rebindColumns();
  // With no columns there is no valid range to announce.
  if (!columns_.isEmpty()) {
    emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    // After rebinding, any cell may show a different field, so the whole table is announced as
    // changed.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, int(columns_.size()) - 1));
  }
}

// Field positions change when a set without persistent fields is reopened: columns follow their
// field by name.
void TDataSetModel::rebindColumns() {
  for (TGridColumn& c : columns_) {
    // A column whose name is not found, or any column when there is no dataset, gets -1 and shows
    // nothing.
    TField* f = ds_ ? ds_->FindField(c.FieldName) : nullptr;
    c.FieldIndex = f ? f->Index() : -1;
  }
}

TField* TDataSetModel::FieldOf(int column) const {
  if (!ds_ || column < 0 || column >= columns_.size()) return nullptr;
  const int f = columns_.at(column).FieldIndex;
  // The stored index is checked against the current field count, so a stale binding yields nullptr
  // instead of an out-of-range field.
  return f >= 0 && f < ds_->FieldCount() ? ds_->Fields(f) : nullptr;
}

bool TDataSetModel::ColumnEditable(int column) const {
  const TField* f = FieldOf(column);
  // An unbound column is never editable, but ColumnReadOnly below treats it as read-only only if
  // its own flag says so.
  return f && f->CanModify() && !columns_.at(column).ReadOnly;
}

bool TDataSetModel::ColumnReadOnly(int column) const {
  // Out-of-range columns count as read-only for navigation.
  if (column < 0 || column >= columns_.size()) return true;
  const TField* f = FieldOf(column);
  return columns_.at(column).ReadOnly || (f && f->ReadOnly());
}

// ---------------------------------------------------------------- rows

int TDataSetModel::DataSetRow(int viewRow) const {
  // With pending_ = 2: view rows 0 and 1 are dataset rows 0 and 1, view row 2 is the pending row,
  // and view row 3 is dataset row 2.
  if (pending_ >= 0) {
    if (viewRow == pending_) return -1;
    if (viewRow > pending_) return viewRow - 1;
  }
  return viewRow;
}

int TDataSetModel::ViewRowOfDataSetRow(int dsRow) const {
  if (dsRow < 0) return -1;
  // Inverse of DataSetRow: with pending_ = 2, dataset row 2 is view row 3, and negative dataset
  // rows give -1.
  return pending_ >= 0 && dsRow >= pending_ ? dsRow + 1 : dsRow;
}

int TDataSetModel::CurrentViewRow() const {
  if (!ds_ || !ds_->Active()) return -1;
  // While inserting, the new record is the current one.
  if (pending_ >= 0) return pending_;
  const int rec = ds_->RecNo();
  // RecNo is 1-based and is clamped to the rows the views were told about: RecNo 10 with rows_ = 8
  // gives view row 7, and RecNo 0 gives -1.
  return rec > 0 ? std::min(rec, rows_) - 1 : -1;
}

void TDataSetModel::MoveDataSetTo(int viewRow) {
  if (!ds_ || !ds_->Active() || viewRow < 0 || viewRow == CurrentViewRow()) return;
  if (viewRow == pending_) return;  // the pending row is current while it exists
  // Posting a pending row may move rows about: aim at the record, not at the row number.
  const TBookmark target = ds_->BookmarkAt(DataSetRow(viewRow));
  // If the record is gone after posting (row < 0), the dataset stays wherever posting left it.
  ds_->CheckBrowseMode();
  const int row = ds_->RowOfBookmark(target);
  if (row >= 0) ds_->SetRecNo(row + 1);
}

QString TDataSetModel::CellText(int viewRow, int column) const {
  const TField* f = FieldOf(column);
  if (!f) return QString();
  // The pending row has no dataset row yet, so its text comes from the field's current value,
  // formatted by type.
  if (viewRow == pending_) return TField::FormatValue(f->DataType(), f->Value());
  // Other rows are formatted by the dataset straight from the stored row, without moving its
  // cursor.
  return ds_->DisplayTextAt(DataSetRow(viewRow), f->Index());
}

int TDataSetModel::wantedPendingRow() const {
  if (!ds_ || ds_->State() != TDataSetState::Insert) return -1;
  // A pending row exists only in Insert state. RecNo - 1 is clamped into 0..rows_, so an append at
  // RecNo = rows_ + 1 lands after the last row.
  return std::clamp(ds_->RecNo() - 1, 0, rows_);
}

void TDataSetModel::resetFromDataSet() {
  beginResetModel();
  rebindColumns();
  // rows_ must be set before wantedPendingRow runs, because it clamps against rows_.
  rows_ = ds_ && ds_->Active() ? ds_->RecordCount() : 0;
  pending_ = -1;
  pending_ = wantedPendingRow();
  endResetModel();
  // Emitted after endResetModel, so listeners already see the new row count.
  emit DataChangedWholesale();
  emit CurrentRowChanged();
}

void TDataSetModel::onStateChanged() {
  const int wanted = wantedPendingRow();
  // A change is announced as a removal and then an insertion, so views keep their other rows.
  // Leaving Insert removes the pending row; starting Insert adds one at RecNo.
  if (wanted == pending_) return;
  if (pending_ >= 0) {
    // pending_ changes between begin and end, so rowCount already reflects the change when the
    // view asks.
    beginRemoveRows(QModelIndex(), pending_, pending_);
    pending_ = -1;
    endRemoveRows();
  }
  if (wanted >= 0) {
    beginInsertRows(QModelIndex(), wanted, wanted);
    pending_ = wanted;
    endInsertRows();
  }
}

// The dataset row is shifted past the pending row before the change is announced.
void TDataSetModel::onRowChanged(int row) { rowChangedAt(ViewRowOfDataSetRow(row)); }

void TDataSetModel::rowChangedAt(int viewRow) {
  // Rows the views do not know are ignored.
  if (viewRow < 0 || viewRow >= rowCount() || columns_.isEmpty()) return;
  emit dataChanged(index(viewRow, 0), index(viewRow, int(columns_.size()) - 1), {Qt::DisplayRole});
}

void TDataSetModel::onRowsInserted(int first, int last) {
  const int from = ViewRowOfDataSetRow(first);
  // Shifted past the pending row: with pending_ = 2, dataset rows 2..3 become view rows 3..4.
  beginInsertRows(QModelIndex(), from, from + (last - first));
  rows_ += last - first + 1;
  endInsertRows();
}

void TDataSetModel::onRowsRemoved(int first, int last) {
  const int from = ViewRowOfDataSetRow(first);
  // The count is clamped to the rows announced so far: removing rows 5..9 with rows_ = 7 announces
  // only 2. With nothing to announce, the method returns before any begin/end.
  const int count = std::min(last - first + 1, rows_ - first);
  if (count <= 0) return;
  beginRemoveRows(QModelIndex(), from, from + count - 1);
  rows_ -= count;
  endRemoveRows();
}

void TDataSetModel::onFieldChanged() {
  // A field change repaints the pending row during Insert and the current row during Edit; in
  // other states nothing is repainted.
  if (pending_ >= 0)
    rowChangedAt(pending_);
  else if (ds_ && ds_->State() == TDataSetState::Edit)
    rowChangedAt(CurrentViewRow());
}

// ---------------------------------------------------------------- QAbstractTableModel

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // One extra row while an insert is pending.
  return rows_ + (pending_ >= 0 ? 1 : 0);
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  // Also rejects column indexes beyond the current list.
  if (!ds_ || !index.isValid() || index.column() >= columns_.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
      const TField* f = FieldOf(index.column());
      const bool right = f && isNumeric(f->DataType());
      return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
      return {};
  }
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only EditRole writes into an editable column; anything else reports failure to the view.
  if (role != Qt::EditRole || !index.isValid() || !ColumnEditable(index.column())) return false;
  const QString text = value.toString();
  // An editor that only passed over a cell must not put the row into edit state.
  if (CellText(index.row(), index.column()) == text) return true;
  // The lambda runs inside RunCommand, and its result is returned to the view.
  return RunCommand([&] {
    // Moving may post another row's pending edit, so the field is fetched only after the move.
    MoveDataSetTo(index.row());
    TField* f = FieldOf(index.column());
    if (!f) return;
    // In Insert and Edit states the field writes into the existing buffer; only Browse needs Edit
    // first.
    if (ds_->State() == TDataSetState::Browse) ds_->Edit();
    // Empty text clears the field instead of setting an empty string.
    if (text.isEmpty())
      f->Clear();
    else
      f->SetValue(text);
  });
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  // Both the grid-wide editing_ switch and the column's own editability must allow editing.
  if (editing_ && ColumnEditable(index.column())) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
    return columns_.at(section).Caption;
  // The vertical header numbers rows from 1, the pending row included.
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
  return QAbstractTableModel::headerData(section, orientation, role);
}
