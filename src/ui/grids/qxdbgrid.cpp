/*
 * Builds on the base grid's view, model and header to add list-window behaviour. A click on a
 * column title cycles that column's sort marker and resorts the dataset by every marked column in
 * marking order. The arrow keys move between visible columns and dataset records, and Shift/Ctrl
 * clicks mark whole rows whose dataset rows feed the batch update. Edits to columns by field name
 * change the model's column list and are pushed to model and view with ColumnsChanged.
 */
#include "ui/grids/qxdbgrid.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <algorithm>

#include "data/workcopy/dataset.h"
#include "data/prompter.h"
#include "ui/base/command.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"
#include "ui/grids/griddialogs.h"
#include "ui/grids/gridheader.h"
#include "ui/grids/gridpermission.h"
#include "ui/grids/gridview.h"

TqxDBGrid::TqxDBGrid(QWidget* parent)
    : TqxGridBase(false, parent),
      actionExport_(new QAction(QStringLiteral("导出"), this)),
      actionSort_(new QAction(QStringLiteral("排序"), this)) {
  setObjectName(QStringLiteral("qxDBGrid"));
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setSelectionMode(QAbstractItemView::NoSelection);  // rows are marked by the grid itself
  view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  delegate_->HighlightCurrent = true;
  view_->KeyHandler = [this](QKeyEvent* e) { return keyPressed(e); };
  view_->PressHandler = [this](QMouseEvent* e) { return mousePressed(e); };
  // titleClicked runs inside RunCommand, so the exception it rethrows after restoring a marker
  // ends up there and not in the signal.
  connect(header_, &QHeaderView::sectionClicked, this, [this](int column) { RunCommand([&] { titleClicked(column); }); });
  header_->MarkerOf = [this](int column) {
    TGridHeader::Marker m;
    const GridColumns& columns = Columns();
    // Unmarked or out-of-range columns get the default marker. Rank counts the marked columns
    // whose SortSeq is no greater than this one's: with A marked at seq 3 and B at seq 5, B shows
    // rank 2 of count 2.
    if (column < 0 || column >= columns.size() || columns.at(column).SortMarker == 0) return m;
    m.Direction = columns.at(column).SortMarker;
    for (const TGridColumn& c : columns) {
      if (c.SortMarker == 0) continue;
      ++m.Count;
      if (c.SortSeq <= columns.at(column).SortSeq) ++m.Rank;
    }
    return m;
  };
  connect(actionExport_, &QAction::triggered, this, Cmd([this] { ExportClick(); }));
  connect(actionSort_, &QAction::triggered, this, Cmd([this] { SortClick(); }));
}

void TqxDBGrid::SetLayoutId(int key) {
  // Kept so that SaveLayoutClick writes back under the key the layout was loaded from.
  layoutId_ = key;
  LoadLayout(key);
}

void TqxDBGrid::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  // The model's editing flag and the view's edit triggers are switched together; TqxBillGrid
  // narrows the triggers again after calling this.
  model_->SetEditing(!readOnly);
  view_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                  : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

void TqxDBGrid::SetRowSelect(bool on) {
  delegate_->HighlightCurrentRow = on;
  view_->viewport()->update();
}

void TqxDBGrid::SetMultiTitle(bool on) { header_->SetMultiTitle(on); }

// ---------------------------------------------------------------- columns by field

