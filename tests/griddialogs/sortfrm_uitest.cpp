// The sort dialog as the grids run it: the rows it shows for the dataset's sort, stepping,
// moving by button and by dragging, and what OK and cancel leave on the dataset.
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "data/workcopy/dataset.h"
#include "dialogtest.h"
#include "ui/grids/griddialogs.h"
#include "ui/grids/sortfrm.h"

namespace {

// Five fields, among them a memo (Notes) and Price, whose false argument is the hidden field that
// the sort grid still lists.
class SortFrmTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    ds.AddField(TFieldType::String, "ProductCode", QStringLiteral("货号"));
    ds.AddField(TFieldType::WideString, "ProductName", QStringLiteral("品名"));
    ds.AddField(TFieldType::Float, "Price", QStringLiteral("单价"), false);
    ds.AddField(TFieldType::Memo, "Notes", QStringLiteral("备注"));
    ds.AddField(TFieldType::DateTime, "Made", QStringLiteral("日期"));
    ds.CreateDataSet();
  }
  static QTableWidget* grid(QDialog* dlg) { return child<QTableWidget>(dlg, "StringGrid1"); }
  // Each row is read as "label|direction". The direction is empty when the field is not in the
  // sort.
  static QStringList rows(QDialog* dlg) {
    QStringList out;
    QTableWidget* g = grid(dlg);
    for (int r = 0; r < g->rowCount(); ++r) out << g->item(r, 0)->text() + u'|' + g->item(r, 1)->text();
    return out;
  }
  static int pressOk(QDialog* dlg) {
    child<QPushButton>(dlg, "Button3")->click();
    return dlg->result();
  }
  // The signal is emitted directly. Each double click moves the row from none to 升序, then 降序, then
  // none again.
  static void doubleClick(QDialog* dlg, int row) {
    QTableWidget* g = grid(dlg);
    emit g->cellDoubleClicked(row, 0);
  }

  TDataSet ds;
};

// Sorted fields come first, in sort order, then the rest in field order. Notes is left out.
TEST_F(SortFrmTest, SortedFieldsStandFirstAndMovingUpChangesThePriority) {
  ds.SetSort(QStringLiteral("ProductName DESC,ProductCode ASC"));
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("SortFrm"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("排序"));
    EXPECT_EQ(rows(dlg), (QStringList{"品名|降序", "货号|升序", "单价|", "日期|"}));  // hidden fields too, no memo
    auto* up = child<QPushButton>(dlg, "upBtn1");
    auto* down = child<QPushButton>(dlg, "downBtn1");
    // On row 0 only down works; on the last row only up.
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    grid(dlg)->setCurrentCell(3, 0);
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    grid(dlg)->setCurrentCell(1, 0);
    // Moving 货号 from row 1 to row 0 gives it first priority, so OK writes ProductCode first.
    up->click();
    EXPECT_EQ(grid(dlg)->currentRow(), 0);  // the selection follows the row
    EXPECT_FALSE(up->isEnabled());
    EXPECT_EQ(static_cast<TSortFrm*>(dlg)->SortLabels(), QStringLiteral("货号 升序,品名 降序"));
    shot(dlg, QStringLiteral("sortfrm"));
    return pressOk(dlg);
  });
  EXPECT_TRUE(RunSortDialog(&ds));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(ds.Sort(), QStringLiteral("ProductCode ASC,ProductName DESC"));
}

// One script serves two runs. The first OK, with nothing marked, clears the sort. The second
// cycles 单价 back to none and marks only 日期.
TEST_F(SortFrmTest, UnsortedOkGivesEmptySortAndDoubleClicksCycle) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(rows(dlg), (QStringList{"货号|", "品名|", "单价|", "日期|"}));
    return pressOk(dlg);
  });
  script.Then([&](QDialog* dlg) {
    const char* labels[] = {"升序", "降序", ""};
    for (const char* label : labels) {
      doubleClick(dlg, 2);
      EXPECT_EQ(grid(dlg)->item(2, 1)->text(), QString::fromUtf8(label));
    }
    doubleClick(dlg, 3);
    return pressOk(dlg);
  });
  EXPECT_TRUE(RunSortDialog(&ds));
  EXPECT_EQ(ds.Sort(), QString());
  EXPECT_TRUE(RunSortDialog(&ds));
  EXPECT_EQ(ds.Sort(), QStringLiteral("Made ASC"));
}

TEST_F(SortFrmTest, DraggingARowMovesIt) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    // Shown, so visualRect gives real positions for the mouse press and release.
    dlg->show();
    QTableWidget* g = grid(dlg);
    doubleClick(dlg, 3);  // 日期 ascending
    doubleClick(dlg, 0);  // 货号 ascending
    const QPoint from = g->visualRect(g->model()->index(3, 0)).center();
    const QPoint to = g->visualRect(g->model()->index(0, 0)).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, from);
    // Pressing on row 3 and releasing on row 0 moves 日期 to the top, and the current row goes with
    // it.
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(rows(dlg).first(), QStringLiteral("日期|升序"));
    EXPECT_EQ(g->currentRow(), 0);
    return pressOk(dlg);
  });
  EXPECT_TRUE(RunSortDialog(&ds));
  EXPECT_EQ(ds.Sort(), QStringLiteral("Made ASC,ProductCode ASC"));
}

TEST_F(SortFrmTest, CancelLeavesTheSortAndTitleClickTextsOpen) {
  // The spaces around the comma are read, and a field with no direction is read as ascending.
  ds.SetSort(QStringLiteral("ProductName DESC , ProductCode"));  // as title clicks write it
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(rows(dlg).mid(0, 2), (QStringList{"品名|降序", "货号|升序"}));
    doubleClick(dlg, 0);
    child<QPushButton>(dlg, "Button4")->click();
    return dlg->result();
  });
  EXPECT_FALSE(RunSortDialog(&ds));
  // Cancel keeps the exact text, spacing included, not a rewritten one.
  EXPECT_EQ(ds.Sort(), QStringLiteral("ProductName DESC , ProductCode"));
}

TEST_F(SortFrmTest, SortTheDialogCannotShowIsReportedInsteadOfOpening) {
  ds.SetSort(QStringLiteral("Notes"));  // a memo: the dataset sorts by it, the dialog does not offer it
  ModalScript script;
  // The dialog is never run, so the script sees no modal window.
  EXPECT_FALSE(RunSortDialog(&ds));
  EXPECT_TRUE(script.Shown.isEmpty());
  EXPECT_EQ(prompter.LastText(), QStringLiteral("排序字段 'Notes' 不在可排序的字段中."));
  EXPECT_EQ(ds.Sort(), QStringLiteral("Notes"));
}

}  // namespace
