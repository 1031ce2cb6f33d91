/*
 * Hosts a table view, its header, a dataset model, a delegate and a sum footer, and keeps them in
 * step with a dataset. Columns are built from the dataset's visible fields, shaped by layout text
 * and held in the model; applyColumnsToView pushes their hidden flags and widths to the view,
 * while resizing and dragging titles write back into that list. The current record is synced both
 * ways: dataset moves place the view's current cell, view moves move the dataset, and syncing_
 * stops the echo. Footer sums are computed lazily and cached until the next change, and layouts
 * are read from and written to the syscols table.
 */
#include "ui/grids/qxgridbase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "data/sql/database.h"
#include "data/workcopy/dataset.h"
#include "data/prompter.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "ui/base/command.h"
#include "ui/base/help.h"
#include "tabular/xlsxexport.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"
#include "ui/grids/griddialogs.h"
#include "tabular/gridexport.h"
#include "ui/grids/gridfooter.h"
#include "ui/grids/gridheader.h"
#include "tabular/gridlayout.h"
#include "ui/grids/gridpermission.h"
#include "ui/grids/gridview.h"

namespace {

// Nothing on this desktop opens workbooks, so the written file is all the operator gets: it is
// kept, offered for saving where the operator wants it, and where it ends up is said.
void keepUnopenedWorkbook(const QString& written, const QString& title) {
  // The save dialog starts in Documents when that folder exists, else in the home folder, with a
  // file name built from the title's sheet name.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QDir folder(QDir(documents).exists() ? documents : QDir::homePath());
  const QString chosen = CurrentPrompter().SaveFileName(QStringLiteral("Excel 没有正确安装, 请选择保存导出文件的位置"),
                                                        folder.filePath(XlsxSheetName(title) + QStringLiteral(".xlsx")),
                                                        QStringLiteral("Excel 文档 (*.xlsx)"), QStringLiteral("xlsx"));
  const QString head = QStringLiteral("Excel 没有正确安装!\r\n");
  // Cancelling, or choosing the written file itself, leaves the file where it is and reports that
  // path.
  if (chosen.isEmpty() || QFileInfo(chosen) == QFileInfo(written)) {
    ShowInfo(head + QStringLiteral("导出的文件保存在 %1").arg(QDir::toNativeSeparators(written)));
    return;
  }
  // The save dialog has asked before an existing file is replaced.
  if ((QFile::exists(chosen) && !QFile::remove(chosen)) || !QFile::rename(written, chosen)) {
    // An existing file that cannot be removed, or a failed rename, leaves the export at its first
    // path, and both paths are reported.
    ShowInfo(head + QStringLiteral("不能保存为 %1, 导出的文件保存在 %2")
                        .arg(QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(written)));
    return;
  }
  ShowInfo(head + QStringLiteral("导出的文件已保存为 %1").arg(QDir::toNativeSeparators(chosen)));
}

// Sums keep six decimals: enough for quantities and money, and 0.1 + 0.2 shows as 0.3.
QString sumText(double sum, bool integral) {
  // Integral columns round to the nearest whole number, halves away from zero, so a sum of 2.5
  // shows 3. Otherwise six decimals remain, and 'g' with 15 digits drops trailing zeros, so
  // 12.5000 shows 12.5.
  if (integral) return QString::number(qint64(std::llround(sum)));
  return QString::number(std::round(sum * 1e6) / 1e6, 'g', 15);
}

}  // namespace

