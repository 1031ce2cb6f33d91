// The import wizard driven through its buttons with a scripted prompter and modal runner: the
// page flow, the missing-file warning, the mapping preset by captions, the preview corrections
// of the context menu, a refused finish that keeps the rows on page 4, cancel, help and the
// template. With MOCHUAN_SHOTS_DIR set, the four pages are kept as pictures.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>

#include "data/sql/database.h"
#include "data/programdir.h"
#include "data/sql/recordset.h"
#include "masterdata/forms/dataimporterfrm.h"
#include "masterdata/forms/importers.h"
#include "masterdata/importer.h"
#include "masterdata/itemset.h"
#include "import/xlsxpackage.h"
#include "testsupport/modalscript.h"
#include "testsupport/testdb.h"
#include "ui/base/command.h"
#include "ui/base/help.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"
#include "ui/grids/qxdbgrid.h"
#include "testsupport/shots.h"

namespace {

QString fixture(const QString& name) {
  return QDir(QStringLiteral(MOCHUAN_TESTS_DIR)).filePath("import/fixtures/" + name);
}

void click(QDialog* dlg, const char* name) { ChildNamed<QPushButton>(dlg, name)->click(); }
int page(QDialog* dlg) { return static_cast<TDataImporterFrm*>(dlg)->PageIndex(); }
QTableView* sourceGrid(QDialog* dlg) { return ChildNamed<QTableView>(dlg, "grdSource1"); }
TqxDBGrid* previewGrid(QDialog* dlg) { return static_cast<TDataImporterFrm*>(dlg)->PreviewGrid(); }
TDataSet* preview(QDialog* dlg) { return static_cast<TDataImporterFrm*>(dlg)->Job()->Target()->Query(); }

void chooseTable(QDialog* dlg, const QString& name) {
  auto* box = ChildNamed<QComboBox>(dlg, "cbxTables1");
  const int index = box->findText(name);
  ASSERT_GE(index, 0) << name.toStdString();
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// Page 1 to page 4 on a sheet of the fixture workbook.
void goToPreview(QDialog* dlg, const QString& sheet, const QString& file = "import.xlsx") {
  ChildNamed<QLineEdit>(dlg, "edtFileName1")->setText(fixture(file));
  click(dlg, "btnNext1");
  chooseTable(dlg, sheet);
  click(dlg, "btnNext1");
  click(dlg, "btnNext1");
  ASSERT_EQ(page(dlg), 3);
}

QAction* menuItem(QDialog* dlg, const QString& text) {
  for (QAction* a : previewGrid(dlg)->PopupMenuQx()->actions())
    if (a->text() == text) return a;
  ADD_FAILURE() << "no menu item " << text.toStdString();
  return nullptr;
}

// Marks rows through the row headers, as a press and a drag there does.
void markRows(QDialog* dlg, int from, int to) {
  QHeaderView* header = previewGrid(dlg)->View()->verticalHeader();
  emit header->sectionPressed(from);
  if (to != from) emit header->sectionEntered(to);
}

void setCurrentColumn(QDialog* dlg, const QString& fieldName, int row = 0) {
  TqxDBGrid* grid = previewGrid(dlg);
  grid->View()->setCurrentIndex(grid->View()->model()->index(row, grid->ColumnOfField(fieldName)));
}

QStringList column(TDataSet* ds, const QString& fieldName) {
  QStringList out;
  const int f = ds->FieldByName(fieldName)->Index();
  for (int r = 0; r < ds->RecordCount(); ++r) out << ds->DisplayTextAt(r, f);
  return out;
}

QStringList stored(const QString& sql) {
  TRecordSet rs;
  rs.Open(sql);
  QStringList out;
  for (rs.DataSet()->First(); !rs.DataSet()->Eof(); rs.DataSet()->Next()) out << rs.DataSet()->Fields(0)->AsString();
  return out;
}

class ImporterFrmTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    previousOpener_ = SetUrlOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
    previousHandler_ = SetErrorHandler([this](const QString&, const QString& message) { errors << message; });
    ASSERT_TRUE(programDir.isValid());
    SetProgramPathForTests(programDir.filePath("mochuan"));
  }
  void TearDown() override {
    SetProgramPathForTests(QString());
    SetErrorHandler(previousHandler_);
    SetUrlOpener(previousOpener_);
    DbTest::TearDown();
  }
  void touch(const QString& relative) {
    QDir(programDir.path()).mkpath(QFileInfo(relative).path());
    QFile f(programDir.filePath(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  QTemporaryDir programDir;
  QList<QUrl> opened;
  QStringList errors;

private:
  UrlOpener previousOpener_;
  ErrorHandler previousHandler_;
};

TEST_P(ImporterFrmTest, PagesFollowTheButtonsAndFinishImports) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), "MaterialImporterFrm");
    EXPECT_EQ(dlg->windowTitle(), "导入");
    auto* pages = ChildNamed<QTabWidget>(dlg, "PageControl1");
    const QStringList captions = {"准备", "源数据", "指定对应关系", "结果预览"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(pages->tabText(i), captions[i]);
      EXPECT_EQ(pages->isTabVisible(i), i == 0) << i;
    }
    EXPECT_FALSE(ChildNamed<QPushButton>(dlg, "btnPrior1")->isEnabled());
    EXPECT_EQ(ChildNamed<QPushButton>(dlg, "btnNext1")->text(), "下一步(&N)");
    EXPECT_EQ(ChildNamed<QLineEdit>(dlg, "edtTemplate1")->text(), programDir.filePath("materials.xls"));

