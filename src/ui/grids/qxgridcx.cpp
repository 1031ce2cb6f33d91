/*
 * The read-only grid kind. Its constructor turns editing off in both the model and the view, makes
 * selection row-wise with Ctrl and Shift, and forwards selection and current-row changes to the
 * owner's handler. The row queries go through the view's selection model and the dataset model,
 * which maps grid rows to dataset records. BatchUpdateClick uses that mapping to turn the selected
 * rows into dataset bookmarks for RunBatchUpdate.
 */
#include "ui/grids/qxgridcx.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "data/workcopy/dataset.h"
#include "data/prompter.h"
#include "ui/base/command.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddialogs.h"
#include "ui/grids/gridpermission.h"
#include "ui/grids/gridview.h"

TqxGridcx::TqxGridcx(QWidget* parent) : TqxGridBase(true, parent) {
  setObjectName(QStringLiteral("qxGridcx"));
  model_->SetEditing(false);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->horizontalHeader()->setHighlightSections(false);
  QItemSelectionModel* selection = view_->selectionModel();
  connect(selection, &QItemSelectionModel::selectionChanged, this, &TqxGridcx::selectChanged);
  // Both signals reach the same handler, so one click that moves the current row and changes the
  // selection raises it twice.
  connect(selection, &QItemSelectionModel::currentRowChanged, this, &TqxGridcx::selectChanged);
}

void TqxGridcx::selectChanged() {
  // Nothing happens until the owner has set a handler.
  if (onSelectChanged_) RunCommand(onSelectChanged_);
}

int TqxGridcx::SelectedCount() const { return int(view_->selectionModel()->selectedRows().size()); }

int TqxGridcx::RowCount() const { return model_->rowCount(); }

bool TqxGridcx::IsRowSelected(int row) const { return view_->selectionModel()->isRowSelected(row, QModelIndex()); }

// BatchUpdateClick treats a negative result as a grid row with no record behind it.
int TqxGridcx::RowRecordIndex(int row) const { return model_->DataSetRow(row); }

QList<int> TqxGridcx::SelectedGridRows() const {
  QList<int> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) rows << i.row();
  return rows;
}

QString TqxGridcx::noDataSetText() const {
  return QStringLiteral("系统错误: 没有为TqxGridcx.DataSource指定DataSet对象,请与作者联系!");
}

QString TqxGridcx::htmlOpenQuestion(int records) const {
  return QStringLiteral("\r\n导出成功, 共 ") + QString::number(records) + QStringLiteral(" 条记录,是否现在就打开?    ");
}

void TqxGridcx::SaveLayoutClick() {
  CheckGridPermission(TGridPermission::SaveLayout);
  // When SaveLayout returns false, no message is shown here.
  if (SaveLayout(Tag())) ShowInfo(QStringLiteral("列样式保存成功."));
}

void TqxGridcx::BatchUpdateClick() {
  if (!CheckDataSet()) return;
  if (!BatchProc()) {
    ShowInfo(QStringLiteral("没有指定BatchUpdate更新过程, 操作被取消."));
    return;
  }
  QList<TBookmark> records;
  // Rows are collected in selection order and passed on as bookmarks, not grid rows. A row whose
  // record index is negative is skipped.
  for (int r : SelectedGridRows())
    if (RowRecordIndex(r) >= 0) records << DataSet()->BookmarkAt(RowRecordIndex(r));
  RunBatchUpdate(DataSet(), Columns(), records, BatchProc(), false);
}
