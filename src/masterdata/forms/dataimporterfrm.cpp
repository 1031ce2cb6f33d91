/*
 * Runs a four-page import wizard over a TImportJob. The operator picks a workbook, then a sheet
 * (shown read-only through TSheetModel), then ties target fields to sheet columns, and finally
 * corrects the records in an editable grid bound to the job's target query. Each press of Next
 * runs the step of the page being left and moves on only when that step succeeds; Prior only
 * switches pages. The sheet model points into the job's sheets, so it is emptied before any call
 * that closes or replaces them.
 */
#include "masterdata/forms/dataimporterfrm.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include "data/errors.h"
#include "data/prompter.h"
#include "masterdata/importer.h"
#include "masterdata/itemset.h"
#include "ui/base/desktopopen.h"
#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/base/windowplacement.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"
#include "ui/grids/qxdbgrid.h"
#include "ui_dataimporterfrm.h"

namespace {

// These values are tab indices of PageControl1; showPage and NextBtnClick compare them with its
// current index.
enum { kPrepare, kSource, kMapping, kPreview, kLastPage = kPreview };

// The background of a preview cell the import would refuse.
const QColor kFaultColor(255, 199, 206);

// The chosen sheet as the read-only source grid shows it: the first-row titles over the rows,
// each value shown the way a record field of its kind would show it.
class TSheetModel : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  // The reset makes the view drop everything it read from the previous sheet; nullptr leaves an
  // empty grid.
  void SetSheet(const TSheet* sheet) {
    beginResetModel();
    sheet_ = sheet;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // The model is a flat table: a valid parent has no rows, and without a sheet there are none at
    // all.
    return parent.isValid() || !sheet_ ? 0 : int(sheet_->Rows.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() || !sheet_ ? 0 : int(sheet_->Columns.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!sheet_ || !index.isValid()) return {};
    const QVariant& v = sheet_->Rows[index.row()][index.column()];
    // Values are formatted by the type of their variant, so a sheet double shows like a float
    // field and a date like a date-time field. Doubles are also right-aligned.
    if (role == Qt::DisplayRole) return TField::FormatValue(kindOf(v), v);
    if (role == Qt::TextAlignmentRole && kindOf(v) == TFieldType::Float)
      return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || !sheet_) return {};
    if (orientation == Qt::Horizontal) return sheet_->Columns.value(section);
    // Rows are numbered from 1, so section 0 shows 1. Columns.value gives an empty title for a
    // section past the end of the list.
    return section + 1;
  }

private:
  // Anything that is not a double, boolean, date or date-time, integers included, is formatted as
  // a wide string.
  static TFieldType kindOf(const QVariant& v) {
    switch (v.typeId()) {
      case QMetaType::Double: return TFieldType::Float;
      case QMetaType::Bool: return TFieldType::Boolean;
      case QMetaType::QDate:
      case QMetaType::QDateTime: return TFieldType::DateTime;
      default: return TFieldType::WideString;
    }
  }
  const TSheet* sheet_ = nullptr;
};

}  // namespace

TDataImporterFrm::TDataImporterFrm(std::unique_ptr<TImportJob> job, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDataImporterFrm>()), job_(std::move(job)) {
  ui->setupUi(this);
  // Removes the title bar's help button; help comes from the Help button and the help key.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // Stays hidden until startProgress shows it for a long step.
  ui->ProgressBar1->hide();
  ui->edtTemplate1->setText(job_->TemplateFile());

  auto* model = new TSheetModel(this);
  sheetModel_ = model;
  ui->grdSource1->setModel(model);
  ui->grdSource1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

  ui->lstMapping1->setColumnCount(2);
  ui->lstMapping1->setHorizontalHeaderLabels({QStringLiteral("目标字段"), QStringLiteral("源字段")});
  ui->lstMapping1->verticalHeader()->hide();
  // The target column starts 150 pixels wide and can be resized; the source column takes the rest
  // of the width.
  ui->lstMapping1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  ui->lstMapping1->horizontalHeader()->setStretchLastSection(true);
  ui->lstMapping1->setColumnWidth(0, 150);

  setupPreviewGrid();

  connect(ui->btnNext1, &QPushButton::clicked, this, Cmd([this] { NextBtnClick(); }));
  connect(ui->btnPrior1, &QPushButton::clicked, this, Cmd([this] { PriorBtnClick(); }));
  connect(ui->btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp1, &QPushButton::clicked, this, Cmd([this] { ShowHelp(); }));
  connect(ui->btnBrowse1, &QPushButton::clicked, this, Cmd([this] { BrowseBtnClick(); }));
  connect(ui->btnOpen1, &QPushButton::clicked, this, Cmd([this] { OpenBtnClick(); }));
  connect(ui->cbxTables1, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { RunCommand([&] { TableChange(index); }); });
  InstallHelpKey(this, [this] { ShowHelp(); });
  // Only the first page is visible until Next succeeds.
  showPage(kPrepare);
}