TqxGridBase::TqxGridBase(bool secondKind, QWidget* parent)
    : QWidget(parent),
      view_(new TGridView(this)),
      header_(new TGridHeader(view_)),
      model_(new TDataSetModel(this)),
      delegate_(new TGridDelegate(this)),
      footer_(new TGridFooter(view_, this)),
      secondKind_(secondKind),
      popup_(new TqxPopupMenu(this)) {
  view_->setHorizontalHeader(header_);
  // Sections may be dragged, but onSectionMoved undoes each visual move and moves the column in
  // the list instead.
  header_->setSectionsMovable(true);
  header_->setContextMenuPolicy(Qt::CustomContextMenu);
  view_->setModel(model_);
  view_->setItemDelegate(delegate_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(footer_);
  // The footer asks for each column's text; FooterText computes and caches the sums.
  footer_->TextOf = [this](int column) { return FooterText(column); };
  footer_->hide();
  // Focus given to the grid goes to the view, so focus checks are made on the view.
  setFocusProxy(view_);

  connect(model_, &TDataSetModel::CurrentRowChanged, this, &TqxGridBase::syncViewFromDataSet);
  connect(model_, &TDataSetModel::DataChangedWholesale, this, &TqxGridBase::onWholesaleChange);
  // Before the model writes a record, an open editor's text is committed so that it is not lost.
  connect(model_, &TDataSetModel::UpdateRecordRequested, delegate_, &TGridDelegate::CommitOpenEditor);
  // Any inserted, removed or changed row empties the sum cache and refreshes the footer.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model_, signal, this, &TqxGridBase::updateFooter);
  connect(model_, &QAbstractItemModel::dataChanged, this, &TqxGridBase::updateFooter);
  connect(view_, &TGridView::CurrentCellChanged, this,
          [this](const QModelIndex& c, const QModelIndex& p) { currentCellChanged(c, p); });
  connect(view_, &TGridView::DoubleClicked, this, [this] {
    // With no double-click handler set, nothing happens.
    if (onDblClick_) RunCommand(onDblClick_);
  });
  connect(header_, &QHeaderView::sectionResized, this, &TqxGridBase::onSectionResized);
  connect(header_, &QHeaderView::sectionMoved, this, &TqxGridBase::onSectionMoved);
  connect(view_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { showPopupAt(view_->viewport()->mapToGlobal(pos)); });
  connect(header_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { showPopupAt(header_->mapToGlobal(pos)); });
  fillPopupMenu();
}

TqxGridBase::~TqxGridBase() = default;

// Both kinds append their items, so that owners' items added at the top stand above them.
void TqxGridBase::fillPopupMenu() {
  // Clearing first lets the menu be filled again without duplicate items.
  popup_->ClearMenuItems();
  popup_->AddMenuItem(QStringLiteral("排序"), [this] { SortClick(); });
  popup_->AddMenuItem(QStringLiteral("-"));
  popup_->AddMenuItem(QStringLiteral("列选择"), [this] { PickColumnsClick(); });
  popup_->AddMenuItem(QStringLiteral("保存表格样式"), [this] { SaveLayoutClick(); });
  popup_->AddMenuItem(QStringLiteral("-"));
  popup_->AddMenuItem(QStringLiteral("导出到Excel文档"), [this] { SaveToExcelClick(); });
  popup_->AddMenuItem(QStringLiteral("导出到Html网页文件"), [this] { SaveToHtmlClick(); });
}

void TqxGridBase::showPopupAt(const QPoint& globalPos) { popup_->popup(globalPos); }

void TqxGridBase::PopupButtonClick(QWidget* control) {
  if (!control) return;
  // The menu opens at the control's lower-left corner.
  popup_->popup(control->mapToGlobal(QPoint(0, control->height())));
}

// ---------------------------------------------------------------- dataset and columns

void TqxGridBase::SetDataSet(TDataSet* ds) {
  model_->SetDataSet(ds);
  // Re-applying the last layout rebuilds the columns on the new dataset's fields.
  applyLayout(lastLayout_);
}

TDataSet* TqxGridBase::DataSet() const { return model_->DataSet(); }

QTableView* TqxGridBase::View() const { return view_; }

const GridColumns& TqxGridBase::Columns() const { return model_->Columns(); }

GridColumns& TqxGridBase::Columns() { return model_->Columns(); }

void TqxGridBase::ColumnsChanged() {
  model_->ColumnsChanged();
  applyColumnsToView();
}

QStringList TqxGridBase::fieldNames() const {
  QStringList names;
  if (TDataSet* ds = DataSet())
    for (int i = 0; i < ds->FieldCount(); ++i) names << ds->Fields(i)->FieldName();
  return names;
}

GridColumns TqxGridBase::buildColumns() const {
  GridColumns columns;
  TDataSet* ds = DataSet();
  if (!ds) return columns;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    const TField* f = ds->Fields(i);
    // Hidden fields get no column at all, so no layout can show them; FieldIndex keeps the
    // dataset's field index for the exports.
    if (!f->Visible()) continue;
    TGridColumn c;
    c.FieldName = f->FieldName();
    c.FieldIndex = i;
    c.Caption = f->DisplayLabel();
    c.Width = f->DisplayWidth();
    c.Visible = !secondKind_;  // the second kind shows only what a layout shows
    // Calculated fields get no title button, so a title click never sorts by them.
    c.TitleButton = !f->IsCalculated();
    columns << c;
  }
  return columns;
}

