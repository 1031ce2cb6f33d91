/*
 * Dialog for editing a report template held by a TRep: the body in a rich-text editor, plus a
 * header line and a footer line. LoadFromRep copies the runner's template into the widgets, and
 * StoreToRep copies them back. The live preview and the full preview each build a copy of the
 * template from the widgets and leave the runner's template as it is. Each edit sets the modified
 * flag and restarts a 400 ms single-shot timer, so the preview is rebuilt once typing pauses.
 * Closing with unsaved changes asks whether to save.
 */
#include "reports/forms/reportdesignerfrm.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/prompter.h"
#include "data/workcopy/dataset.h"
#include "reports/forms/reportpreviewfrm.h"
#include "reports/reportdocument.h"
#include "reports/rep.h"
#include "ui/base/command.h"
#include "ui/base/help.h"
#include "ui/base/runmodal.h"

namespace {

QString dataSetCaption(const QString& name) {
  // d0 and d1 get captions naming the document header and the detail lines; any other set name is
  // shown as it is.
  if (name == QLatin1String("d0")) return QStringLiteral("%1  单据头").arg(name);
  if (name == QLatin1String("d1")) return QStringLiteral("%1  明细").arg(name);
  return name;
}

QTreeWidgetItem* fieldItem(QTreeWidgetItem* parent, const QString& caption, const QString& token) {
  // The token is shown in column 1 and also stored as UserRole data on column 0. The double-click
  // handler reads only the UserRole, so group rows, which carry none, insert nothing.
  auto* item = new QTreeWidgetItem(parent, {caption, token});
  item->setData(0, Qt::UserRole, token);
  return item;
}

}  // namespace

