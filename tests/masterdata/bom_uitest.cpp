// The BOM editor and the BOM frame of the products window: OK stores the lines and closes only
// when that worked, Cancel drops every change, the frame follows the product it is told to
// show, and exporting the lines needs the BOM export right.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

#include "admin/adminuifixture.h"
#include "admin/operator.h"
#include "admin/rights.h"
#include "masterdata/forms/bomeditorfrm.h"
#include "masterdata/forms/prodetailsfra.h"
#include "masterdata/forms/productbomgrid.h"
#include "masterdata/productbomset.h"
#include "ui/base/command.h"
#include "ui/base/help.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/uitestkeys.h"
#include "data/sql/datalayer.h"

namespace {

// "Id MaterialId Qty" of the stored lines of a product, by Id.
QStringList storedLines(int productId) {
  QStringList out;
  SharedRecordSet->Open(QStringLiteral("select Id,MaterialId,Qty from productbom where ProductId=:P order by Id"),
                        {DBParam(QStringLiteral("P"), productId)});
  TDataSet* q = SharedRecordSet->DataSet();
  for (q->First(); !q->Eof(); q->Next())
    out << QStringLiteral("%1 %2 %3").arg(q->Fields(0)->AsInteger()).arg(q->Fields(1)->AsInteger()).arg(q->Fields(2)->AsFloat());
  q->Close();
  return out;
}

// Materials 1 and 2; product 1 ("P1") with lines 10 and 11, product 2 ("P2") with line 20.
class BomUiTest : public AdminUiTest {
protected:
  void SetUp() override {
    AdminUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ShowPrices = true;
    for (const char* sql :
         {"insert into materials(Id,Code,Name,S1,S5,Price) values(1,'M1','钢板','2mm','张',2.5)",
          "insert into materials(Id,Code,Name,S1,S5,Price) values(2,'M2','螺丝','M4x10','个',0.1)",
          "insert into products(Id,Code,Name) values(1,'P1','机箱')", "insert into products(Id,Code,Name) values(2,'P2','支架')",
          "insert into productbom(Id,ProductId,MaterialId,Qty) values(10,1,1,2)",
          "insert into productbom(Id,ProductId,MaterialId,Qty) values(11,1,2,8)",
          "insert into productbom(Id,ProductId,MaterialId,Qty) values(20,2,1,1)"})
      Database->Execute(QString::fromUtf8(sql));
    CurrentOperator->SetLoginId(QStringLiteral("仓管员"));
    CurrentOperator->SetRights(RightsText({6}));
  }
  void TearDown() override {
    ShowPrices = false;
    AdminUiTest::TearDown();
  }

  static void setCell(TProductBomGrid* grid, int row, const char* field, const QVariant& value) {
    QAbstractItemModel* model = grid->View()->model();
    const int column = grid->ColumnOfField(QLatin1String(field));
    ASSERT_GE(column, 0) << field;
    grid->View()->setCurrentIndex(model->index(row, column));
    ASSERT_TRUE(model->setData(model->index(row, column), value));
  }
  static void select(TProductBomGrid* grid, int id) {
    ASSERT_TRUE(grid->BomSet()->Query()->Locate(QStringLiteral("Id"), id));
  }
  // A line as the material picker appends it.
  static void pickLine(TProductBomGrid* grid, int materialId) {
    TProductBomSet* set = grid->BomSet();
    set->Query()->Append();
    set->DeleIdFld->SetAsInteger(1);
    set->MaterialIdFld->SetAsInteger(materialId);
    set->MaterialCodeFld->SetAsString(QStringLiteral("M%1").arg(materialId));
    set->Query()->Post();
  }
  // Changes line 10, removes line 11 and adds a line for `newMaterial`.
  static void editLines(TBomEditorFrm* editor, int newMaterial) {
    TProductBomGrid* grid = editor->Grid();
    setCell(grid, 0, "Qty", QStringLiteral("3.5"));
    select(grid, 11);
    editor->ActionDelete()->trigger();
    pickLine(grid, newMaterial);
    setCell(grid, 1, "Qty", QStringLiteral("4"));
  }
  static QStringList menuTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }
  static QStringList toolBarTexts(QToolBar* bar) {
    QStringList out;
    for (QAction* a : bar->actions()) {
      QWidget* w = bar->widgetForAction(a);
      if (a->isSeparator())
        out << QStringLiteral("|");
      else if (auto* label = qobject_cast<QLabel*>(w))
        out << label->text();
      else if (auto* button = qobject_cast<QToolButton*>(w))
        out << button->text();
    }
    return out;
  }
};