void TqxGridBase::applyLayout(const QString& text) {
  lastLayout_ = text;
  GridColumns columns = buildColumns();
  ApplyLayoutText(columns, text);
  // These names are what onWholesaleChange compares with later; a layout given for a dataset that
  // already has fields counts as customized and is not rebuilt when the fields change.
  boundFields_ = fieldNames();
  customized_ = layoutGiven_ && !boundFields_.isEmpty();
  model_->SetColumns(columns);
  // The old column index may not exist in the new list, so syncViewFromDataSet falls back to the
  // first visible column.
  lastColumn_ = -1;
  applyColumnsToView();
  syncViewFromDataSet();
}

// A set without persistent fields gets its fields when it opens: a layout applied before that
// is applied again on the real fields.
void TqxGridBase::onWholesaleChange() {
  sums_.clear();
  // Example: a set that had no fields at SetDataSet has different names once open, so the columns
  // are rebuilt from the fields it now has.
  if (fieldNames() != boundFields_ && !customized_) {
    applyLayout(lastLayout_);
    return;
  }
  applyColumnsToView();  // a reset forgets the sections' widths and hidden state
}

void TqxGridBase::applyColumnsToView() {
  // The flag keeps onSectionResized from writing the sizes set here back into the list.
  applyingView_ = true;
  const GridColumns& columns = model_->Columns();
  for (int i = 0; i < columns.size(); ++i) {
    view_->setColumnHidden(i, !columns.at(i).Visible);
    if (columns.at(i).Visible) view_->setColumnWidth(i, columns.at(i).Width);
  }
  applyingView_ = false;
  // This also empties the cached sums.
  updateFooter();
}

void TqxGridBase::onSectionResized(int logical, int, int newSize) {
  // Zero sizes and hidden sections are ignored, so a hidden column keeps the width it had.
  if (applyingView_ || newSize <= 0 || logical >= model_->Columns().size()) return;
  if (header_->isSectionHidden(logical)) return;
  model_->Columns()[logical].Width = newSize;
}

// Dragged titles move the column in the list itself, so that the column order, the layout text
// and the exports all agree with what the user sees.
void TqxGridBase::onSectionMoved(int, int oldVisual, int newVisual) {
  applyingView_ = true;
  {
    const QSignalBlocker block(header_);
    // The header's own move is undone with its signals blocked, so logical order stays equal to
    // visual order and this slot is not entered again.
    header_->moveSection(newVisual, oldVisual);
  }
  applyingView_ = false;
  const int current = currentColumn();
  // Example: dragging column 3 to position 0 moves list entry 3 to the front, and a current cell
  // in column 3 follows to column 0.
  model_->MoveColumn(oldVisual, newVisual);
  applyColumnsToView();
  if (current == oldVisual) setCurrentColumn(newVisual);
}

// ---------------------------------------------------------------- layouts

QString TqxGridBase::Layout() const { return LayoutText(model_->Columns()); }

void TqxGridBase::SetLayout(const QString& text) {
  layoutGiven_ = true;
  applyLayout(text);
}

void TqxGridBase::LoadLayout(int key) {
  SharedRecordSet->Open(QStringLiteral("select F06 from syscols where F02=:KeyId"), {DBParam("KeyId", key)});
  SetLayout(SharedRecordSet->Value0().toString());
}

