// Printing from a document: the chooser with its commands, messages and rights, the preview and
// its exports, the designer, the pagination of long documents and the PDF of a receipt.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>

#include "reports/forms/reportdesignerfrm.h"
#include "reports/forms/reporterfrm.h"
#include "reports/forms/reportpreviewfrm.h"
#include "reports/forms/showreports.h"
#include "reports/preparedreport.h"
#include "reports/projrep.h"
#include "reports/readytemplates.h"
#include "reports/rep.h"
#include "reportsuifixture.h"
#include "schema/demodata.h"
#include "ui/base/command.h"

namespace {

// The message every chooser command shows when no template is selected.
const QString kSelectFirst = QStringLiteral("请先从左框列表中选中您要操作的项目.");

// Each test starts with three master items and one saved receipt of two lines, reloaded so its
// queries hold what was stored. sets() passes the master first and then the lines, which the
// designer lists as d0 and d1.
class ChooserTest : public ReportsUiTest {
protected:
  void SetUp() override {
    ReportsUiTest::SetUp();
    // Stops after a skip or a fatal failure in the base fixture, so no data is inserted then.
    if (IsSkipped() || HasFatalFailure()) return;
    insertMasterData(3);
    doc = std::make_unique<TMaterialsInBill>();
    newDocument(*doc, 1, {{1, 10}, {2, 2.5}});
    reload(*doc);
  }
  void TearDown() override {
    // The document is released before the base fixture's own teardown runs.
    doc.reset();
    ReportsUiTest::TearDown();
  }
  QList<const TDataSet*> sets() const { return {doc->Master()->Query(), doc->Details()->Query()}; }
  std::unique_ptr<TMaterialsInBill> doc;
};

// ShowReports opens the chooser modally, and the script step drives it and returns Rejected as its
// result. Group 2 starts with its ready template selected and all four managing buttons enabled.
TEST_P(ChooserTest, ListsTheGroupAndManagesItsTemplates) {
  ModalScript script;
  script.Then([&](QDialog* chooser) {
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("打印"));
    EXPECT_EQ(child<QLabel>(chooser, "Label1")->text(), QStringLiteral("请选择一种打印样式"));
    EXPECT_EQ(listed(chooser), QStringList({QStringLiteral("原料入库单")}));
    EXPECT_TRUE(child<QListWidget>(chooser, "ListBox1")->currentItem()->isSelected());
    for (const char* b : {"tbNew1", "tbDelete1", "tbRename1", "tbDesign1"}) EXPECT_TRUE(child<QPushButton>(chooser, b)->isEnabled()) << b;
    shot(chooser, QStringLiteral("reporter-chooser"));

    // New, from the ready template of the group.
    prompter.inputs.enqueue(QStringLiteral("带公司抬头"));
    // Yes to the question copies the ready template into the new row 4; its bytes equal the ready
    // bytes after a FromBytes and ToBytes round trip.
    prompter.answers.enqueue(Prompter::Yes);
    press(chooser, "tbNew1");
    EXPECT_EQ(prompter.inputPrompts.last(), QStringLiteral("请输入报表名称:\t\t"));
    EXPECT_EQ(prompter.LastText(), QStringLiteral("是否以系统提供的“原料入库单”样式为基础?"));
    EXPECT_EQ(listed(chooser), QStringList({QStringLiteral("原料入库单"), QStringLiteral("带公司抬头")}));
    EXPECT_EQ(child<QListWidget>(chooser, "ListBox1")->currentItem()->text(), QStringLiteral("带公司抬头"));
    EXPECT_EQ(scalar(QStringLiteral("select Fr3File from report where Id=4")).toByteArray(),
              TReportTemplate::FromBytes(ReadyTemplateOf(2).Bytes).ToBytes());
    // New, empty; an empty name is refused.
    prompter.inputs.enqueue(QStringLiteral("  "));
    press(chooser, "tbNew1");
    EXPECT_EQ(prompter.LastText(), QStringLiteral("报表名称不能为空."));
    prompter.inputs.enqueue(QStringLiteral("空白样式"));
    // Answering No leaves the new row with a null Fr3File. The blank name before it added no row,
    // so this row is 5.
    prompter.answers.enqueue(Prompter::No);
    press(chooser, "tbNew1");
    EXPECT_TRUE(scalar(QStringLiteral("select Fr3File from report where Id=5")).isNull());

    // Rename: prefilled with the title.
    select(chooser, QStringLiteral("空白样式"));
    prompter.inputs.enqueue(QStringLiteral("简式"));
    press(chooser, "tbRename1");
    EXPECT_EQ(prompter.inputDefaults.last(), QStringLiteral("空白样式"));
    EXPECT_EQ(prompter.inputPrompts.last(), QStringLiteral("请输入新的报表名称:\t\t"));
    EXPECT_EQ(listed(chooser), QStringList({QStringLiteral("原料入库单"), QStringLiteral("带公司抬头"), QStringLiteral("简式")}));

    // Delete: Cancel keeps it, OK deletes.
    prompter.answers.enqueue(Prompter::Cancel);
    press(chooser, "tbDelete1");
    EXPECT_EQ(prompter.LastText(), QStringLiteral("确定要删除简式吗?"));
    EXPECT_EQ(prompter.shown.last().buttons, Prompter::Ok | Prompter::Cancel);
    EXPECT_EQ(listed(chooser).size(), 3);
    // No answer is queued this time, and the second press deletes row 5.
    press(chooser, "tbDelete1");
    EXPECT_EQ(listed(chooser).size(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from report where Id=5")), 0);
    return QDialog::Rejected;
  });
  ShowReports(sets(), 2);
  EXPECT_TRUE(script.Done());
  // Shown names only the chooser: none of the commands opened another dialog.
  EXPECT_EQ(script.Shown, QStringList({QStringLiteral("ReporterFrm")}));
}

// Double-clicking the current item ends the chooser, so the step returns its result, and then the
// preview follows. Each export takes its file name from the prompter, every file must be over 1000
// bytes, and the PNG must load as an image. The warning label stays empty because the ready
// template knows every name.
TEST_P(ChooserTest, PreviewShowsTheTemplateWithTheDocumentAndClosesTheChooser) {
  ModalScript script;
  QString warning;
  QDialog* chooserSeen = nullptr;
  script.Then([&](QDialog* chooser) {
    chooserSeen = chooser;
    child<QListWidget>(chooser, "ListBox1")->itemDoubleClicked(child<QListWidget>(chooser, "ListBox1")->currentItem());
    return chooser->result();
  });
  script.Then([&](QDialog* preview) {
    EXPECT_EQ(preview->objectName(), QStringLiteral("ReportPreviewFrm"));
    warning = child<QLabel>(preview, "lblWarning1")->text();
    const QString pdf = dir->filePath(QStringLiteral("单据.pdf"));
    prompter.files.enqueue(pdf);
    static_cast<TReportPreviewFrm*>(preview)->ExportPdf();
    const QString xlsx = dir->filePath(QStringLiteral("明细.xlsx"));
    prompter.files.enqueue(xlsx);
    static_cast<TReportPreviewFrm*>(preview)->ExportXlsx();
    const QString odt = dir->filePath(QStringLiteral("单据.odt"));
    prompter.files.enqueue(odt);
    static_cast<TReportPreviewFrm*>(preview)->ExportOdf();
    const QString png = dir->filePath(QStringLiteral("单据.png"));
    prompter.files.enqueue(png);
    static_cast<TReportPreviewFrm*>(preview)->ExportImages();
    for (const QString& file : {pdf, xlsx, odt, png}) EXPECT_GT(QFileInfo(file).size(), 1000) << file.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
    return QDialog::Rejected;
  });
  ShowReports(sets(), 2);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
}

// Group 7 has no templates, so Button4 and the three managing buttons each show only the
// select-first message. Clearing prompter.shown before each press keeps each button's messages
// apart.
TEST_P(ChooserTest, CommandsWithoutASelectionShowTheMessage) {
  ModalScript script;
  script.Then([&](QDialog* chooser) {
    EXPECT_TRUE(listed(chooser).isEmpty());
    for (const char* b : {"Button4", "tbDelete1", "tbRename1", "tbDesign1"}) {
      prompter.shown.clear();
      press(chooser, b);
      EXPECT_EQ(prompter.Texts(), QStringList({kSelectFirst})) << b;
    }
    return QDialog::Rejected;
  });
  ShowReports(sets(), 7);
  EXPECT_TRUE(script.Done());
}

// Rights are comma-wrapped lists of numbers. The operator holding only 1 lacks 10002, so
// ShowReports is refused with a message naming that right, RunCommand returns false and no dialog
// appears. The operator holding only 10002 gets Button4 enabled, but New, Delete, Rename and
// Design disabled.
TEST_P(ChooserTest, RightsDecidePrintingAndDesign) {
  insertLegacyOperator(QStringLiteral("仓管"), QString(), QStringLiteral(",10002,"));
  insertLegacyOperator(QStringLiteral("访客"), QString(), QStringLiteral(",1,"));
  CurrentOperator->Load(QStringLiteral("访客"));
  {
    ModalScript none;
    EXPECT_FALSE(RunCommand([&] { ShowReports(sets(), 2); }));
    EXPECT_EQ(prompter.LastText(), QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(10002)."));
    EXPECT_TRUE(none.Shown.isEmpty());
  }
  CurrentOperator->Load(QStringLiteral("仓管"));
  ModalScript script;
  script.Then([&](QDialog* chooser) {
    EXPECT_TRUE(child<QPushButton>(chooser, "Button4")->isEnabled());
    for (const char* b : {"tbNew1", "tbDelete1", "tbRename1", "tbDesign1"}) EXPECT_FALSE(child<QPushButton>(chooser, b)->isEnabled()) << b;
    return QDialog::Rejected;
  });
  ShowReports(sets(), 2);
  EXPECT_TRUE(script.Done());
}

// Pressing Design leads to the designer as the next dialog. Its field tree has one top item per
// data set, each with children whose second column is the bracketed name. With the cursor moved to
// the end, double-clicking Qty appends [d1.Qty]. The footer and body land in row 1 with no row
// added.
TEST_P(ChooserTest, TheDesignerListsTheFieldsInsertsThemAndSavesIntoTheTemplate) {
  ModalScript script;
  script.Then([&](QDialog* chooser) {
    press(chooser, "tbDesign1");
    EXPECT_TRUE(chooser->isVisible() || chooser->result() == QDialog::Rejected);  // the chooser stays
    return QDialog::Rejected;
  });
  script.Then([&](QDialog* dlg) {
    auto* designer = static_cast<TReportDesignerFrm*>(dlg);
    EXPECT_EQ(designer->objectName(), QStringLiteral("ReportDesignerFrm"));
    QTreeWidget* fields = designer->FieldList();
    EXPECT_EQ(fields->topLevelItem(0)->text(0), QStringLiteral("d0  单据头"));
    EXPECT_EQ(fields->topLevelItem(1)->text(0), QStringLiteral("d1  明细"));
    QTreeWidgetItem* qty = nullptr;
    for (int i = 0; i < fields->topLevelItem(1)->childCount(); ++i)
      if (fields->topLevelItem(1)->child(i)->text(1) == QLatin1String("[d1.Qty]")) qty = fields->topLevelItem(1)->child(i);
    EXPECT_NE(qty, nullptr);
    // The live preview already merges the current document, so it shows the document's code.
    EXPECT_TRUE(designer->LivePreview()->toPlainText().contains(doc->Master()->CodeFld->AsString()));
    shot(designer, QStringLiteral("reporter-designer"));
    QTextCursor end(designer->Editor()->document());
    end.movePosition(QTextCursor::End);
    designer->Editor()->setTextCursor(end);
    fields->setCurrentItem(qty);
    fields->itemDoubleClicked(qty, 0);
    designer->FooterEdit()->setText(QStringLiteral("第[Page]页"));
    designer->UpdateLivePreview();
    EXPECT_TRUE(designer->Editor()->toPlainText().endsWith(QStringLiteral("[d1.Qty]")));
    designer->SaveClick();
    designer->reject();
    EXPECT_TRUE(prompter.shown.isEmpty());  // saved: no question on closing
    return QDialog::Rejected;
  });
  ShowReports(sets(), 2);
  EXPECT_TRUE(script.Done());
  const TReportTemplate saved = TReportTemplate::FromBytes(scalar(QStringLiteral("select Fr3File from report where Id=1")).toByteArray());
  EXPECT_EQ(saved.Footer, QStringLiteral("第[Page]页"));
  EXPECT_TRUE(saved.Body.contains(QStringLiteral("[d1.Qty]")));
  EXPECT_EQ(count(QStringLiteral("select count(*) from report")), 3);
}

// An edit makes the designer ask on closing. Cancel leaves it unsaved, and Yes on the second close
// stores the edit into row 1, the template it loaded.
TEST_P(ChooserTest, ClosingTheDesignerWithChangesAsksToSave) {
  TRep rep;
  rep.AddDataSets(sets());
  rep.LoadTemplate(1);
  TReportDesignerFrm designer(rep);
  designer.Editor()->textCursor().insertText(QStringLiteral("新文字"));
  prompter.answers.enqueue(Prompter::Cancel);
  designer.reject();
  EXPECT_EQ(prompter.LastText(), QStringLiteral("报表样式已修改, 是否保存?"));
  EXPECT_EQ(designer.result(), QDialog::Rejected);
  prompter.answers.enqueue(Prompter::Yes);
  designer.reject();
  EXPECT_TRUE(QString::fromUtf8(scalar(QStringLiteral("select Fr3File from report where Id=1")).toByteArray()).contains(QStringLiteral("新文字")));
}

// d0.Remark in the body and u_Printer in the footer are unknown. The warning lists both in that
// order, and the document text marks the body's name as [?d0.Remark].
TEST_P(ChooserTest, ThePreviewListsTheNamesTheTemplateDoesNotKnow) {
  TProjRep rep;
  rep.AddDataSets(sets());
  rep.LoadTemplate(1);
  rep.Template().Body.replace(QStringLiteral("[d0.Notes]"), QStringLiteral("[d0.Notes][d0.Remark]"));
  rep.Template().Footer += QStringLiteral(" [u_Printer]");
  const auto report = rep.Prepare();
  TReportPreviewFrm preview(*report);
  EXPECT_TRUE(preview.WarningLabel()->isVisibleTo(&preview));
  EXPECT_EQ(preview.WarningLabel()->text(), QStringLiteral("报表样式中有无法识别的名称(显示为 [?名称]): d0.Remark, u_Printer"));
  EXPECT_TRUE(report->Document()->toPlainText().contains(QStringLiteral("[?d0.Remark]")));
  shot(&preview, QStringLiteral("reporter-preview"));
}

// InsertImage takes its file from the prompter, and the template keeps the image as a base64 PNG
// data URL. The table gets a <thead> through MakeHeaderRows, and the cursor moves one block on
// before the d1 field. The saved template reloads without messages, prepares with no unknown names
// and prints both lines.
TEST_P(ChooserTest, DesignedTablesAndImagesSurviveSavingAndPrint) {
  TRep rep;
  rep.AddDataSets(sets());
  const int id = rep.AddTemplate(QStringLiteral("自制"), 2);
  rep.LoadTemplate(id);
  TReportDesignerFrm designer(rep);
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::red);
  const QString logoFile = dir->filePath(QStringLiteral("logo.png"));
  ASSERT_TRUE(logo.save(logoFile));
  prompter.files.enqueue(logoFile);
  designer.InsertImage();
  designer.InsertTable(2, 2);  // the cursor stands in the first cell
  designer.InsertField(QStringLiteral("编码"));
  designer.MakeHeaderRows();
  QTextCursor cursor = designer.Editor()->textCursor();
  cursor.movePosition(QTextCursor::NextBlock);
  designer.Editor()->setTextCursor(cursor);
  designer.InsertField(QStringLiteral("[d1.MaterialCode]"));
  designer.InsertColumn();
  designer.SaveClick();

  TRep again;
  again.AddDataSets(sets());
  again.LoadTemplate(id);
  EXPECT_TRUE(again.Template().Body.contains(QStringLiteral("<thead>"))) << again.Template().Body.toStdString();
  EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.LastText().toStdString();
  EXPECT_TRUE(again.Template().Body.contains(QStringLiteral("src=\"data:image/png;base64,")));
  const auto report = again.Prepare();
  EXPECT_TRUE(report->Unknown().isEmpty());
  const QString text = report->Document()->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("M1")) && text.contains(QStringLiteral("M2"))) << text.toStdString();
  // At 60 dpi, a point 8 pixels into the page's paint rectangle falls on the logo that was
  // inserted first.
  const QImage page = report->PageImages(60).value(0);
  const QRect paint = again.Template().Page.paintRectPixels(60);
  EXPECT_EQ(page.pixelColor(paint.topLeft() + QPoint(8, 8)), QColor(Qt::red));  // the logo is drawn
}