TEST_P(BomUiTest, EditorShowsTheProductsLinesWithItsCommands) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    auto* editor = qobject_cast<TBomEditorFrm*>(dlg);
    EXPECT_NE(editor, nullptr);
    if (!editor) return int(QDialog::Rejected);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("BOM"));
    EXPECT_EQ(toolBarTexts(editor->ToolBar()),
              (QStringList{" 产品 BOM 修订  ", "|", "添加", "删除", "|", "标签", "|", "扩展  "}));
    EXPECT_EQ(menuTexts(editor->Grid()->PopupMenuQx()).mid(0, 4), (QStringList{"添加", "-", "删除", "排序"}));
    TProductBomGrid* grid = editor->Grid();
    EXPECT_EQ(grid->Tag(), 4);
    EXPECT_EQ(grid->BomSet()->Query()->RecordCount(), 2);
    // Material columns are copied, not typed; the quantity and the texts are typed.
    for (const char* field : {"MaterialCode", "MaterialName", "MaterialS1", "MaterialPrice", "Fund"})
      EXPECT_FALSE(grid->View()->model()->flags(grid->View()->model()->index(0, grid->ColumnOfField(QLatin1String(field)))) &
                   Qt::ItemIsEditable)
          << field;
    for (const char* field : {"Qty", "Notes"})
      EXPECT_TRUE(grid->View()->model()->flags(grid->View()->model()->index(0, grid->ColumnOfField(QLatin1String(field)))) &
                  Qt::ItemIsEditable)
          << field;
    EXPECT_EQ(grid->FooterText(grid->ColumnOfField(QStringLiteral("Fund"))), QStringLiteral("5.80"));
    // A picked line: the cursor goes to its quantity.
    pickLine(grid, 2);
    grid->FocusQty();
    EXPECT_EQ(grid->View()->currentIndex().column(), grid->ColumnOfField(QStringLiteral("Qty")));
    EXPECT_EQ(grid->View()->currentIndex().row(), 2);
    shot(editor, QStringLiteral("bom_editor"));
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(EditBom(1));
  EXPECT_EQ(script.Shown, QStringList{"BomEditorFrm"});
}

struct CloseCase {
  const char* name;
  bool ok;
  QStringList stored;
};

TEST_P(BomUiTest, OkStoresTheLinesAndCancelKeepsTheStoredOnes) {
  const CloseCase cases[] = {
      {"Cancel", false, {"10 1 2", "11 2 8"}},
      {"OK", true, {"10 1 3.5", "21 2 4"}},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ModalScript script;
    script.Then([&](QDialog* dlg) {
      editLines(static_cast<TBomEditorFrm*>(dlg), 2);
      if (!c.ok) {
        button(dlg, "CancelBtn1")->click();
        return dlg->result();
      }
      return pressOk(dlg);
    });
    EXPECT_EQ(EditBom(1), c.ok);
    EXPECT_EQ(storedLines(1), c.stored);
    EXPECT_EQ(storedLines(2), QStringList{"20 1 1"});
    EXPECT_TRUE(prompter.shown.isEmpty());
  }
}