bool TqxGridBase::SaveLayout(int key) {
  const QString text = Layout();
  SharedRecordSet->Open(QStringLiteral("select 1 from syscols where F02=:Id"), {DBParam("Id", key)});
  // A null first value means no row has the key, which chooses between update and insert.
  const bool exists = !SharedRecordSet->Value0().isNull();
  int written;
  if (exists)
    written = Database->ExecSQL(QStringLiteral("update syscols set F06=:Value where F02=:KeyId"),
                                {DBParam("KeyId", key), DBParam("Value", text)});
  else
    written = Database->ExecSQL(QStringLiteral("insert into syscols (F02,F06) values (:Id, :S)"),
                                {DBParam("S", text), DBParam("Id", key)});
  // Only exactly one written row counts as saved; SaveLayoutClick reports anything else as not
  // saved.
  return written == 1;
}

// ---------------------------------------------------------------- current row, both ways

int TqxGridBase::currentColumn() const { return view_->currentIndex().isValid() ? view_->currentIndex().column() : -1; }

void TqxGridBase::setCurrentColumn(int column) {
  int row = view_->currentIndex().row();
  // Without a current cell, the model's row for the dataset's current record is used.
  if (row < 0) row = model_->CurrentViewRow();
  if (row < 0 || column < 0 || column >= model_->columnCount()) return;
  // NoUpdate moves the current cell without touching the row marks.
  view_->selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
  view_->scrollTo(model_->index(row, column));
}

void TqxGridBase::syncViewFromDataSet() {
  const int row = model_->CurrentViewRow();
  const QModelIndex current = view_->currentIndex();
  if (row < 0 || model_->columnCount() == 0) return;
  // When the view is already on the dataset's row, the column the user chose is left alone.
  if (current.isValid() && current.row() == row) return;
  // After a reset the view has no current cell: the column the user was in stays.
  int column = current.isValid() ? current.column() : lastColumn_;
  // Example: with columns 0 and 1 hidden the loop stops at 2; if every column is hidden it stops
  // on the last one.
  if (column < 0 || column >= model_->columnCount() || view_->isColumnHidden(column)) {
    column = 0;
    while (column < model_->columnCount() - 1 && view_->isColumnHidden(column)) ++column;
  }
  const QModelIndex target = model_->index(row, column);
  // syncing_ keeps currentCellChanged from moving the dataset back while this call places the
  // view.
  syncing_ = true;
  // The second kind marks the whole current row; the first moves only the current cell and leaves
  // the Ctrl/Shift marks alone.
  const auto flags = secondKind_ ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                 : QItemSelectionModel::NoUpdate;
  view_->selectionModel()->setCurrentIndex(target, flags);
  syncing_ = false;
  view_->scrollTo(target);
}

void TqxGridBase::currentCellChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The column is remembered even while syncing, so it can be restored after a reset.
  if (current.isValid()) lastColumn_ = current.column();
  if (syncing_ || !current.isValid() || current.row() == previous.row()) return;
  if (current.row() == model_->CurrentViewRow()) return;
  // When the dataset refuses the move, the view goes back to the dataset's row.
  if (!RunCommand([&] { model_->MoveDataSetTo(current.row()); })) syncViewFromDataSet();
}

// ---------------------------------------------------------------- footer

void TqxGridBase::setFooterAlwaysShown(bool on) {
  footerAlways_ = on;
  updateFooter();
}

void TqxGridBase::updateFooter() {
  sums_.clear();
  // The footer shows when it is always requested or when any column shows a sum.
  bool any = footerAlways_;
  for (const TGridColumn& c : model_->Columns()) any = any || c.ShowSum;
  footer_->setVisible(any);
  if (any) footer_->update();
}

QString TqxGridBase::FooterText(int column) const {
  const GridColumns& columns = model_->Columns();
  if (column < 0 || column >= columns.size() || !columns.at(column).ShowSum) return QString();
  // All sums are recomputed at once after updateFooter has emptied the cache; later calls only
  // read the cache.
  if (sums_.size() != columns.size()) {
    sums_.clear();
    for (int c = 0; c < columns.size(); ++c) {
      const TField* f = model_->FieldOf(c);
      if (!columns.at(c).ShowSum || !f) {
        sums_ << QString();
        continue;
      }
      double sum = 0;
      for (int r = 0; r < model_->rowCount(); ++r) {
        // A view row without a dataset row takes the field's current value instead.
        const int dsRow = model_->DataSetRow(r);
        sum += (dsRow < 0 ? f->Value() : DataSet()->ValueAt(dsRow, f->Index())).toDouble();
      }
      // A column shown with a number format sums in that format too.
      sums_ << (f->DisplayFormat().isEmpty() ? sumText(sum, f->DataType() == TFieldType::Integer)
                                             : TField::FormatValue(f->DataType(), sum, f->DisplayFormat()));
    }
  }
  return sums_.at(column);
}