TDataImporterFrm::~TDataImporterFrm() {
  // The source grid reads the job's sheets: let go of them before the job goes.
  static_cast<TSheetModel*>(sheetModel_)->SetSheet(nullptr);
}

void TDataImporterFrm::setupPreviewGrid() {
  grid_ = new TqxDBGrid(ui->TabSheet4);
  grid_->setObjectName(QStringLiteral("grdPreview1"));
  ui->PreviewArea->addWidget(grid_);
  // The grid is bound to the job's target query, so edits made here change the very records
  // ImportRows inserts.
  grid_->SetDataSet(job_->Target()->Query());
  grid_->SetReadOnly(false);
  // The key is given by the import itself; a typed one would turn the insert into an update.
  grid_->SetColumnReadOnly(job_->Target()->IdFld, true);
  // Narrower than the field sizes suggest, so that most columns of a record fit at once.
  for (TGridColumn& c : grid_->Columns()) c.Width = qMin(c.Width, c.FieldName == QLatin1String("Id") ? 40 : 110);
  grid_->ColumnsChanged();

  // The row headers are the "hard column" of the notes below the grid: a press marks a row,
  // dragging marks a range, Ctrl and Shift add to the marks.
  QHeaderView* rows = grid_->View()->verticalHeader();
  rows->show();
  rows->setDefaultSectionSize(grid_->View()->fontMetrics().height() + 6);
  rows->setMinimumWidth(22);
  connect(rows, &QHeaderView::sectionPressed, this, [this](int row) { headerPressed(row); });
  connect(rows, &QHeaderView::sectionEntered, this, [this](int row) { headerEntered(row); });

  TqxPopupMenu* menu = grid_->PopupMenuQx();
  // The grid's own menu items are removed. batchAction_ is kept so updateMenu can enable or
  // disable it just before the menu opens.
  menu->ClearMenuItems();
  batchAction_ = menu->AddMenuItem(QStringLiteral("批量修改选中行的该栏值"), [this] { BatchChangeClick(); });
  menu->AddMenuItem(QStringLiteral("删除"), [this] { DeleteRowsClick(); });
  connect(menu, &QMenu::aboutToShow, this, [this] { updateMenu(); });

  // Faults are marked from the values as they are now, so a corrected cell loses its mark at once.
  if (auto* delegate = qobject_cast<TGridDelegate*>(grid_->View()->itemDelegate()))
    delegate->BackgroundOf = [this](const QModelIndex& index) {
      // Cells without a fault are given an invalid QColor; faulty ones get kFaultColor.
      return faultOfCell(index).isEmpty() ? QColor() : kFaultColor;
    };
  // Tool-tip events over the cells now reach eventFilter, which shows the cell's fault text.
  grid_->View()->viewport()->installEventFilter(this);
  faultNoteTimer_ = new QTimer(this);
  faultNoteTimer_->setSingleShot(true);
  // A single shot with zero interval: each of the three signals below only restarts it. A reset
  // followed by many row changes in the same pass therefore counts the faults once, when control
  // returns to the event loop.
  faultNoteTimer_->setInterval(0);
  connect(faultNoteTimer_, &QTimer::timeout, this, [this] { updateFaultNote(); });
  TDataSet* ds = job_->Target()->Query();
  connect(ds, &TDataSet::DataReset, faultNoteTimer_, qOverload<>(&QTimer::start));
  connect(ds, &TDataSet::RowChanged, faultNoteTimer_, qOverload<>(&QTimer::start));
  connect(ds, &TDataSet::RowsRemoved, faultNoteTimer_, qOverload<>(&QTimer::start));
}