    // A path that names no file: the warning, and page 1 stays.
    auto* path = ChildNamed<QLineEdit>(dlg, "edtFileName1");
    const QString missing = programDir.filePath("没有.xls");
    path->setText(missing);
    click(dlg, "btnNext1");
    EXPECT_EQ(prompter.LastText(), "源文件" + missing + "不存在,请检查.");
    EXPECT_EQ(prompter.shown.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(page(dlg), 0);

    // The file dialog fills the path box.
    prompter.files.enqueue(fixture("import.xlsx"));
    click(dlg, "btnBrowse1");
    EXPECT_EQ(path->text(), fixture("import.xlsx"));
    click(dlg, "btnNext1");
    EXPECT_EQ(page(dlg), 1);
    EXPECT_TRUE(ChildNamed<QPushButton>(dlg, "btnPrior1")->isEnabled());
    auto* tables = ChildNamed<QComboBox>(dlg, "cbxTables1");
    QStringList names;
    for (int i = 0; i < tables->count(); ++i) names << tables->itemText(i);
    EXPECT_EQ(names, (QStringList{"原料", "产品", "部分", "五行", "文字价格", "演示"}));
    QAbstractItemModel* source = sourceGrid(dlg)->model();
    EXPECT_EQ(source->rowCount(), 3);
    EXPECT_EQ(source->headerData(0, Qt::Horizontal).toString(), "货号");
    EXPECT_EQ(source->index(0, 0).data().toString(), "1001");
    chooseTable(dlg, "演示");
    EXPECT_EQ(source->rowCount(), 10);
    chooseTable(dlg, "原料");

    // Page 3: every row preset by its caption; 品名 set blank by the operator.
    click(dlg, "btnNext1");
    EXPECT_EQ(page(dlg), 2);
    auto* mapping = ChildNamed<QTableWidget>(dlg, "lstMapping1");
    EXPECT_EQ(mapping->horizontalHeaderItem(0)->text(), "目标字段");
    EXPECT_EQ(mapping->horizontalHeaderItem(1)->text(), "源字段");
    EXPECT_EQ(mapping->rowCount(), 15);
    if (mapping->rowCount() != 15) return int(QDialog::Rejected);
    for (int r = 0; r < 15; ++r) {
      auto* box = qobject_cast<QComboBox*>(mapping->cellWidget(r, 1));
      if (!box) return int(QDialog::Rejected);
      EXPECT_EQ(box->currentText(), mapping->item(r, 0)->text()) << r;
      EXPECT_EQ(box->itemText(0), "");  // the blank choice
    }
    EXPECT_EQ(mapping->item(14, 0)->text(), "分类编码(Id号)");
    qobject_cast<QComboBox*>(mapping->cellWidget(2, 1))->setCurrentIndex(0);

    click(dlg, "btnNext1");
    EXPECT_EQ(page(dlg), 3);
    EXPECT_EQ(ChildNamed<QPushButton>(dlg, "btnNext1")->text(), "完成(&N)");
    EXPECT_EQ(column(preview(dlg), "Code"), (QStringList{"1001", "M-002", "M-003"}));
    EXPECT_EQ(column(preview(dlg), "Name"), (QStringList{"", "", ""}));
    EXPECT_FALSE(ChildNamed<QWidget>(dlg, "ProgressBar1")->isVisible());

    // Back and forward again: the preview is built anew (a correction in it is gone).
    preview(dlg)->First();
    preview(dlg)->Edit();
    preview(dlg)->FieldByName("Code")->SetAsString("改过");
    preview(dlg)->Post();
    click(dlg, "btnPrior1");
    EXPECT_EQ(page(dlg), 2);
    click(dlg, "btnNext1");
    EXPECT_EQ(column(preview(dlg), "Code"), (QStringList{"1001", "M-002", "M-003"}));

    prompter.shown.clear();
    click(dlg, "btnNext1");
    EXPECT_EQ(prompter.Texts(), (QStringList{"导入非常成功,建议打开该资料表查证一下!\t"}));
    return dlg->result();
  });
  EXPECT_TRUE(RunMaterialImporter(nullptr));
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_EQ(stored("select Code from materials order by Id"), (QStringList{"1001", "M-002", "M-003"}));
  EXPECT_EQ(stored("select Id from materials order by Id"), (QStringList{"1", "2", "3"}));
}

