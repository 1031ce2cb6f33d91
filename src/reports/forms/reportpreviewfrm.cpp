/*
 * Wraps the print preview dialog around one prepared report. A printer set to the template's page
 * layout backs the preview, and each repaint request prints the report onto the preview's printer
 * inside a command. The constructor adds four export actions to the dialog's tool bar. Each export
 * asks for a file name through the current prompter and passes it to one of the report's writers;
 * an empty name is taken as a cancel and nothing is written. A warning label lists the report's
 * unresolved names above the pages and is hidden when that list is empty.
 */
#include "reports/forms/reportpreviewfrm.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPrinter>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QToolBar>
#include <QDir>

#include "data/errors.h"
#include "data/prompter.h"
#include "reports/preparedreport.h"
#include "ui/base/command.h"
#include "ui/base/help.h"

namespace {

// Uses a high-resolution printer laid out on the template's page, with the job named by the screen
// document's title metadata.
std::unique_ptr<QPrinter> printerFor(const TPreparedReport& report) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPageLayout(report.Template().Page);
  printer->setDocName(report.Document()->metaInformation(QTextDocument::DocumentTitle));
  return printer;
}

// Gives an empty string when the operator cancels, and every caller then does nothing.
QString saveName(const QString& caption, const QString& filter, const QString& suffix) {
  return CurrentPrompter().SaveFileName(caption, QString(), filter, suffix);
}

}  // namespace

// The printer is built as an argument before the delegated constructor runs, so the base dialog
// gets a live pointer, and printer_ then keeps it alive for the dialog's lifetime.
TReportPreviewFrm::TReportPreviewFrm(TPreparedReport& report, QWidget* parent)
    : TReportPreviewFrm(report, printerFor(report), parent) {}

TReportPreviewFrm::TReportPreviewFrm(TPreparedReport& report, std::unique_ptr<QPrinter> printer, QWidget* parent)
    : QPrintPreviewDialog(printer.get(), parent), report_(report), printer_(std::move(printer)) {
  setObjectName(QStringLiteral("ReportPreviewFrm"));
  setWindowTitle(QStringLiteral("打印预览"));
  // The preview requests pages again whenever it repaints, for example after a zoom or page set-up
  // change; each request lays the report out anew on that printer and runs inside RunCommand.
  connect(this, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { RunCommand([this, p] { report_.Print(p); }); });
  // The export actions are added only when the dialog's tool bar is found among its children.
  addExports();
  warning_ = new QLabel(report.Warning(), this);
  warning_->setObjectName(QStringLiteral("lblWarning1"));
  warning_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; background: #fff4d6; padding: 4px; }"));
  warning_->setWordWrap(true);
  // The label is created even when hidden, so WarningLabel returns it whether or not there is a
  // warning.
  warning_->setVisible(!report.Warning().isEmpty());
  // Under the tool bar, right above the pages: the dialog keeps both in a main window.
  if (auto* frame = findChild<QMainWindow*>(); frame && frame->centralWidget()) {
    // The former central widget holds the page view; it moves into a margin-free column under the
    // label with stretch 1, so the label takes only its own height.
    auto* holder = new QWidget(frame);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(warning_);
    column->addWidget(frame->takeCentralWidget(), 1);
    frame->setCentralWidget(holder);
  } else if (layout()) {
    // This fallback is used when there is no main window with a central widget: the label goes to
    // the end of the dialog's own layout.
    layout()->addWidget(warning_);
  }
  resize(960, 760);
}

TReportPreviewFrm::~TReportPreviewFrm() = default;

void TReportPreviewFrm::addExports() {
  QToolBar* bar = findChild<QToolBar*>();
  if (!bar) return;
  bar->addSeparator();
  // Each action gets an object name so it can be found by name, and its member function is wrapped
  // with Cmd like the program's other commands.
  const auto add = [&](const char* name, const QString& text, const QString& tip, void (TReportPreviewFrm::*slot)()) {
    QAction* a = bar->addAction(text);
    a->setToolTip(tip);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, Cmd([this, slot] { (this->*slot)(); }));
  };
  add("actPdf1", QStringLiteral("PDF"), QStringLiteral("导出为 PDF 文件"), &TReportPreviewFrm::ExportPdf);
  add("actImages1", QStringLiteral("图片"), QStringLiteral("每页导出为一张 PNG 或 JPEG 图片"), &TReportPreviewFrm::ExportImages);
  add("actOdf1", QStringLiteral("ODF"), QStringLiteral("导出为 ODF 文本文档"), &TReportPreviewFrm::ExportOdf);
  add("actXlsx1", QStringLiteral("Excel"), QStringLiteral("把明细导出为 Excel 工作簿"), &TReportPreviewFrm::ExportXlsx);
}

void TReportPreviewFrm::ExportPdf() {
  const QString file = saveName(QStringLiteral("导出 PDF"), QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
  if (!file.isEmpty()) report_.WritePdf(file);
}

void TReportPreviewFrm::ExportImages() {
  const QString file = saveName(QStringLiteral("导出图片"), QStringLiteral("PNG 图片 (*.png);;JPEG 图片 (*.jpg)"),
                                QStringLiteral("png"));
  if (file.isEmpty()) return;
  // Pages are rendered at 150 dpi. QImage::save picks PNG or JPEG from the file's suffix.
  const QList<QImage> pages = report_.PageImages(150);
  const QFileInfo info(file);
  // For example, three pages saved as out.png give out-1.png, out-2.png and out-3.png in the same
  // folder, while a single page keeps the chosen name.
  for (int i = 0; i < pages.size(); ++i) {
    // More than one page: name-1.png, name-2.png, ...
    const QString name = pages.size() == 1 ? file
                                           : info.dir().filePath(QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(i + 1).arg(info.suffix()));
    // The first failed save throws, and the pages saved before it stay on disk.
    if (!pages[i].save(name)) throw EError(QStringLiteral("无法写入文件 %1.").arg(name));
  }
}

void TReportPreviewFrm::ExportOdf() {
  const QString file = saveName(QStringLiteral("导出 ODF 文档"), QStringLiteral("ODF 文本 (*.odt)"), QStringLiteral("odt"));
  if (!file.isEmpty()) report_.WriteOdf(file);
}

void TReportPreviewFrm::ExportXlsx() {
  const QString file = saveName(QStringLiteral("导出明细到 Excel"), QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx"));
  // This export throws EError when the template has no lines row.
  if (!file.isEmpty()) report_.WriteLinesXlsx(file);
}

void TReportPreviewFrm::keyPressEvent(QKeyEvent* event) {
  // F1 opens help for this dialog inside a command; every other key goes to the preview dialog.
  if (event->key() == Qt::Key_F1) {
    RunCommand([this] { ShowHelpFor(this, QString()); });
    return;
  }
  QPrintPreviewDialog::keyPressEvent(event);
}