QString TDataImporterFrm::faultOfCell(const QModelIndex& index) const {
  if (!index.isValid()) return QString();
  // The view row is mapped to the dataset's row. A negative row or a column without a field counts
  // as no fault.
  const int row = grid_->Model()->DataSetRow(index.row());
  const TField* field = grid_->Model()->FieldOf(index.column());
  return row < 0 || !field ? QString() : job_->FaultAt(row, field);
}

void TDataImporterFrm::updateFaultNote() {
  const int count = int(job_->Faults().size());
  ui->lblFaults1->setText(
      QStringLiteral("有%1个单元格标成了红色: 文字超过了该栏的长度, 或数值超出了范围 (鼠标停在单元格上可见详情). "
                     "请修改它们; 超长的文字也可在完成时截短.")
          .arg(count));
  // The note is hidden when no cell is faulty.
  ui->lblFaults1->setVisible(count > 0);
}

bool TDataImporterFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched == grid_->View()->viewport()) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString fault = faultOfCell(grid_->View()->indexAt(help->pos()));
    if (!fault.isEmpty()) {
      QToolTip::showText(help->globalPos(), fault, grid_->View()->viewport());
      // Returning true ends the tool-tip event here, so the fault text takes the place of any tip
      // the grid would show.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

int TDataImporterFrm::PageIndex() const { return ui->PageControl1->currentIndex(); }

void TDataImporterFrm::ShowHelp(const QString& topic) {
  ShowHelpFor(this, topic.isEmpty() ? QStringLiteral("DataImporter") : topic);
}

void TDataImporterFrm::showEvent(QShowEvent* event) {
  // The dialog is centred each time it is shown: on its parent, or on the main window when it has
  // none.
  CenterOn(this, parentWidget() ? parentWidget() : MainWindow());
  QDialog::showEvent(event);
}

// ---------------------------------------------------------------- pages

void TDataImporterFrm::showPage(int page) {
  // Hiding every other tab keeps the operator from skipping a step by clicking a tab.
  for (int i = 0; i < ui->PageControl1->count(); ++i) ui->PageControl1->setTabVisible(i, i == page);
  ui->PageControl1->setCurrentIndex(page);
  ui->btnPrior1->setEnabled(page > kPrepare);
  ui->btnNext1->setText(page == kLastPage ? QStringLiteral("完成(&N)") : QStringLiteral("下一步(&N)"));
}

void TDataImporterFrm::NextBtnClick() {
  // Each case runs the step of the page being left. A step that returns false or throws keeps the
  // wizard on its current page.
  switch (PageIndex()) {
    case kPrepare:
      if (connectWorkbook()) showPage(kSource);
      break;
    case kSource:
      // Without a source sheet there is nothing to map, so the operator is asked to choose one
      // that can be read.
      if (!job_->Source()) {
        ShowInfo(QStringLiteral("请选择一个能读取的表."));
        break;
      }
      BuildMapping();
      showPage(kMapping);
      break;
    case kMapping:
      LoadPreview();
      showPage(kPreview);
      break;
    case kPreview:
      // False means a cell must be corrected first, so the wizard stays on the preview.
      if (!ImportRows()) break;
      CurrentPrompter().Message(Prompter::Icon::Information, QStringLiteral("提示"), TImportJob::DoneText(),
                                Prompter::Ok);
      // Closes with OK only after the import reports success.
      accept();
      break;
  }
}

// Going back recomputes nothing; going forward again repeats the step of the page left.
void TDataImporterFrm::PriorBtnClick() { showPage(qMax(0, PageIndex() - 1)); }

// ---------------------------------------------------------------- page 1

void TDataImporterFrm::BrowseBtnClick() {
  const QString current = ui->edtFileName1->text().trimmed();
  // The file dialog opens in the folder of the file already typed, or with no folder given when
  // the box is empty.
  const QString dir = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
  const QString name =
      CurrentPrompter().OpenFileName(windowTitle(), dir, QStringLiteral("Excel文件(*.xls *.xlsx)"));
  // A cancelled dialog gives an empty name and leaves the box unchanged. A chosen name is shown
  // with the platform's separators, such as backslashes on Windows.
  if (!name.isEmpty()) ui->edtFileName1->setText(QDir::toNativeSeparators(name));
}

void TDataImporterFrm::OpenBtnClick() {
  // The workbook is let go first, as when the source were the template itself.
  static_cast<TSheetModel*>(sheetModel_)->SetSheet(nullptr);
  // The sheet list goes away with the closed workbook, so Next must connect again before page 2
  // has any sheets.
  ui->cbxTables1->clear();
  job_->CloseWorkbook();
  const QFileInfo file(ui->edtTemplate1->text());
  // Only the template's file name is passed, not the folder shown in the box.
  OpenProgramFile(file.fileName());
}

bool TDataImporterFrm::connectWorkbook() {
  // Everything read from an earlier workbook is cleared first: the source grid, the sheet list and
  // the mapping rows.
  static_cast<TSheetModel*>(sheetModel_)->SetSheet(nullptr);
  ui->cbxTables1->clear();
  ui->lstMapping1->setRowCount(0);
  bool connected = false;
  try {
    connected = job_->Connect(ui->edtFileName1->text().trimmed());
  } catch (const EError& e) {
    // A workbook that cannot be read (damaged, or more than is read at once) is the operator's
    // to mend, not a defect of the program.
    ShowInfo(e.Message());
    // When only the first sheet failed, another one may be chosen instead.
    if (job_->TableNames().size() > 1) {
      ui->cbxTables1->addItems(job_->TableNames());
      // No entry is selected, so picking any sheet (the first one too) fires activated and runs
      // TableChange.
      ui->cbxTables1->setCurrentIndex(-1);
      showSource();
      return true;
    }
  }
  // This is also reached when the workbook failed with at most one sheet name. The wizard then
  // stays on page 1 with focus on the file name.
  if (!connected) {
    ui->edtFileName1->setFocus();
    return false;
  }
  ui->cbxTables1->addItems(job_->TableNames());
  // The list shows the sheet the job chose when it connected.
  ui->cbxTables1->setCurrentIndex(job_->TableIndex());
  showSource();
  return true;
}

// ---------------------------------------------------------------- page 2

void TDataImporterFrm::TableChange(int index) {
  // The grid lets go of the sheet before it is replaced; a sheet that cannot be read leaves it empty.
  static_cast<TSheetModel*>(sheetModel_)->SetSheet(nullptr);
  try {
    job_->SelectTable(index);
  } catch (const EError& e) {
    ShowInfo(e.Message());
  }
  showSource();
}

void TDataImporterFrm::showSource() {
  static_cast<TSheetModel*>(sheetModel_)->SetSheet(job_->Source());
  // Columns first fit their contents and are then held between 60 and 200 pixels: a 15-pixel
  // column widens to 60, and a 350-pixel one narrows to 200.
  ui->grdSource1->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
  for (int c = 0; c < sheetModel_->columnCount(); ++c)
    ui->grdSource1->setColumnWidth(c, qBound(60, ui->grdSource1->columnWidth(c), 200));
}

void TDataImporterFrm::BuildMapping() {
  // The job works out the ties between fields and columns; fillMapping then shows them for the
  // operator to change.
  job_->BuildMapping();
  fillMapping();
}

// ---------------------------------------------------------------- page 3

void TDataImporterFrm::fillMapping() {
  const QVector<TMappingRow>& mapping = job_->Mapping();
  QStringList choices{QString()};  // the blank entry: the column is not imported
  for (const QString& title : job_->SourceTitles())
    if (!title.isEmpty() && !choices.contains(title)) choices << title;

  // Shrinking to zero rows first drops the old combo boxes before the new rows get their own.
  ui->lstMapping1->setRowCount(0);
  ui->lstMapping1->setRowCount(int(mapping.size()));
  for (int i = 0; i < mapping.size(); ++i) {
    auto* label = new QTableWidgetItem(mapping[i].Label);
    label->setFlags(Qt::ItemIsEnabled);
    ui->lstMapping1->setItem(i, 0, label);
    auto* box = new QComboBox(ui->lstMapping1);
    box->setObjectName(QStringLiteral("cbxSource%1").arg(i));
    box->addItems(choices);
    // A source missing from the choices gives indexOf -1, which qMax turns into the blank entry.
    // The index is set before the signal is connected, so showing the job's choice does not write
    // back to the job.
    box->setCurrentIndex(qMax(0, int(choices.indexOf(mapping[i].Source))));
    // Each change goes straight to the job under index i. This equals the mapping index because
    // the rows are filled in mapping order.
    connect(box, &QComboBox::currentTextChanged, this, [this, i](const QString& text) {
      job_->SetMappingSource(i, text);
    });
    ui->lstMapping1->setCellWidget(i, 1, box);
  }
  ui->lstMapping1->resizeRowsToContents();
}

void TDataImporterFrm::LoadPreview() {
  const TSheet* source = job_->Source();
  // The bar counts the sheet's rows; with no source it runs from 0 to 1.
  const auto progress = startProgress(source ? int(source->Rows.size()) : 0);
  try {
    job_->LoadPreview(progress);
  } catch (...) {
    stopProgress();
    throw;
  }
  stopProgress();
}

// ---------------------------------------------------------------- page 4

bool TDataImporterFrm::ImportRows() {
  grid_->View()->setFocus();  // an open cell editor hands its text over first
  TDataSet* ds = job_->Target()->Query();
  ds->UpdateRecord();
  // The bar counts the target query's records, or runs from 0 to 1 when the query is closed.
  const auto progress = startProgress(ds->Active() ? ds->RecordCount() : 0);
  bool done = false;
  try {
    done = job_->ImportRows(progress);
  } catch (...) {
    stopProgress();
    throw;
  }
  stopProgress();
  return done;
}

// The rows marked in the grid; the current row when none is marked.
QVector<TBookmark> TDataImporterFrm::chosenRows() const {
  TDataSet* ds = job_->Target()->Query();
  QVector<TBookmark> rows;
  // A closed or empty query gives no rows, so the commands that use this method return without
  // asking anything.
  if (!ds->Active() || ds->IsEmpty()) return rows;
  // Marked view rows become bookmarks, which SetRowsValue, DeleteRows and markRows resolve back to
  // records.
  for (int r : grid_->SelectedRows()) rows << ds->BookmarkAt(r);
  if (rows.isEmpty()) rows << ds->GetBookmark();
  return rows;
}

void TDataImporterFrm::updateMenu() {
  const int column = grid_->View()->currentIndex().column();
  // The action is disabled when there is no current cell (column -1) and for columns the model
  // does not allow to be edited.
  batchAction_->setEnabled(column >= 0 && grid_->Model()->ColumnEditable(column));
}

void TDataImporterFrm::BatchChangeClick() {
  const int column = grid_->View()->currentIndex().column();
  // The checks are repeated here because the action's state was set when the menu opened.
  if (column < 0 || !grid_->Model()->ColumnEditable(column)) return;
  const QVector<TBookmark> rows = chosenRows();
  if (rows.isEmpty()) return;
  QString value;
  // The value starts empty and is applied as typed text to every chosen row; a cancel changes
  // nothing.
  if (!CurrentPrompter().InputQuery(QStringLiteral("批量修改"), grid_->Columns().at(column).Caption, value)) return;
  // This is read before the change, while the marks still exist. A lone current row is not marked
  // afterwards.
  const bool marked = !grid_->SelectedRows().isEmpty();
  job_->SetRowsValue(grid_->Model()->FieldOf(column), rows, value);
  // The grid is redrawn afresh after the change; the same rows stay marked for the next one.
  if (marked) markRows(rows);
}

void TDataImporterFrm::markRows(const QVector<TBookmark>& rows) {
  TDataSet* ds = job_->Target()->Query();
  QItemSelectionModel* selection = grid_->View()->selectionModel();
  const QAbstractItemModel* model = grid_->View()->model();
  QItemSelection marks;
  for (TBookmark b : rows) {
    // Rows the view does not show map to -1 and are skipped.
    const int row = grid_->Model()->ViewRowOfDataSetRow(ds->RowOfBookmark(b));
    if (row >= 0) marks.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
  }
  selection->select(marks, QItemSelectionModel::ClearAndSelect);
}

void TDataImporterFrm::DeleteRowsClick() {
  const QVector<TBookmark> rows = chosenRows();
  if (rows.isEmpty()) return;
  if (CurrentPrompter().Message(Prompter::Icon::Warning, QStringLiteral("确认"), QStringLiteral("确定要删除所选中的行吗?"),
                                Prompter::Ok | Prompter::Cancel) != Prompter::Ok)
    return;
  grid_->View()->selectionModel()->clearSelection();
  job_->DeleteRows(rows);
}

void TDataImporterFrm::headerPressed(int row) {
  QItemSelectionModel* selection = grid_->View()->selectionModel();
  const QAbstractItemModel* model = grid_->View()->model();
  // A whole row, from the first column to the last, is one mark.
  const QItemSelection line(model->index(row, 0), model->index(row, model->columnCount() - 1));
  const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
  // Shift with an anchor marks the range from the anchor and keeps the anchor, so another
  // Shift-press reshapes the same range.
  if ((mods & Qt::ShiftModifier) && anchorRow_ >= 0) {
    headerEntered(row);
    return;
  }
  if (mods & Qt::ControlModifier) {
    // Ctrl flips this one row and keeps the other marks; a plain press leaves only this row
    // marked.
    selection->select(line, QItemSelectionModel::Toggle);
  } else {
    selection->select(line, QItemSelectionModel::ClearAndSelect);
  }
  // The pressed row becomes the anchor for a drag and for later Shift-presses.
  anchorRow_ = row;
}

void TDataImporterFrm::headerEntered(int row) {
  // Nothing happens until some header has been pressed.
  if (anchorRow_ < 0) return;
  QItemSelectionModel* selection = grid_->View()->selectionModel();
  const QAbstractItemModel* model = grid_->View()->model();
  // The range is ordered either way: anchor 5 with row 2 marks rows 2 to 5, and so does anchor 2
  // with row 5.
  const int from = qMin(anchorRow_, row), to = qMax(anchorRow_, row);
  const QItemSelection range(model->index(from, 0), model->index(to, model->columnCount() - 1));
  // With Ctrl the range is added to the earlier marks; otherwise it replaces them.
  const QItemSelectionModel::SelectionFlags flags =
      (QApplication::keyboardModifiers() & Qt::ControlModifier) ? QItemSelectionModel::Select
                                                                : QItemSelectionModel::ClearAndSelect;
  selection->select(range, flags);
}

// ---------------------------------------------------------------- progress

std::function<void(int)> TDataImporterFrm::startProgress(int maximum) {
  // The maximum is at least 1, so an empty job still gets a valid range.
  ui->ProgressBar1->setRange(0, qMax(1, maximum));
  ui->ProgressBar1->setValue(0);
  ui->ProgressBar1->show();
  // The bar paints itself when its value changes; a step in a hundred is enough to see it move.
  const int step = qMax(1, maximum / 100);
  QProgressBar* bar = ui->ProgressBar1;
  // The callback holds the bar pointer and the numbers by value, so it stays usable after this
  // method returns, for as long as the dialog lives.
  return [bar, step, maximum](int done) {
    if (done % step == 0 || done == maximum) bar->setValue(done);
  };
}

void TDataImporterFrm::stopProgress() { ui->ProgressBar1->hide(); }