TEST_P(ImporterFrmTest, CancelImportsNothing) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), "ProductImporterFrm");
    goToPreview(dlg, "产品");
    EXPECT_EQ(preview(dlg)->RecordCount(), 3);
    click(dlg, "btnCancel1");
    return dlg->result();
  });
  EXPECT_FALSE(RunProductImporter(nullptr));
  EXPECT_TRUE(stored("select Id from products").isEmpty());
}

TEST_P(ImporterFrmTest, ARefusedFinishKeepsTheRowsOnTheLastPage) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    goToPreview(dlg, "五行");
    click(dlg, "btnNext1");  // the third row names a class that does not exist
    // The refusal is the operator's to mend: told with the information box, no defect report.
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(!prompter.shown.isEmpty() && prompter.shown[0].icon == Prompter::Icon::Information);
    EXPECT_EQ(page(dlg), 3);
    EXPECT_EQ(column(preview(dlg), "Id"), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(column(preview(dlg), "Code"), (QStringList{"F-1", "F-2", "F-3", "F-4", "F-5"}));
    EXPECT_FALSE(ChildNamed<QWidget>(dlg, "ProgressBar1")->isVisible());

    // The operator blanks the class code of that row and finishes again.
    markRows(dlg, 2, 2);
    setCurrentColumn(dlg, "ClassId", 2);
    prompter.inputs.enqueue(QString());
    menuItem(dlg, "批量修改选中行的该栏值")->trigger();
    EXPECT_EQ(prompter.inputPrompts.last(), "分类编码");
    click(dlg, "btnNext1");
    return dlg->result();
  });
  EXPECT_TRUE(RunMaterialImporter(nullptr));
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_EQ(stored("select Code from materials order by Id"), (QStringList{"F-1", "F-2", "F-3", "F-4", "F-5"}));
}