int TqxDBGrid::ColumnOfField(const QString& fieldName) const {
  const GridColumns& columns = Columns();
  // Scanning from the end makes the last column bound to the name win; names match without regard
  // to case.
  for (int i = int(columns.size()) - 1; i >= 0; --i)
    if (columns.at(i).FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int TqxDBGrid::ColumnOfField(const TField* field) const { return field ? ColumnOfField(field->FieldName()) : -1; }

bool TqxDBGrid::SetColumnReadOnly(const QString& fieldName, bool readOnly) {
  const int c = ColumnOfField(fieldName);
  if (c < 0) return false;
  // Columns() is the model's own list, so the flag takes effect once ColumnsChanged refreshes
  // model and view.
  Columns()[c].ReadOnly = readOnly;
  ColumnsChanged();
  return true;
}

bool TqxDBGrid::SetColumnReadOnly(const TField* field, bool readOnly) {
  return field && SetColumnReadOnly(field->FieldName(), readOnly);
}

void TqxDBGrid::SetColumnSum(const QString& fieldName) {
  const int c = ColumnOfField(fieldName);
  if (c < 0) return;
  Columns()[c].ShowSum = true;
  ColumnsChanged();
}

void TqxDBGrid::SetColumnSum(const TField* field) {
  if (field) SetColumnSum(field->FieldName());
}

// ---------------------------------------------------------------- title-click sort

void TqxDBGrid::titleClicked(int column) {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active() || column < 0 || column >= Columns().size()) return;
  TGridColumn& c = Columns()[column];
  // Columns without a title button, such as calculated fields as the base grid builds them, ignore
  // the click.
  if (!c.TitleButton) return;
  const int oldMarker = c.SortMarker, oldSeq = c.SortSeq;
  // The marker cycles 0 none, 1 ascending, 2 descending, back to 0. A new SortSeq is taken only on
  // the step to ascending, so a column turned descending keeps its place among the sort keys and a
  // cleared one drops out.
  c.SortMarker = (c.SortMarker + 1) % 3;
  if (c.SortMarker == 1) c.SortSeq = ++sortSeq_;
  if (c.SortMarker == 0) c.SortSeq = 0;
  // Only a repaint is scheduled here; if the sort throws, the restored marker is what gets
  // painted.
  header_->viewport()->update();
  try {
    ds->SetSort(titleSortText());
  } catch (...) {
    Columns()[column].SortMarker = oldMarker;  // the marker shows only what the dataset did
    Columns()[column].SortSeq = oldSeq;
    throw;
  }
}

// "A DESC , B": each marked column's name (a lookup column's key fields) followed by " DESC , "
// or ", ", without the last two characters.
QString TqxDBGrid::titleSortText() const {
  // Example: A marked descending first and B ascending second give "A DESC , B, ", and the chop
  // leaves "A DESC , B"; with no marked column the text stays empty.
  QList<const TGridColumn*> marked;
  for (const TGridColumn& c : Columns())
    if (c.SortMarker != 0) marked << &c;
  std::sort(marked.begin(), marked.end(), [](const TGridColumn* a, const TGridColumn* b) { return a->SortSeq < b->SortSeq; });
  QString text;
  for (const TGridColumn* c : marked) {
    const TField* f = DataSet()->FindField(c->FieldName);
    const QString name = f && f->IsLookup() ? f->KeyFields() : c->FieldName;
    text += name + (c->SortMarker == 2 ? QStringLiteral(" DESC , ") : QStringLiteral(", "));
  }
  text.chop(2);
  return text;
}

// ---------------------------------------------------------------- keys and mouse

void TqxDBGrid::selectVisibleColumn(int from, int to, int step) {
  // The loop condition follows the sign of step; when no visible column lies in the range the
  // current cell stays where it is.
  for (int c = from; step > 0 ? c <= to : c >= to; c += step)
    if (c >= 0 && c < Columns().size() && Columns().at(c).Visible) {
      setCurrentColumn(c);
      return;
    }
}

bool TqxDBGrid::keyPressed(QKeyEvent* event) {
  bool handled = false;
  // The keypad flag is masked off so the keypad arrows act like the plain ones; any other modifier
  // leaves the arrows to the view.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain) {
    const int column = currentColumn();
    TDataSet* ds = DataSet();
    switch (event->key()) {
      case Qt::Key_Left:
        selectVisibleColumn(column - 1, 1, -1);  // the first column is never reached by Left
        handled = true;
        break;
      case Qt::Key_Right:
        selectVisibleColumn(column + 1, int(Columns().size()) - 1, 1);
        handled = true;
        break;
      case Qt::Key_Up:
        // Up and Down move the dataset's record, not the view's current cell.
        if (ds && ds->Active()) RunCommand([ds] { ds->Prior(); });
        handled = true;
        break;
      case Qt::Key_Down:
        if (ds && ds->Active()) RunCommand([ds] { ds->Next(); });  // no row is appended at the end
        handled = true;
        break;
      default:
        break;
    }
  }
  // The owner's handler runs for every key, arrows included, after the grid's own move, and has no
  // say in whether the key counts as handled.
  if (onKeyDown_) RunCommand([&] { onKeyDown_(event); });
  return handled;
}

