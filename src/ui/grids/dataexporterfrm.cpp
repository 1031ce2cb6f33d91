/*
 * Runs a two-page export wizard. On the first page the user moves field labels from the available
 * list (ListBox1) to the chosen list (ListBox2) and puts them in order. On the last page the user
 * picks a format and a file. Next on the last page calls checkAndExport, which checks the input
 * and writes the chosen fields with ExportToFile. During the write the bound controls are off and
 * a progress box may appear. Afterwards it offers to open the file. Each list item carries its
 * dataset field index, so the labels serve only for display and for matching.
 */
#include "ui/grids/dataexporterfrm.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <algorithm>
#include <QFileInfo>
#include <QProgressDialog>
#include <QUrl>

#include "data/workcopy/dataset.h"
#include "data/prompter.h"
#include "ui/base/desktopopen.h"
#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/windowplacement.h"
#include "ui_dataexporterfrm.h"

namespace {

// Index of the final page; Next on it finishes instead of advancing.
constexpr int kLastStep = 1;
// Item data role holding the field's index in the dataset, so the export does not depend on label
// text.
constexpr int kFieldRole = Qt::UserRole;

// Bound controls stay quiet while the export walks the records.
class TControlsOff {
public:
  // Disables on construction and re-enables in the destructor, so the controls come back even when
  // the export throws.
  explicit TControlsOff(TDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
  ~TControlsOff() { ds_.EnableControls(); }
  // Not copyable, because a copy would call EnableControls a second time.
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;

private:
  TDataSet& ds_;
};

}  // namespace

TDataExporterFrm::TDataExporterFrm(TDataSet* ds, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDataExporterFrm>()), ds_(ds) {
  ui->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // A null dataset leaves the available list empty; otherwise items follow the dataset's field
  // order.
  for (int i = 0; ds && i < ds->FieldCount(); ++i) {
    auto* item = new QListWidgetItem(ds->Fields(i)->DisplayLabel());
    // Moving items changes their rows, so the field index travels with the item.
    item->setData(kFieldRole, i);
    ui->ListBox1->addItem(item);
  }
  formats_ = new QButtonGroup(this);
  const QList<QRadioButton*> radios{ui->rbFormat0, ui->rbFormat1, ui->rbFormat2, ui->rbFormat3};
  for (int i = 0; i < radios.size(); ++i) {
    // Button id i is the TExportFormat with value i, so RadioGroup1Click casts the id straight
    // back.
    radios[i]->setText(ExportFormatInfo(TExportFormat(i)).Caption);
    formats_->addButton(radios[i], i);
  }

  connect(ui->ListBox1, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
  connect(ui->ListBox2, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
  connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this, Cmd([this] { AddBtn1Click(); }));
  connect(ui->ListBox2, &QListWidget::itemDoubleClicked, this, Cmd([this] { RemoveBtn1Click(); }));
  connect(ui->AddBtn1, &QPushButton::clicked, this, Cmd([this] { AddBtn1Click(); }));
  connect(ui->RemoveBtn1, &QPushButton::clicked, this, Cmd([this] { RemoveBtn1Click(); }));
  connect(ui->upBtn1, &QPushButton::clicked, this, Cmd([this] { upBtn1Click(); }));
  connect(ui->downBtn1, &QPushButton::clicked, this, Cmd([this] { downBtn1Click(); }));
  // The id is passed on inside RunCommand, so errors from a format click are handled like those of
  // the other buttons.
  connect(formats_, &QButtonGroup::idClicked, this, [this](int id) { RunCommand([&] { RadioGroup1Click(id); }); });
  connect(ui->BrowseBtn1, &QPushButton::clicked, this, Cmd([this] { BrowseBtn1Click(); }));
  connect(ui->NxtBtn1, &QPushButton::clicked, this, Cmd([this] { NxtBtn1Click(); }));
  connect(ui->PriBtn1, &QPushButton::clicked, this, Cmd([this] { PriBtn1Click(); }));
  connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->HelpBtn1, &QPushButton::clicked, this, Cmd([this] { ShowHelp(); }));
  InstallHelpKey(this, [this] { ShowHelp(); });
  // No current row in the available list keeps Add disabled until the user picks a field.
  ui->ListBox1->setCurrentRow(-1);
  // Starts on the field page with Back disabled.
  showStep(0);
  updateButtons();
}

TDataExporterFrm::~TDataExporterFrm() = default;

void TDataExporterFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TDataExporterFrm::showEvent(QShowEvent* event) {
  // Centres on the window that opened the dialog, or on the main window when there is none.
  CenterOn(this, parentWidget() ? parentWidget() : MainWindow());
  QDialog::showEvent(event);
}

QString TDataExporterFrm::SelectedFields() const {
  QStringList labels;
  for (int i = 0; i < ui->ListBox2->count(); ++i) labels << ui->ListBox2->item(i)->text();
  // One label per line, in the chosen order; SetSelectedFields reads this form back.
  return labels.join(u'\n');
}

void TDataExporterFrm::SetSelectedFields(const QString& labels) {
  // Each trimmed label moves the first matching available item; unknown labels are skipped. A
  // moved item no longer matches, so a repeated label moves a second field only if one has the
  // same text.
  for (const QString& label : labels.split(u'\n', Qt::SkipEmptyParts)) {
    const QString wanted = label.trimmed();
    for (int i = 0; i < ui->ListBox1->count(); ++i) {
      if (ui->ListBox1->item(i)->text() != wanted) continue;
      moveItem(ui->ListBox1, ui->ListBox2, i);
      break;
    }
  }
}

// Dataset field indexes in the chosen list's order, as ExportToFile receives them.
QList<int> TDataExporterFrm::SelectedFieldIndexes() const {
  QList<int> fields;
  for (int i = 0; i < ui->ListBox2->count(); ++i) fields << ui->ListBox2->item(i)->data(kFieldRole).toInt();
  return fields;
}

void TDataExporterFrm::updateButtons() {
  // Add needs a current row in the available list; Remove, Up and Down need one in the chosen
  // list.
  ui->AddBtn1->setEnabled(ui->ListBox1->count() > 0 && ui->ListBox1->currentRow() >= 0);
  const bool chosen = ui->ListBox2->currentRow() >= 0;
  ui->RemoveBtn1->setEnabled(chosen);
  ui->upBtn1->setEnabled(chosen);
  ui->downBtn1->setEnabled(chosen);
}

// Moves the item to the end of the other list; the item now at its place in this list (or the
// one before, at the end) becomes the selected one.
void TDataExporterFrm::moveItem(QListWidget* from, QListWidget* to, int row) {
  if (row < 0 || row >= from->count()) return;
  to->addItem(from->takeItem(row));
  // Taking row 2 of 3 leaves 2 rows, so row 1 becomes current. Taking the only row gives -1, so
  // nothing is selected.
  from->setCurrentRow(std::min(row, from->count() - 1));
  updateButtons();
}

void TDataExporterFrm::AddBtn1Click() { moveItem(ui->ListBox1, ui->ListBox2, ui->ListBox1->currentRow()); }

void TDataExporterFrm::RemoveBtn1Click() { moveItem(ui->ListBox2, ui->ListBox1, ui->ListBox2->currentRow()); }

void TDataExporterFrm::moveChosen(int delta) {
  const int row = ui->ListBox2->currentRow();
  const int target = row + delta;
  // Up at the first row or Down at the last does nothing.
  if (row < 0 || target < 0 || target >= ui->ListBox2->count()) return;
  // Taking the item out and inserting it at target swaps it with its neighbour: row 3 with delta
  // -1 ends at row 2.
  ui->ListBox2->insertItem(target, ui->ListBox2->takeItem(row));
  ui->ListBox2->setCurrentRow(target);
}

void TDataExporterFrm::upBtn1Click() { moveChosen(-1); }

void TDataExporterFrm::downBtn1Click() { moveChosen(1); }

void TDataExporterFrm::showStep(int step) {
  // Only the current page's tab is visible, so pages change only through Next and Back.
  for (int i = 0; i < ui->PageControl1->count(); ++i) ui->PageControl1->setTabVisible(i, i == step);
  ui->PageControl1->setCurrentIndex(step);
  ui->PriBtn1->setEnabled(step > 0);
  // On the last page Next reads as OK and finishes the export.
  ui->NxtBtn1->setText(step == kLastStep ? QStringLiteral("确定(&N)") : QStringLiteral("下一步(&N)"));
}

void TDataExporterFrm::NxtBtn1Click() {
  const int step = ui->PageControl1->currentIndex();
  // Before the last page, Next only advances and runs no checks.
  if (step < kLastStep) {
    showStep(step + 1);
    return;
  }
  // A failed check or a refused overwrite keeps the dialog open.
  if (checkAndExport()) accept();
}

// Back stops at the first page.
void TDataExporterFrm::PriBtn1Click() { showStep(std::max(0, ui->PageControl1->currentIndex() - 1)); }

void TDataExporterFrm::RadioGroup1Click(int id) {
  format_ = TExportFormat(id);
  const QString name = ui->edtFileName1->text();
  // A typed file name takes the new format's default extension; an empty name stays empty.
  if (!name.isEmpty()) ui->edtFileName1->setText(ChangeFileExt(name, ExportFormatInfo(format_).DefaultExt));
}

void TDataExporterFrm::BrowseBtn1Click() {
  QString filter, ext;
  // Without a chosen format, the file dialog shows no filter and adds no suffix.
  if (format_ != TExportFormat::None) {
    filter = FileDialogFilter(ExportFormatInfo(format_).DialogFilter);
    ext = ExportFormatInfo(format_).DefaultExt;
  }
  // OK asks before it replaces the file; the dialog asking as well would be the same question twice.
  const QString name =
      CurrentPrompter().SaveFileNameNoReplaceQuestion(windowTitle(), ui->edtFileName1->text(), filter, ext);
  // Cancelling the file dialog keeps the typed name.
  if (!name.isEmpty()) ui->edtFileName1->setText(name);
}

// The checks of OK, then the export; false keeps the dialog open.
bool TDataExporterFrm::checkAndExport() {
  // The checks run in order and stop at the first failure, which shows its message.
  if (ui->ListBox2->count() == 0) {
    ShowInfo(QStringLiteral("没有选择任何要导出的列,请返回上一步并选择."));
    return false;
  }
  if (format_ == TExportFormat::None) {
    ShowInfo(QStringLiteral("必须指定要导出的格式."));
    return false;
  }
  // Surrounding spaces are dropped both for the check and for the file that is written.
  const QString fileName = ui->edtFileName1->text().trimmed();
  if (fileName.isEmpty()) {
    ShowInfo(QStringLiteral("必须指定要导出的文件位置."));
    ui->edtFileName1->setFocus();
    return false;
  }
  // Overwriting needs an explicit Yes; closing the question counts as No.
  if (QFileInfo::exists(fileName) &&
      CurrentPrompter().Message(Prompter::Icon::Warning, QStringLiteral("警告"),
                                QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?"),
                                Prompter::Yes | Prompter::No) != Prompter::Yes)
    return false;
  // Without a dataset nothing is written, and the dialog still closes as accepted.
  if (!ds_) return true;

  const QList<int> fields = SelectedFieldIndexes();
  const int records = ds_->RecordCount();
  std::unique_ptr<QProgressDialog> progress;
  TExportProgress onProgress;
  // Only exports with more than ExportProgressStep records get a progress box; otherwise
  // onProgress stays empty.
  if (records > ExportProgressStep) {
    progress = std::make_unique<QProgressDialog>(QStringLiteral("正在导出数据..."), QStringLiteral("取消"), 0, records, this);
    progress->setWindowTitle(windowTitle());
    progress->setWindowModality(Qt::WindowModal);
    // The box appears only if the export runs longer than half a second.
    progress->setMinimumDuration(500);
    progress->setValue(0);
    // Captures progress by reference; the callback is used only inside ExportToFile, before
    // progress is reset.
    onProgress = [&progress](int done, int) {
      progress->setValue(done);
      return !progress->wasCanceled();  // a cancelled export leaves no file behind (EAbort)
    };
  }
  TExportResult result;
  {
    // The inner scope turns the controls back on right after the export, before any message box
    // appears.
    TControlsOff quiet(*ds_);
    result = ExportToFile(*ds_, fields, ExportCaptions(*ds_, fields), format_, fileName, onProgress);
  }
  // Closes the progress box before the result messages.
  progress.reset();

  // Characters that cannot be encoded in GBK are counted by the export and reported here.
  if (result.Unencodable > 0)
    ShowInfo(QStringLiteral("有 %1 个字符不能用 GBK 编码保存, 在文件中已写成 \"?\".").arg(result.Unencodable));
  const QString question =
      QStringLiteral("\r\n数据导出成功,共 ") + QString::number(result.Rows) + QStringLiteral("条记录,是否现在就打开?    ");
  if (CurrentPrompter().Message(Prompter::Icon::Question, QStringLiteral("确认"), question,
                                Prompter::Ok | Prompter::Cancel) == Prompter::Ok)
    OpenWithDesktop(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
  return true;
}