TEST_P(ImporterFrmTest, TheContextMenuChangesAndDeletesMarkedRows) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    goToPreview(dlg, "演示");
    QStringList texts;
    for (QAction* a : previewGrid(dlg)->PopupMenuQx()->actions()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{"批量修改选中行的该栏值", "删除"}));

    // Rows 2 to 4 marked by a drag over the row headers; the brand column is current.
    markRows(dlg, 1, 3);
    setCurrentColumn(dlg, "S3", 5);
    prompter.inputs.enqueue("新品牌");
    menuItem(dlg, "批量修改选中行的该栏值")->trigger();
    EXPECT_EQ(prompter.inputPrompts.last(), "品牌");
    QStringList brands(10, "墨川");
    brands[1] = brands[2] = brands[3] = "新品牌";
    EXPECT_EQ(column(preview(dlg), "S3"), brands);
    EXPECT_EQ(preview(dlg)->RecNo(), 6);  // back on the row that was current

    // The key column is the import's own: no batch change offered there.
    setCurrentColumn(dlg, "Id", 0);
    emit previewGrid(dlg)->PopupMenuQx()->aboutToShow();
    EXPECT_FALSE(menuItem(dlg, "批量修改选中行的该栏值")->isEnabled());

    const QStringList before = column(preview(dlg), "Code");
    prompter.answers.enqueue(Prompter::Cancel);
    menuItem(dlg, "删除")->trigger();
    EXPECT_EQ(prompter.LastText(), "确定要删除所选中的行吗?");
    EXPECT_EQ(prompter.shown.last().buttons, int(Prompter::Ok | Prompter::Cancel));
    EXPECT_EQ(column(preview(dlg), "Code"), before);
    menuItem(dlg, "删除")->trigger();
    EXPECT_EQ(column(preview(dlg), "Code"), (QStringList{before[0], before[4], before[5], before[6], before[7],
                                                        before[8], before[9]}));
    click(dlg, "btnCancel1");
    return dlg->result();
  });
  EXPECT_FALSE(RunMaterialImporter(nullptr));
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_P(ImporterFrmTest, HelpAndTemplateOpenWithTheDesktop) {
  touch("help/DataImporter.html");
  touch("products.xlsx");  // only the new format delivered: that one is shown
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    const QString shown = ChildNamed<QLineEdit>(dlg, "edtTemplate1")->text();
    EXPECT_EQ(shown, programDir.filePath("products.xlsx"));
    // Opening the template while a workbook is chosen as the source.
    ChildNamed<QLineEdit>(dlg, "edtFileName1")->setText(fixture("import.xls"));
    click(dlg, "btnNext1");
    click(dlg, "btnPrior1");
    click(dlg, "btnOpen1");
    click(dlg, "btnHelp1");
    return int(QDialog::Rejected);
  });
  RunProductImporter(nullptr);
  EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(programDir.filePath("products.xlsx")),
                                 QUrl::fromLocalFile(programDir.filePath("help/DataImporter.html"))}));
}