INSTANTIATE_DB_TEST(ChooserTest);

// The window is 380 x 270 on a 1920 x 1080 screen. Near the pointer the window starts 190 to the
// left (half its width) and 67 up (a quarter of 270, truncated). Centred on the screen it starts
// at 960 - 190, 540 - 135. A start above or left of the screen is held at 10, 10.
TEST(ChooserPlacementTest, NearThePointerAndInsideTheScreen) {
  const QSize window(380, 270), screen(1920, 1080);
  const struct {
    QPoint pointer, expected;
  } cases[] = {
      {{800, 400}, {800 - 190, 400 - 67}},          // rule 2
      {{1900, 1070}, {960 - 190, 540 - 135}},       // past the corner: rule 1
      {{100, 20}, {10, 10}},                        // would start above and left of the screen
      {{1700, 700}, {960 - 190, 540 - 135}},        // past the right edge: rule 1
      {{1500, 800}, {1500 - 190, 800 - 67}},
  };
  for (const auto& c : cases) {
    const QPoint at = ChooserPosition(c.pointer, window, screen);
    EXPECT_EQ(at, c.expected) << c.pointer.x() << "," << c.pointer.y();
    // Whatever the case, the whole window lies on the screen.
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(QRect(at, window)));
  }
}

// ---- printing itself