bool TqxDBGrid::mousePressed(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  const QModelIndex index = view_->indexAt(event->position().toPoint());
  if (!index.isValid()) return false;
  QItemSelectionModel* selection = view_->selectionModel();
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (mods & Qt::ShiftModifier) {
    // The anchor is the topmost row already marked; with nothing marked, Shift-click falls through
    // to the view. Example: rows 4 and 7 marked, a click on row 2 adds rows 2 to 4 and row 7 stays
    // marked.
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty()) return false;
    int first = rows.first().row();
    for (const QModelIndex& r : rows) first = std::min(first, r.row());
    const int from = std::min(first, index.row()), to = std::max(first, index.row());
    selection->select(QItemSelection(model_->index(from, 0), model_->index(to, model_->columnCount() - 1)),
                      QItemSelectionModel::Select);
    // NoUpdate moves the current cell without replacing the marks just made.
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return true;
  }
  if (mods & Qt::ControlModifier) {
    selection->select(index, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return true;
  }
  // A plain click drops every mark and still returns false, so the view handles the press as
  // usual.
  selection->clearSelection();
  return false;
}

QList<int> TqxDBGrid::SelectedRows() const {
  QList<int> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) {
    // View rows without a dataset row come back negative and are skipped; the sort gives
    // top-to-bottom order whatever order the rows were marked in.
    const int r = model_->DataSetRow(i.row());
    if (r >= 0) rows << r;
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// ---------------------------------------------------------------- commands

QString TqxDBGrid::noDataSetText() const {
  return QStringLiteral("系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!");
}

QString TqxDBGrid::htmlOpenQuestion(int) const { return QStringLiteral("\r\n导出成功,是否现在就打开?    "); }

void TqxDBGrid::SaveLayoutClick() {
  CheckGridPermission(TGridPermission::SaveLayout);
  // Saving that wrote no row is not reported as a success.
  if (SaveLayout(layoutId_ > 0 ? layoutId_ : Tag()))
    ShowInfo(QStringLiteral("列样式保存成功."));
  else
    ShowInfo(QStringLiteral("列样式没有保存."));
}

void TqxDBGrid::FilterClick() {
  if (!CheckDataSet()) return;
  RunFilterDialog(DataSet());
}

void TqxDBGrid::ExportClick() {
  CheckGridPermission(TGridPermission::Export);
  // A missing or closed dataset makes the export do nothing, with no message.
  if (DataSet() && DataSet()->Active()) RunDataExporter(DataSet(), VisibleColumnFields());
}

void TqxDBGrid::BatchUpdateClick() {
  if (!DataSet()) {
    ShowInfo(QStringLiteral("没有指定数据集DataSet, 操作被取消."));
    return;
  }
  if (!BatchProc()) {
    ShowInfo(QStringLiteral("没有指定更新过程BatchProc, 操作被取消."));
    return;
  }
  QList<TBookmark> records;
  // Bookmarks are taken in dataset-row order; with no marked row an empty list is still passed to
  // the batch update.
  for (int r : SelectedRows()) records << DataSet()->BookmarkAt(r);
  RunBatchUpdate(DataSet(), Columns(), records, BatchProc(), true);
}