// The four pages on the way through the demonstration sheet, as the operator sees them: only the
// page's own tab, the buttons of that page, what the page shows, and on the preview the rows
// marked through the row headers drawn selected. MOCHUAN_SHOTS_DIR keeps the pictures.
TEST_P(ImporterFrmTest, EachPageShowsItsTabButtonsAndContent) {
  touch("materials.xls");
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    dlg->show();
    auto* pages = ChildNamed<QTabWidget>(dlg, "PageControl1");
    auto* prior = ChildNamed<QPushButton>(dlg, "btnPrior1");
    auto* next = ChildNamed<QPushButton>(dlg, "btnNext1");
    const QStringList captions = {"准备", "源数据", "指定对应关系", "结果预览"};
    const auto showsPage = [&](int n, QWidget* content) {
      QApplication::processEvents();
      KeepShot(dlg, QStringLiteral("import_page%1").arg(n + 1));
      EXPECT_EQ(page(dlg), n);
      QStringList tabs;
      for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i)) tabs << pages->tabText(i);
      EXPECT_EQ(tabs, QStringList{captions[n]}) << n;
      EXPECT_TRUE(content->isVisible()) << n;
      EXPECT_EQ(prior->isEnabled(), n > 0) << n;
      EXPECT_EQ(next->text(), n == 3 ? "完成(&N)" : "下一步(&N)") << n;
      return dlg->grab().toImage();
    };

    auto* path = ChildNamed<QLineEdit>(dlg, "edtFileName1");
    path->setText(fixture("import.xlsx"));
    showsPage(0, path);
    EXPECT_EQ(ChildNamed<QLineEdit>(dlg, "edtTemplate1")->text(), programDir.filePath("materials.xls"));

    click(dlg, "btnNext1");
    chooseTable(dlg, "演示");
    showsPage(1, sourceGrid(dlg));
    EXPECT_EQ(ChildNamed<QComboBox>(dlg, "cbxTables1")->currentText(), "演示");
    // The sheet's first line gives the titles; its columns stand in another order than the targets.
    const QAbstractItemModel* source = sourceGrid(dlg)->model();
    QStringList titles;
    for (int c = 0; c < source->columnCount(); ++c) titles << source->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"货号", "品名", "规格", "价格", "库存下限", "助查码", "备注", "分类编码(Id号)",
                                   "型号", "品牌", "包装", "单位", "出库价", "库存上限", "其他"}));
    EXPECT_EQ(source->rowCount(), 10);
    EXPECT_EQ(source->index(0, 0).data().toString(), "M0001");
    EXPECT_EQ(source->index(9, 1).data().toString(), "冷轧钢板");

    click(dlg, "btnNext1");
    auto* mapping = ChildNamed<QTableWidget>(dlg, "lstMapping1");
    showsPage(2, mapping);
    // Every target shows the sheet column of its caption in its box, wherever that column stands.
    EXPECT_EQ(mapping->rowCount(), 15);
    for (int r = 0; r < mapping->rowCount(); ++r) {
      auto* box = qobject_cast<QComboBox*>(mapping->cellWidget(r, 1));
      EXPECT_TRUE(box && box->isVisible()) << r;
      if (!box) continue;
      EXPECT_EQ(box->currentText(), mapping->item(r, 0)->text()) << r;
    }

    click(dlg, "btnNext1");
    markRows(dlg, 1, 3);
    const QImage picture = showsPage(3, previewGrid(dlg));
    EXPECT_EQ(preview(dlg)->RecordCount(), 10);
    EXPECT_EQ(previewGrid(dlg)->SelectedRows(), (QList<int>{1, 2, 3}));
    QTableView* view = previewGrid(dlg)->View();
    const QColor selected = QApplication::palette().color(QPalette::Highlight);
    int columnsSeen = 0;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
      const QRect top = view->visualRect(view->model()->index(0, column));
      if (view->isColumnHidden(column) || !view->viewport()->rect().contains(top)) continue;  // out of sight
      ++columnsSeen;
      for (int row = 0; row <= 4; ++row) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        const QColor shown = ShownColour(picture, dlg, view->viewport(), cell);
        if (row >= 1 && row <= 3)
          EXPECT_TRUE(LooksLike(shown, selected)) << row << " " << column;
        else
          EXPECT_TRUE(Differs(shown, selected)) << row << " " << column;
      }
    }
    EXPECT_GE(columnsSeen, 5);
    return int(QDialog::Rejected);
  });
  RunMaterialImporter(nullptr);
  EXPECT_TRUE(script.Done());
}