TEST_P(BomUiTest, OkWithAFailingSaveStaysOpenWithTheLines) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    auto* editor = static_cast<TBomEditorFrm*>(dlg);
    QSignalSpy finished(editor, &QDialog::finished);
    editLines(editor, 999);  // no such material
    pressOk(editor);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(prompter.shown.size(), 1);
    // In the operator's words; the database's own text and the statement only as details.
    EXPECT_EQ(prompter.LastText(), IsPostgres() ? QStringLiteral("“物料”所指的记录已不存在,它可能已被其他操作员删除.")
                                                : QStringLiteral("所指的记录已不存在,它可能已被其他操作员删除."));
    EXPECT_TRUE(prompter.shown.value(0).details.contains(QStringLiteral("insert into productbom")));
    EXPECT_EQ(storedLines(1), (QStringList{"10 1 2", "11 2 8"}));
    TProductBomSet* set = editor->Grid()->BomSet();
    EXPECT_EQ(set->Query()->RecordCount(), 2);
    EXPECT_TRUE(set->Query()->Locate(QStringLiteral("MaterialId"), 999));
    EXPECT_EQ(set->IdFld->AsInteger(), 0);
    EXPECT_DOUBLE_EQ(set->QtyFld->AsFloat(), 4.0);
    // Corrected, the next OK stores everything and closes.
    set->Query()->Edit();
    set->MaterialIdFld->SetAsInteger(2);
    set->Query()->Post();
    const int result = pressOk(editor);
    EXPECT_EQ(finished.count(), 1);
    return result;
  });
  EXPECT_TRUE(EditBom(1));
  EXPECT_EQ(storedLines(1), (QStringList{"10 1 3.5", "21 2 4"}));
}