// ---------------------------------------------------------------- visible columns

QStringList TqxGridBase::VisibleCaptions() const {
  QStringList out;
  // Captions, widths and field indexes all follow the visible columns in list order, so the export
  // writers can pair them column by column.
  for (const TGridColumn& c : model_->Columns())
    if (c.Visible) out << c.Caption;
  return out;
}

QList<int> TqxGridBase::VisibleColumnFields() const {
  QList<int> out;
  for (const TGridColumn& c : model_->Columns())
    if (c.Visible) out << c.FieldIndex;
  return out;
}

// ---------------------------------------------------------------- commands

bool TqxGridBase::CheckDataSet() {
  if (!DataSet()) {
    ShowInfo(noDataSetText());
    return false;
  }
  if (!DataSet()->Active()) {
    ShowInfo(QStringLiteral("系统提示: 请先打开数据再操作!"));
    return false;
  }
  return true;
}

void TqxGridBase::clearSortMarkers() {
  // Used when the sort dialog's sort replaces the title sort.
  for (TGridColumn& c : model_->Columns()) c.SortMarker = c.SortSeq = 0;
  header_->viewport()->update();
}

void TqxGridBase::SortClick() {
  if (!CheckDataSet()) return;
  // The dialog's sort replaces whatever the titles marked.
  if (RunSortDialog(DataSet())) clearSortMarkers();
}

void TqxGridBase::PickColumnsClick() {
  CheckGridPermission(TGridPermission::PickColumns);
  // The chooser edits the list in place; the view is updated only when it reports a change.
  if (RunColumnChooser(view_, model_->Columns(), secondKind_)) applyColumnsToView();
}

void TqxGridBase::SaveToExcelClick() {
  CheckGridPermission(TGridPermission::Export);
  ExportToExcel();
}

void TqxGridBase::SaveToHtmlClick() {
  CheckGridPermission(TGridPermission::Export);
  ExportToHtml();
}

void TqxGridBase::ExportToExcel() {
  QList<int> widths;
  for (const TGridColumn& c : model_->Columns())
    if (c.Visible) widths << c.Width;
  const QString title = window() ? window()->windowTitle() : QString();
  const QString path = WriteExcelTempFile(title, VisibleCaptions(), widths, DataSet(), VisibleColumnFields());
  // When no program opens the file, the operator is asked where to keep it.
  if (!OpenUrl(QUrl::fromLocalFile(path))) keepUnopenedWorkbook(path, title);
}

void TqxGridBase::ExportToHtml() {
  const QString path = CurrentPrompter().SaveFileName(QStringLiteral("导出到Html网页文件"), QString(),
                                                      QStringLiteral("网页文件 (*.htm *.html)"), QStringLiteral("html"));
  // Cancelling the save dialog exports nothing.
  if (path.isEmpty()) return;
  const int replaced = WriteHtmlTable(path, VisibleCaptions(), DataSet(), VisibleColumnFields());
  // WriteHtmlTable returns how many characters it had to write as references; they are reported
  // once.
  if (replaced > 0)
    ShowInfo(QStringLiteral("有 %1 个字符不能用 GBK 编码保存, 已在网页中写成字符引用 (&#编码;), 浏览器中照常显示.")
                 .arg(replaced));
  // The record count is 0 for a missing or closed dataset; the question text of TqxDBGrid ignores
  // it.
  const int records = DataSet() && DataSet()->Active() ? DataSet()->RecordCount() : 0;
  if (CurrentPrompter().Message(Prompter::Icon::Question, QStringLiteral("确认"), htmlOpenQuestion(records),
                                Prompter::Ok | Prompter::Cancel) == Prompter::Ok)
    OpenUrl(QUrl::fromLocalFile(path));
}