class PrintTest : public ReportsUiTest {};

// 300 lines coded C0001 to C0300, enough for at least three pages. pdftotext separates pages with
// form feeds, and each page must show the table head exactly once and the footer with its own
// number and the total. Codes from the first, middle and last lines show that nothing was lost
// between pages.
TEST_P(PrintTest, ALongDocumentRepeatsTheTableHeaderAndFooterOnEveryPage) {
  if (!havePdfTools()) SKIP_OR_FAIL_UNDER_CI("pdftotext (poppler-utils) is not installed");
  TDataSet lines;
  lines.AddField(TFieldType::String, QStringLiteral("Code"));
  lines.AddField(TFieldType::Float, QStringLiteral("Qty"));
  lines.CreateDataSet();
  for (int i = 1; i <= 300; ++i) {
    lines.Append();
    lines.Fields(0)->SetAsString(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')));
    lines.Fields(1)->SetAsFloat(i);
    lines.Post();
  }
  TReportTemplate t;
  t.Body = QStringLiteral("<table border=\"1\" width=\"100%\"><thead><tr><th>物料编码表头</th><th>数量</th></tr></thead>"
                          "<tr><td>[d1.Code]</td><td>[d1.Qty]</td></tr></table>");
  t.Footer = QStringLiteral("页脚 第[Page]页 共[Pages]页");
  TReportData data;
  data.DataSets = {{QStringLiteral("d1"), &lines}};
  const TPreparedReport report(t, data);
  const QString pdf = dir->filePath(QStringLiteral("long.pdf"));
  report.WritePdf(pdf);
  const QStringList pages = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 3);
  for (int p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(pages[p].count(QStringLiteral("物料编码表头")), 1) << "page " << p + 1;
    EXPECT_TRUE(pages[p].contains(QStringLiteral("页脚 第%1页 共%2页").arg(p + 1).arg(pages.size()))) << p + 1;
  }
  const QString all = pages.join(QString());
  for (int i : {1, 150, 300}) EXPECT_TRUE(all.contains(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')))) << i;
  EXPECT_GE(report.PageImages(96).size(), 3);  // pictures are laid out at their own resolution
}

// Three lines of 12, 3.5 and 100, with the total written both in figures and in words. Each code
// must be followed by its quantity on the same text line, because '.' in the pattern does not
// cross line breaks.
TEST_P(PrintTest, TheReadyReceiptPrintsCompanyNumberLinesAndTotal) {
  if (!havePdfTools()) SKIP_OR_FAIL_UNDER_CI("pdftotext (poppler-utils) is not installed");
  insertMasterData(3);
  TMaterialsInBill bill;
  newDocument(bill, 1, {{1, 12}, {2, 3.5}, {3, 100}});
  reload(bill);
  TRep rep;
  rep.SetVariable(QStringLiteral("u_Company"), Company->CompanyName);
  rep.AddDataSets({bill.Master()->Query(), bill.Details()->Query()});
  rep.LoadTemplate(1);
  const auto report = rep.Prepare();
  const QString pdf = dir->filePath(QStringLiteral("receipt.pdf"));
  report->WritePdf(pdf);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("东川示范机电有限公司")));
  EXPECT_TRUE(text.contains(bill.Master()->CodeFld->AsString()));
  for (const auto& [code, qty] : {std::pair{"M1", "12"}, {"M2", "3.5"}, {"M3", "100"}}) {
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b.*\\b%2\\b").arg(QLatin1String(code), QLatin1String(qty)))))
        << code;
  }
  EXPECT_TRUE(text.contains(QStringLiteral("231.00")));  // (12 + 3.5 + 100) x 2
  EXPECT_TRUE(text.contains(QStringLiteral("贰佰叁拾壹元整")));
}