// Cells the import would refuse are marked red, with the fault as tool tip and a count under the
// grid; finishing asks before cutting texts, and No keeps the wizard on the preview.
TEST_P(ImporterFrmTest, ThePreviewMarksCellsTooLongAndFinishingAsksBeforeCutting) {
  const QColor fault(255, 199, 206);
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    goToPreview(dlg, "超长", "oversize.xlsx");
    TqxDBGrid* grid = previewGrid(dlg);
    auto* delegate = qobject_cast<TGridDelegate*>(grid->View()->itemDelegate());
    EXPECT_TRUE(delegate && delegate->BackgroundOf);
    if (!delegate || !delegate->BackgroundOf) return int(QDialog::Rejected);
    const QAbstractItemModel* model = grid->View()->model();
    const auto marked = [&](const QString& fieldName) {
      QList<int> rows;
      for (int r = 0; r < model->rowCount(); ++r)
        if (delegate->BackgroundOf(model->index(r, grid->ColumnOfField(fieldName))) == fault) rows << r;
      return rows;
    };
    EXPECT_EQ(marked("Notes"), QList<int>{1});
    EXPECT_EQ(marked("Name"), QList<int>{2});
    EXPECT_EQ(marked("Code"), QList<int>{});
    QApplication::processEvents();  // the count follows the changes once they settle
    auto* note = ChildNamed<QLabel>(dlg, "lblFaults1");
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().startsWith("有2个单元格标成了红色")) << note->text().toStdString();

    // The fault shows as the cell's tool tip.
    QWidget* cells = grid->View()->viewport();
    const QRect rect = grid->View()->visualRect(model->index(1, grid->ColumnOfField("Notes")));
    QHelpEvent tip(QEvent::ToolTip, rect.center(), cells->mapToGlobal(rect.center()));
    QApplication::sendEvent(cells, &tip);
    EXPECT_EQ(QToolTip::text(), "超过50个字符");
    if (!IsPostgres()) {
      dlg->show();
      dlg->resize(1900, dlg->height());  // wide enough for the name and the remark at once
      KeepShot(dlg, "import_faults");
    }

    // No: nothing imported, still the preview.
    prompter.answers.enqueue(Prompter::No);
    click(dlg, "btnNext1");
    EXPECT_EQ(page(dlg), 3);
    EXPECT_TRUE(prompter.LastText().startsWith("第2行“备注”超过50个字符.")) << prompter.LastText().toStdString();
    EXPECT_TRUE(errors.isEmpty());

    // The remark corrected by hand loses its mark; the name is cut at finishing.
    markRows(dlg, 1, 1);
    setCurrentColumn(dlg, "Notes", 1);
    prompter.inputs.enqueue("改短了");
    menuItem(dlg, "批量修改选中行的该栏值")->trigger();
    EXPECT_EQ(marked("Notes"), QList<int>{});
    QApplication::processEvents();
    EXPECT_TRUE(note->text().startsWith("有1个单元格")) << note->text().toStdString();
    prompter.answers.enqueue(Prompter::Yes);
    click(dlg, "btnNext1");
    EXPECT_TRUE(prompter.Texts().contains("第3行“品名”超过50个字符.\r\n\r\n把超长的文字截短后导入吗?\r\n"
                                          "(选“否”可先在预览中修改标红的单元格.)"))
        << prompter.Texts().join("|").toStdString();
    return dlg->result();
  });
  EXPECT_TRUE(RunMaterialImporter(nullptr));
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_EQ(stored("select Notes from materials order by Id"), (QStringList{"短", "改短了", ""}));
  EXPECT_EQ(stored("select Name from materials order by Id"),
            (QStringList{"螺丝", "垫圈", QString("名").repeated(50)}));
}

// A workbook whose first sheet cannot be read: the reason is shown with the information box, and
// the other sheets can be chosen on page 2; without a readable sheet page 2 is not left.
TEST_P(ImporterFrmTest, AnUnreadableFirstSheetLeavesTheOthersToChoose) {
  QTemporaryDir dir;
  const QString workbook = WriteXlsxPackage(dir.filePath("firstbad.xlsx"),
                                            {FarTitleAndFarCell(), TitleOverValue("货号", "G-1")});
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    ChildNamed<QLineEdit>(dlg, "edtFileName1")->setText(workbook);
    click(dlg, "btnNext1");
    EXPECT_TRUE(prompter.LastText().contains("工作表“表1”的范围有 1220 行 16384 列")) << prompter.LastText().toStdString();
    EXPECT_EQ(prompter.shown.last().icon, Prompter::Icon::Information);
    EXPECT_EQ(page(dlg), 1);
    EXPECT_EQ(sourceGrid(dlg)->model()->rowCount(), 0);
    click(dlg, "btnNext1");
    EXPECT_EQ(prompter.LastText(), "请选择一个能读取的表.");
    EXPECT_EQ(page(dlg), 1);

    chooseTable(dlg, "表2");
    EXPECT_EQ(sourceGrid(dlg)->model()->rowCount(), 1);
    EXPECT_EQ(sourceGrid(dlg)->model()->index(0, 0).data().toString(), "G-1");
    prompter.shown.clear();
    chooseTable(dlg, "表1");  // refused again: the grid lets go of the sheet
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(sourceGrid(dlg)->model()->rowCount(), 0);
    chooseTable(dlg, "表2");
    click(dlg, "btnNext1");
    click(dlg, "btnNext1");
    EXPECT_EQ(column(preview(dlg), "Code"), QStringList{"G-1"});
    click(dlg, "btnCancel1");
    return dlg->result();
  });
  EXPECT_FALSE(RunMaterialImporter(nullptr));
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();  // never the defect report
}

INSTANTIATE_DB_TEST(ImporterFrmTest);

}  // namespace