// Letters typed into the quantity, as an operator met them: the cell refuses them as they are
// typed, OK stores the number, and nothing is reported, least of all as a fault of the program.
TEST_P(BomUiTest, LettersTypedIntoTheQuantityAreRefusedAsTyped) {
  QStringList defects;
  const ErrorHandler previous = SetErrorHandler([&](const QString&, const QString& m) { defects << m; });
  TBomEditorFrm editor;
  editor.LoadProduct(1);
  uitest::showActive(&editor);
  TProductBomGrid* grid = editor.Grid();
  uitest::focus(grid->View());
  grid->View()->setCurrentIndex(grid->View()->model()->index(0, grid->ColumnOfField(QStringLiteral("Qty"))));
  auto* box = qobject_cast<QLineEdit*>(uitest::focused());
  ASSERT_TRUE(box);
  box->selectAll();
  uitest::type(QStringLiteral("3abc.5"));
  EXPECT_EQ(box->text(), QStringLiteral("3.5"));
  QTest::mouseClick(button(&editor, "OkBtn1"), Qt::LeftButton);  // the focus leaves the cell, as it does
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  SetErrorHandler(previous);
  EXPECT_EQ(storedLines(1), (QStringList{"10 1 3.5", "11 2 8"}));
  EXPECT_TRUE(defects.isEmpty()) << defects.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(BomUiTest, DetailFrameFollowsTheProductAndChangesOnlyThroughTheEditor) {
  TProdetailsFra frame;
  EXPECT_EQ(toolBarTexts(frame.ToolBar()), (QStringList{"", "|", "修改", "|", "扩展  "}));
  ModalScript script;
  frame.ActionEdit()->trigger();  // no product yet: nothing to edit
  EXPECT_TRUE(script.Shown.isEmpty());

  frame.ShowProduct(1);
  EXPECT_EQ(frame.Label()->text(), QStringLiteral(" P1 产品 BOM 表    "));
  EXPECT_EQ(frame.Grid()->BomSet()->Query()->RecordCount(), 2);
  EXPECT_TRUE(frame.Grid()->ReadOnly());
  QAbstractItemModel* model = frame.Grid()->View()->model();
  EXPECT_FALSE(model->flags(model->index(0, frame.Grid()->ColumnOfField(QStringLiteral("Qty")))) & Qt::ItemIsEditable);
  frame.resize(700, 260);
  shot(&frame, QStringLiteral("prodetails"));

  frame.ShowProduct(2);
  EXPECT_EQ(frame.Label()->text(), QStringLiteral(" P2 产品 BOM 表    "));
  EXPECT_EQ(frame.Grid()->BomSet()->Query()->RecordCount(), 1);

  // "修改": the editor's OK shows the stored lines; Cancel leaves them.
  script.Then([](QDialog* dlg) {
    EXPECT_EQ(static_cast<TBomEditorFrm*>(dlg)->ProductId(), 2);
    pickLine(static_cast<TBomEditorFrm*>(dlg)->Grid(), 2);
    return pressOk(dlg);
  });
  script.Then([](QDialog* dlg) {
    pickLine(static_cast<TBomEditorFrm*>(dlg)->Grid(), 1);
    return int(QDialog::Rejected);
  });
  frame.ActionEdit()->trigger();
  EXPECT_EQ(frame.Grid()->BomSet()->Query()->RecordCount(), 2);
  EXPECT_TRUE(frame.Grid()->BomSet()->Query()->Locate(QStringLiteral("Id"), 21));
  frame.ActionEdit()->trigger();
  EXPECT_EQ(frame.Grid()->BomSet()->Query()->RecordCount(), 2);
  EXPECT_EQ(storedLines(2), (QStringList{"20 1 1", "21 2 0"}));
  EXPECT_TRUE(script.Done());
}

struct ExportCase {
  const char* name;
  QList<int> rights;
  bool allowed;
};

// The grids' usual export right (10004) is not what counts here.
TEST_P(BomUiTest, ExportingTheLinesNeedsTheBomExportRight) {
  const ExportCase cases[] = {
      {"usual export right only", {6, 10004}, false},
      {"BOM export right", {14}, true},
  };
  const UrlOpener previousOpener = SetUrlOpener([](const QUrl&) { return true; });
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentOperator->SetRights(RightsText(c.rights));
    TProductBomGrid grid;
    grid.LoadProduct(1);
    const QString path = dir->filePath(QStringLiteral("bom.html"));
    QFile::remove(path);
    prompter.shown.clear();
    prompter.files.clear();
    prompter.files.enqueue(path);
    prompter.answers.enqueue(Prompter::Cancel);  // do not open the page
    RunCommand([&] { grid.SaveToHtmlClick(); });
    EXPECT_EQ(QFile::exists(path), c.allowed);
    const QString refusal = QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(14).");
    EXPECT_EQ(prompter.Texts().contains(refusal), !c.allowed);
    if (!c.allowed) {  // an allowed one would write a workbook for the desktop to open
      prompter.shown.clear();
      RunCommand([&] { grid.SaveToExcelClick(); });
      EXPECT_EQ(prompter.Texts(), QStringList{refusal});
    }
  }
  SetUrlOpener(previousOpener);
}

// Right 15 decides at login whether prices show: without it the lines show neither the
// material's price nor the amount, and no footer total gives the amount away.
TEST_P(BomUiTest, PriceAmountAndTotalShowOnlyWithRight15) {
  for (const bool seePrices : {true, false}) {
    SCOPED_TRACE(seePrices ? "with right 15" : "without right 15");
    ShowPrices = seePrices;
    TProductBomGrid grid;
    grid.LoadProduct(1);
    const QStringList captions = grid.VisibleCaptions();
    EXPECT_EQ(captions.contains(QStringLiteral("价格")), seePrices);
    EXPECT_EQ(captions.contains(QStringLiteral("金额")), seePrices);
    QStringList footer;
    for (int c = 0; c < grid.View()->model()->columnCount(); ++c)
      if (!grid.View()->isColumnHidden(c) && !grid.FooterText(c).isEmpty()) footer << grid.FooterText(c);
    // 2 x 2.5 + 8 x 0.1
    EXPECT_EQ(footer, seePrices ? QStringList{QStringLiteral("5.80")} : QStringList{});
  }
}

INSTANTIATE_DB_TEST(BomUiTest);

}  // namespace