// Loads the demo data, then for each ready template prints the document of its kind with the most
// lines, ties going to the lower id. Ready templates sit one id below their group number, hence
// group - 1. The PDF must name the company only when the PDF tools are present.
TEST_P(PrintTest, EachReadyTemplatePrintsADemoDocument) {
  InstallDemoData(*Database);
  Company->Load();
  // The document with the most lines of its kind, so the picture shows a full table.
  const auto print = [&](TBill& bill, int group, const QString& name) {
    const int id = scalar(QStringLiteral("select MastId from %1 group by MastId order by count(*) desc, MastId limit 1")
                              .arg(bill.Kind().LinesTable)).toInt();
    bill.Master()->OpenById(id);
    bill.Details()->OpenByMaster(bill.Master()->CurrentId());
    TProjRep rep;
    rep.AddDataSets({bill.Master()->Query(), bill.Details()->Query()});
    rep.LoadTemplate(group - 1);
    const auto report = rep.Prepare();
    EXPECT_TRUE(report->Unknown().isEmpty()) << name.toStdString();
    const QString pdf = dir->filePath(name + QStringLiteral(".pdf"));
    report->WritePdf(pdf);
    if (havePdfTools()) EXPECT_TRUE(pdfText(pdf).contains(Company->CompanyName)) << name.toStdString();
    if (!IsPostgres()) keepPdfShots(pdf, name);  // the same pages on both engines: one look is enough
  };
  TMaterialsInBill in;
  print(in, 2, QStringLiteral("reporter-materialsin"));
  TMaterialsoutBill out;
  print(out, 3, QStringLiteral("reporter-materialsout"));
  TProductsinBill products;
  print(products, 4, QStringLiteral("reporter-productsin"));
}

INSTANTIATE_DB_TEST(PrintTest);

}  // namespace