TReportDesignerFrm::TReportDesignerFrm(TRep& rep, QWidget* parent)
    : QDialog(parent), rep_(rep), previewTimer_(new QTimer(this)) {
  setObjectName(QStringLiteral("ReportDesignerFrm"));
  setWindowTitle(QStringLiteral("报表设计"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* fileBar = new QToolBar(this);
  auto* formatBar = new QToolBar(this);
  fileBar->setObjectName(QStringLiteral("ToolBar1"));
  formatBar->setObjectName(QStringLiteral("ToolBar2"));
  layout->addWidget(fileBar);
  layout->addWidget(formatBar);

  auto* margins = new QFormLayout;
  header_ = new QLineEdit(this);
  header_->setObjectName(QStringLiteral("edtHeader1"));
  header_->setPlaceholderText(QStringLiteral("每页顶端打印的一行, 可含字段, 如 [u_Company]"));
  footer_ = new QLineEdit(this);
  footer_->setObjectName(QStringLiteral("edtFooter1"));
  footer_->setPlaceholderText(QStringLiteral("每页底端打印的一行, 如 第[Page]页 共[Pages]页"));
  margins->addRow(QStringLiteral("页眉:"), header_);
  margins->addRow(QStringLiteral("页脚:"), footer_);
  layout->addLayout(margins);

  auto* splitter = new QSplitter(this);
  // Each pane under a caption, so the template and its live preview are not taken for each other.
  const auto pane = [splitter](const QString& caption, QWidget* content) {
    auto* box = new QWidget(splitter);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new QLabel(caption, box));
    content->setParent(box);
    column->addWidget(content, 1);
  };
  fields_ = new QTreeWidget(this);
  fields_->setObjectName(QStringLiteral("tvFields1"));
  fields_->setHeaderLabels({QStringLiteral("字段"), QStringLiteral("插入")});
  fields_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  editor_ = new QTextEdit(this);
  editor_->setObjectName(QStringLiteral("edtReport1"));
  // The editor's document is a TReportDocument owned by the editor, with undo enabled so the undo
  // and redo actions have a history to walk.
  auto* doc = new TReportDocument(editor_);
  doc->setUndoRedoEnabled(true);
  editor_->setDocument(doc);
  editor_->setAcceptRichText(true);
  preview_ = new QTextBrowser(this);
  preview_->setObjectName(QStringLiteral("browserPreview1"));
  // The preview renders into its own TReportDocument, separate from the editor's, so merged data
  // never enters the template.
  preview_->setDocument(new TReportDocument(preview_));
  pane(QStringLiteral("字段 (双击插入)"), fields_);
  pane(QStringLiteral("样式"), editor_);
  pane(QStringLiteral("预览 (当前单据)"), preview_);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 3);
  splitter->setStretchFactor(2, 2);
  splitter->setSizes({230, 620, 430});
  layout->addWidget(splitter, 1);

  // The tool bars must exist before LoadFromRep, because its syncFormatControls uses bold_,
  // fontBox_ and sizeBox_. LoadFromRep also runs before the change signals are connected, so the
  // first load neither marks the dialog modified nor starts the timer.
  buildToolBars(fileBar, formatBar);
  buildFieldList();
  LoadFromRep();

  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(400);
  // Because the timer is single-shot and restarted on every change, a burst of edits produces one
  // preview rebuild 400 ms after the last edit.
  connect(previewTimer_, &QTimer::timeout, this, Cmd([this] { UpdateLivePreview(); }));
  const auto changed = [this] {
    setModified(true);
    previewTimer_->start();
  };
  connect(editor_->document(), &QTextDocument::contentsChanged, this, changed);
  // textEdited, unlike textChanged, is not emitted by setText, so LoadFromRep filling the header
  // and footer does not count as an edit.
  connect(header_, &QLineEdit::textEdited, this, changed);
  connect(footer_, &QLineEdit::textEdited, this, changed);
  // Keeps the bold, italic, underline, font and size controls in step with the text under the
  // cursor as it moves.
  connect(editor_, &QTextEdit::currentCharFormatChanged, this, [this] { syncFormatControls(); });
  connect(fields_, &QTreeWidget::itemDoubleClicked, this, Cmd([this] {
            const QTreeWidgetItem* item = fields_->currentItem();
            // Only items carrying a UserRole token insert anything, so double-clicking a group
            // heading does nothing.
            if (item && !item->data(0, Qt::UserRole).toString().isEmpty()) InsertField(item->data(0, Qt::UserRole).toString());
          }));
  resize(1280, 780);
}

TReportDesignerFrm::~TReportDesignerFrm() = default;

// Every tool-bar command is wrapped in RunCommand, and a shortcut is set only when a key is given.
QAction* TReportDesignerFrm::action(QToolBar* bar, const char* name, const QString& text,
                                    const std::function<void()>& work, const QKeySequence& key) {
  QAction* a = bar->addAction(text);
  a->setObjectName(QLatin1String(name));
  if (!key.isEmpty()) a->setShortcut(key);
  connect(a, &QAction::triggered, this, [work] { RunCommand(work); });
  return a;
}

