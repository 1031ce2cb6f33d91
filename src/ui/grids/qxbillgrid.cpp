#include "ui/grids/qxbillgrid.h"

#include "data/workcopy/dataset.h"
#include "ui/base/command.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"
#include "ui/grids/gridview.h"

TqxBillGrid::TqxBillGrid(QWidget* parent) : TqxDBGrid(parent) {
  setObjectName(QStringLiteral("qxBillGrid"));
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);  // until an editable column is entered
  setFooterAlwaysShown(true);
  delegate_->BackgroundOf = [this](const QModelIndex& index) { return cellBackground(index); };
  delegate_->EnterPressed = [this] { return EnterPressed(); };
  // The first key typed into a cell puts the line into edit, so that its owner sees the change
  // at once (a document offers "保存"), not only when the cell is left.
  delegate_->EditorTyped = [this] {
    TDataSet* ds = DataSet();
    if (ds && ds->Active() && ds->State() == TDataSetState::Browse && !ds->IsEmpty()) RunCommand([ds] { ds->Edit(); });
  };
  connect(view_, &TGridView::FocusEntered, this, [this] { openEditorIfFocused(); });
}

void TqxBillGrid::SetReadOnly(bool readOnly) {
  TqxDBGrid::SetReadOnly(readOnly);
  if (readOnly) {
    if (QWidget* editor = delegate_->OpenEditor()) {
      delegate_->CommitOpenEditor();
      view_->CloseEditor(editor);
    }
  } else {
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);  // until an editable column is entered
    enterColumn(currentColumn());
  }
  view_->viewport()->update();
}

QColor TqxBillGrid::cellBackground(const QModelIndex& index) const {
  const TField* f = model_->FieldOf(index.column());
  // A grid that takes no typing at all (an approved document) shades every cell alike.
  const bool readOnly = ReadOnly() || Columns().at(index.column()).ReadOnly || !f || !f->CanModify();
  if (!readOnly) return Qt::white;
  const int recNo = index.row() + 1;  // the record number of the line shown in that row
  return recNo % 2 == 1 ? kOddReadOnly : kEvenReadOnly;
}

bool TqxBillGrid::navigable(int column) const {
  return column >= 0 && column < Columns().size() && Columns().at(column).Visible && !model_->ColumnReadOnly(column);
}

// ---------------------------------------------------------------- editing by column

void TqxBillGrid::currentCellChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The view has already written the editor's text into the record.
  if (!current.isValid()) {
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  } else if (!previous.isValid()) {
    enterColumn(current.column());
  } else if (current.column() != previous.column()) {
    leaveColumn(previous.column());
    enterColumn(current.column());
  }
  TqxDBGrid::currentCellChanged(current, previous);
}

void TqxBillGrid::leaveColumn(int column) {
  TDataSet* ds = DataSet();
  if (column >= 0 && column < Columns().size() && !Columns().at(column).ReadOnly && ds &&
      ds->State() == TDataSetState::Edit)
    RunCommand([ds] { ds->Post(); });
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TqxBillGrid::enterColumn(int column) {
  const TField* f = model_->FieldOf(column);
  if (ReadOnly() || !f || !f->CanModify()) return;
  view_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  openEditorIfFocused();
}

// The always-shown editor: only while the grid has the focus, so that moving the record from
// elsewhere never pulls the focus into the grid.
void TqxBillGrid::openEditorIfFocused() {
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid() || delegate_->OpenEditor() || !view_->hasFocus()) return;
  if (view_->editTriggers() == QAbstractItemView::NoEditTriggers) return;
  if (model_->flags(current) & Qt::ItemIsEditable) view_->edit(current);
}

// ---------------------------------------------------------------- Enter

bool TqxBillGrid::keyPressed(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    EnterPressed();
    TqxDBGrid::keyPressed(event);  // the owner still sees the key
    return true;
  }
  return TqxDBGrid::keyPressed(event);
}

bool TqxBillGrid::EnterPressed() {
  RunCommand([this] {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || Columns().isEmpty()) return;
    const int count = int(Columns().size());
    for (int c = currentColumn() + 1; c < count; ++c)
      if (navigable(c)) {
        setCurrentColumn(c);
        return;
      }
    if (ds->RecNo() >= ds->RecordCount()) {  // the last line (or a new one after it)
      if (onLastCellEnter_) onLastCellEnter_();
      return;
    }
    ds->Next();
    int target = 0;
    for (int c = 1; c < count; ++c)
      if (navigable(c)) {
        target = c;
        break;
      }
    setCurrentColumn(target);
  });
  return true;
}