void TReportDesignerFrm::buildToolBars(QToolBar* file, QToolBar* format) {
  action(file, "actOpen1", QStringLiteral("打开"), [this] { OpenClick(); }, QKeySequence::Open);
  action(file, "actSave1", QStringLiteral("保存"), [this] { SaveClick(); }, QKeySequence::Save);
  action(file, "actSaveAs1", QStringLiteral("另存为"), [this] { SaveAsClick(); });
  file->addSeparator();
  action(file, "actUndo1", QStringLiteral("撤销"), [this] { editor_->undo(); });
  action(file, "actRedo1", QStringLiteral("重做"), [this] { editor_->redo(); });
  file->addSeparator();
  action(file, "actTable1", QStringLiteral("插入表格"), [this] {
    bool ok = false;
    const QString size = QInputDialog::getText(this, QStringLiteral("插入表格"), QStringLiteral("行数 x 列数:"),
                                               QLineEdit::Normal, QStringLiteral("3x4"), &ok);
    if (!ok) return;
    // Input such as "3x4" splits on 'x' into 3 rows and 4 columns. A missing or non-numeric part
    // becomes 0 and is rejected, as is anything over 100 rows or 30 columns.
    const QStringList parts = size.split(u'x');
    const int rows = parts.value(0).toInt(), columns = parts.value(1).toInt();
    if (rows < 1 || columns < 1 || rows > 100 || columns > 30) {
      ShowInfo(QStringLiteral("请输入行数和列数, 如 3x4."));
      return;
    }
    InsertTable(rows, columns);
  });
  action(file, "actInsertRow1", QStringLiteral("插入行"), [this] { InsertRow(); });
  action(file, "actRemoveRow1", QStringLiteral("删除行"), [this] { RemoveRow(); });
  action(file, "actInsertColumn1", QStringLiteral("插入列"), [this] { InsertColumn(); });
  action(file, "actRemoveColumn1", QStringLiteral("删除列"), [this] { RemoveColumn(); });
  action(file, "actMerge1", QStringLiteral("合并单元格"), [this] { MergeCells(); });
  action(file, "actHeaderRows1", QStringLiteral("设为表头行"), [this] { MakeHeaderRows(); });
  file->addSeparator();
  action(file, "actImage1", QStringLiteral("插入图片"), [this] { InsertImage(); });
  action(file, "actPage1", QStringLiteral("页面设置"), [this] { PageSetup(); });
  action(file, "actPreview1", QStringLiteral("预览"), [this] { PreviewClick(); });
  action(file, "actHelp1", QStringLiteral("帮助"), [this] { ShowHelpFor(this, QString()); }, QKeySequence(Qt::Key_F1));

  fontBox_ = new QFontComboBox(format);
  fontBox_->setObjectName(QStringLiteral("cbFont1"));
  format->addWidget(fontBox_);
  connect(fontBox_, &QFontComboBox::textActivated, this, [this](const QString& family) {
    mergeFormat([&](QTextCharFormat& f) { f.setFontFamilies({family}); });
  });
  sizeBox_ = new QComboBox(format);
  sizeBox_->setObjectName(QStringLiteral("cbSize1"));
  // The size box is editable, so any size can be typed; text that does not parse to a positive
  // number is ignored.
  sizeBox_->setEditable(true);
  sizeBox_->setMinimumContentsLength(5);
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36}) sizeBox_->addItem(QString::number(s));
  format->addWidget(sizeBox_);
  connect(sizeBox_, &QComboBox::textActivated, this, [this](const QString& text) {
    const double size = text.toDouble();
    if (size > 0) mergeFormat([&](QTextCharFormat& f) { f.setFontPointSize(size); });
  });
  format->addSeparator();
  bold_ = action(format, "actBold1", QStringLiteral("粗体"), [this] {
    // A checkable action flips its state before triggered is emitted, so isChecked already holds
    // the new state here. setCheckable is applied just below, before any trigger can happen.
    mergeFormat([this](QTextCharFormat& f) { f.setFontWeight(bold_->isChecked() ? QFont::Bold : QFont::Normal); });
  }, QKeySequence::Bold);
  italic_ = action(format, "actItalic1", QStringLiteral("斜体"), [this] {
    mergeFormat([this](QTextCharFormat& f) { f.setFontItalic(italic_->isChecked()); });
  }, QKeySequence::Italic);
  underline_ = action(format, "actUnderline1", QStringLiteral("下划线"), [this] {
    mergeFormat([this](QTextCharFormat& f) { f.setFontUnderline(underline_->isChecked()); });
  }, QKeySequence::Underline);
  for (QAction* a : {bold_, italic_, underline_}) a->setCheckable(true);
  format->addSeparator();
  // AlignAbsolute keeps left and right literal whatever the layout direction. Centre needs no such
  // flag.
  action(format, "actLeft1", QStringLiteral("左对齐"), [this] { editor_->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
  action(format, "actCenter1", QStringLiteral("居中"), [this] { editor_->setAlignment(Qt::AlignHCenter); });
  action(format, "actRight1", QStringLiteral("右对齐"), [this] { editor_->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
}

// Rebuilds three kinds of groups: one per data set, with its fields as [set.field]; the variables
// as [name]; and the sums.
void TReportDesignerFrm::buildFieldList() {
  fields_->clear();
  for (const auto& [name, set] : rep_.DataSets()) {
    auto* top = new QTreeWidgetItem(fields_, {dataSetCaption(name)});
    for (int i = 0; i < set->FieldCount(); ++i) {
      const TField* f = set->Fields(i);
      if (f->FieldName() == QLatin1String("DeleId")) continue;  // the line-state marker means nothing on paper
      fieldItem(top, f->DisplayLabel(), QStringLiteral("[%1.%2]").arg(name, f->FieldName()));
    }
    top->setExpanded(true);
  }
  auto* vars = new QTreeWidgetItem(fields_, {QStringLiteral("变量")});
  for (const QString& v : rep_.Variables()) {
    // Variables come as name=value strings, and only the part before the first '=' is listed. A
    // string with no '=' is taken whole.
    const QString name = v.section(u'=', 0, 0);
    fieldItem(vars, name, QStringLiteral("[%1]").arg(name));
  }
  // These built-in tokens are always offered, whatever variables the runner declares.
  fieldItem(vars, QStringLiteral("页码"), QStringLiteral("[Page]"));
  fieldItem(vars, QStringLiteral("总页数"), QStringLiteral("[Pages]"));
  fieldItem(vars, QStringLiteral("今天"), QStringLiteral("[Date]"));
  fieldItem(vars, QStringLiteral("行号"), QStringLiteral("[Line]"));
  vars->setExpanded(true);
  auto* sums = new QTreeWidgetItem(fields_, {QStringLiteral("合计与大写")});
  for (const auto& [name, set] : rep_.DataSets()) {
    // d0, the header set, is skipped. Each Float field of another set gets a sum token and an
    // upper() token wrapping the same sum.
    if (name == QLatin1String("d0")) continue;
    for (int i = 0; i < set->FieldCount(); ++i) {
      const TField* f = set->Fields(i);
      if (f->DataType() != TFieldType::Float) continue;
      fieldItem(sums, QStringLiteral("%1合计").arg(f->DisplayLabel()), QStringLiteral("[sum(%1.%2)]").arg(name, f->FieldName()));
      fieldItem(sums, QStringLiteral("%1大写").arg(f->DisplayLabel()),
                QStringLiteral("[upper(sum(%1.%2))]").arg(name, f->FieldName()));
    }
  }
  sums->setExpanded(true);
}

void TReportDesignerFrm::LoadFromRep() {
  const TReportTemplate& t = rep_.Template();
  editor_->document()->setHtml(t.Body);
  header_->setText(t.Header);
  footer_->setText(t.Footer);
  // Clearing the undo stacks after setHtml stops undo from reaching back into the previous
  // template.
  editor_->document()->clearUndoRedoStacks();
  UpdateLivePreview();
  syncFormatControls();
  // Set last, so that the contentsChanged emitted by setHtml on a later reload does not leave the
  // dialog marked modified.
  setModified(false);
}

// Only the body, header and footer are copied back here; the page layout is written to the
// runner's template directly by PageSetup.
void TReportDesignerFrm::StoreToRep() {
  TReportTemplate& t = rep_.Template();
  t.Body = editor_->document()->toHtml();
  t.Header = header_->text();
  t.Footer = footer_->text();
}

void TReportDesignerFrm::InsertField(const QString& token) {
  editor_->textCursor().insertText(token);
  editor_->setFocus();
}

void TReportDesignerFrm::UpdateLivePreview() {
  // A copy of the runner's template, so the preview shows unsaved edits without changing the
  // template the runner would save. Page and the other members come from the runner.
  TReportTemplate t = rep_.Template();
  t.Body = editor_->document()->toHtml();
  t.Header = header_->text();
  t.Footer = footer_->text();
  const TPreparedReport report(t, rep_.Data());
  // The scroll position is kept across setHtml, so the preview does not jump to the top on every
  // edit. The merge warning is shown as the preview's tooltip.
  const int scroll = preview_->verticalScrollBar() ? preview_->verticalScrollBar()->value() : 0;
  preview_->document()->setHtml(report.Html());
  preview_->setToolTip(report.Warning());
  if (preview_->verticalScrollBar()) preview_->verticalScrollBar()->setValue(scroll);
}

void TReportDesignerFrm::setModified(bool modified) {
  modified_ = modified;
  setWindowTitle(QStringLiteral("报表设计") + (modified ? QStringLiteral(" *") : QString()));
}

void TReportDesignerFrm::syncFormatControls() {
  const QTextCharFormat f = editor_->currentCharFormat();
  // Any weight at Bold or heavier counts as bold.
  bold_->setChecked(f.fontWeight() >= QFont::Bold);
  italic_->setChecked(f.fontItalic());
  underline_->setChecked(f.fontUnderline());
  // Templates name a list of families (the first one installed is used): show the first.
  const QStringList families = f.fontFamilies().toStringList();
  const QFont font = families.isEmpty() ? editor_->document()->defaultFont() : QFont(families.first());
  fontBox_->setCurrentFont(font);
  // A point size of 0 means the text sets none, so the document's default size is shown instead.
  const double size = f.fontPointSize() > 0 ? f.fontPointSize() : editor_->document()->defaultFont().pointSizeF();
  sizeBox_->setEditText(QString::number(size));
}

void TReportDesignerFrm::mergeFormat(const std::function<void(QTextCharFormat&)>& change) {
  // change fills an empty format, so only the properties it sets are merged and the text keeps all
  // its other properties. With no selection, the word under the cursor is changed.
  // mergeCurrentCharFormat applies the same format to text typed next.
  QTextCharFormat f;
  change(f);
  QTextCursor cursor = editor_->textCursor();
  if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
  cursor.mergeCharFormat(f);
  editor_->mergeCurrentCharFormat(f);
}

void TReportDesignerFrm::OpenClick() {
  // The template is reloaded into the widgets only when DesignerOpen reports that one was loaded.
  if (rep_.DesignerOpen()) {
    LoadFromRep();
    setModified(true);  // not in the database yet
  }
}

void TReportDesignerFrm::SaveClick() {
  // Storing first ensures the runner saves what the editor shows. The modified flag is cleared
  // only when DesignerSave succeeds.
  StoreToRep();
  if (rep_.DesignerSave()) setModified(false);
}

void TReportDesignerFrm::SaveAsClick() {
  // The modified flag is left as it was, whatever the outcome of the save-as.
  StoreToRep();
  rep_.DesignerSaveAs();
}

void TReportDesignerFrm::PreviewClick() {
  // Builds the same widget-based copy as UpdateLivePreview, and shows it in a modal preview
  // window.
  TReportTemplate t = rep_.Template();
  t.Body = editor_->document()->toHtml();
  t.Header = header_->text();
  t.Footer = footer_->text();
  TPreparedReport report(t, rep_.Data());
  TReportPreviewFrm preview(report, this);
  RunModal(&preview);
}

void TReportDesignerFrm::InsertTable(int rows, int columns) {
  QTextTableFormat format;
  // A solid 1-pixel border with collapsed cell borders and full page width. The cursor is then
  // placed in the first cell so typing starts there.
  format.setBorder(1);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderCollapse(true);
  format.setCellPadding(4);
  format.setCellSpacing(0);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QTextCursor cursor = editor_->textCursor();
  QTextTable* table = cursor.insertTable(rows, columns, format);
  editor_->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
}

void TReportDesignerFrm::InsertRow() {
  QTextTable* table = editor_->textCursor().currentTable();
  if (!table) return ShowInfo(QStringLiteral("请先把光标放到表格中."));
  // The new row goes below the cursor's row. RemoveRow and RemoveColumn remove the cursor's own
  // row or column.
  table->insertRows(table->cellAt(editor_->textCursor()).row() + 1, 1);
}

void TReportDesignerFrm::RemoveRow() {
  QTextTable* table = editor_->textCursor().currentTable();
  if (!table) return ShowInfo(QStringLiteral("请先把光标放到表格中."));
  table->removeRows(table->cellAt(editor_->textCursor()).row(), 1);
}

void TReportDesignerFrm::InsertColumn() {
  QTextTable* table = editor_->textCursor().currentTable();
  if (!table) return ShowInfo(QStringLiteral("请先把光标放到表格中."));
  table->insertColumns(table->cellAt(editor_->textCursor()).column() + 1, 1);
}

void TReportDesignerFrm::RemoveColumn() {
  QTextTable* table = editor_->textCursor().currentTable();
  if (!table) return ShowInfo(QStringLiteral("请先把光标放到表格中."));
  table->removeColumns(table->cellAt(editor_->textCursor()).column(), 1);
}

void TReportDesignerFrm::MergeCells() {
  QTextTable* table = editor_->textCursor().currentTable();
  if (!table) return ShowInfo(QStringLiteral("请先把光标放到表格中."));
  table->mergeCells(editor_->textCursor());
}

void TReportDesignerFrm::MakeHeaderRows() {
  QTextTable* table = editor_->textCursor().currentTable();
  if (!table) return ShowInfo(QStringLiteral("请先把光标放到表格中."));
  QTextTableFormat format = table->format();
  // With the cursor in the second row (row index 1), the header count becomes 2, so rows 0 and 1
  // repeat.
  format.setHeaderRowCount(table->cellAt(editor_->textCursor()).row() + 1);
  table->setFormat(format);
}

void TReportDesignerFrm::InsertImage() {
  const QString file = CurrentPrompter().OpenFileName(QStringLiteral("插入图片"), QString(),
                                                      QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
  if (file.isEmpty()) return;
  // The image is embedded as a data URL, so the template carries the picture itself. An empty URL
  // means the file could not be read.
  const QString url = TReportDocument::ImageDataUrl(file);
  if (url.isEmpty()) return ShowInfo(QStringLiteral("无法读取图片 %1.").arg(file));
  QTextImageFormat image;
  image.setName(url);
  editor_->textCursor().insertImage(image);
}

void TReportDesignerFrm::PageSetup() {
  QPrinter printer(QPrinter::HighResolution);
  // Starts from the template's own layout, and on acceptance writes the result straight into the
  // runner's template, marking the dialog modified.
  printer.setPageLayout(rep_.Template().Page);
  QPageSetupDialog dialog(&printer, this);
  if (RunModal(&dialog) != QDialog::Accepted) return;
  rep_.Template().Page = printer.pageLayout();
  setModified(true);
}

void TReportDesignerFrm::done(int result) {
  // Accept, reject and the close button all end here. Cancel keeps the dialog open, and so does
  // Yes when the save run through RunCommand reports failure. No closes the dialog without saving.
  if (modified_) {
    const int answer = CurrentPrompter().Message(Prompter::Icon::Question, windowTitle(),
                                                 QStringLiteral("报表样式已修改, 是否保存?"),
                                                 Prompter::Yes | Prompter::No | Prompter::Cancel);
    if (answer == Prompter::Cancel) return;
    if (answer == Prompter::Yes && !RunCommand([this] { SaveClick(); })) return;
  }
  QDialog::done(result);
}
