// The first grid kind: title-click sort, its keys, the popup menu and its rights, the data
// checks, columns by field, footer sums and row marking.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gridtestdata.h"
#include "testsupport/scriptedprompter.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/qxbillgrid.h"
#include "ui/grids/qxdbgrid.h"
#include "ui/grids/qxgridcx.h"
#include "ui/uitestkeys.h"

namespace {

// Each test gets a fresh three-product data set bound to a new grid; members are built in the
// order declared and destroyed in reverse, so the grid goes before the data set it points at.
class DBGridTest : public ::testing::Test {
protected:
  void SetUp() override { grid.SetDataSet(ds.get()); }
  // Emits the header's signal directly instead of clicking with the mouse, so the grid need not be
  // shown.
  void clickTitle(int column) { emit grid.View()->horizontalHeader()->sectionClicked(column); }
  // sendEvent delivers the key to the view at once, so the result can be checked on the next line
  // without an event loop.
  void press(int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(grid.View(), &e);
  }
  int column() const { return grid.View()->currentIndex().column(); }
  void setCell(int row, int column) { grid.View()->setCurrentIndex(grid.View()->model()->index(row, column)); }

  ScriptedPrompter prompter;
  std::unique_ptr<TDataSet> ds = gridtest::threeProducts();
  TqxDBGrid grid;
};

// ---------------------------------------------------------------- title-click sort

struct TitleCase {
  // Clicks are applied in this order; sort is the exact text expected.
  std::vector<int> clicks;  // columns: 0 ProductCode, 1 ProductName, 2 Qty, 3 Price
  const char* sort;
};

class TitleSortTest : public DBGridTest, public ::testing::WithParamInterface<TitleCase> {};

// Each click on a column cycles it from ascending to descending to removed, and a newly clicked
// column goes to the end. For {0, 1, 0, 0, 0}: ProductCode; ProductCode, ProductName; ProductCode
// DESC, ProductName; ProductName alone; then ProductName, ProductCode.
TEST_P(TitleSortTest, BuildsTheSortText) {
  for (int c : GetParam().clicks) clickTitle(c);
  EXPECT_EQ(ds->Sort().toStdString(), std::string(GetParam().sort));
}

// The text is compared exactly, so the space after each DESC is part of what is expected.
INSTANTIATE_TEST_SUITE_P(
    Clicks, TitleSortTest,
    ::testing::Values(TitleCase{{0}, "ProductCode"}, TitleCase{{0, 0}, "ProductCode DESC "},
                      TitleCase{{0, 0, 0}, ""}, TitleCase{{0, 0, 1}, "ProductCode DESC , ProductName"},
                      TitleCase{{1, 0, 0}, "ProductName, ProductCode DESC "},
                      TitleCase{{0, 1, 0, 0}, "ProductName"},
                      TitleCase{{0, 1, 0, 0, 0}, "ProductName, ProductCode"},
                      TitleCase{{2, 2, 3, 1}, "Qty DESC , Price, ProductName"}));

// Two clicks on Qty sort it descending, so the row with the largest Qty comes first in both the
// data set and the model; a third click clears the sort.
TEST_F(DBGridTest, TitleClicksSortTheRows) {
  clickTitle(2);
  clickTitle(2);
  EXPECT_EQ(ds->DisplayTextAt(0, 1), QStringLiteral("垫片"));  // Qty 11 first
  EXPECT_EQ(grid.View()->model()->index(0, 1).data().toString(), QStringLiteral("垫片"));
  clickTitle(2);
  EXPECT_EQ(ds->Sort(), QString());
}

// A column with TitleButton off ignores its title, and once the data set is closed no title sorts
// at all.
TEST_F(DBGridTest, TitlesWithoutButtonOrDataSetDoNothing) {
  grid.Columns()[1].TitleButton = false;  // as for a calculated field
  clickTitle(1);
  EXPECT_EQ(ds->Sort(), QString());
  ds->Close();
  clickTitle(0);
  EXPECT_EQ(ds->Sort(), QString());
}

// ---------------------------------------------------------------- keys

TEST_F(DBGridTest, UpAndDownMoveTheRecordButNeverAppend) {
  // Down on the third and last record leaves it there: no record is added and the set stays in
  // Browse.
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  EXPECT_EQ(ds->RecNo(), 3);
  press(Qt::Key_Down);
  EXPECT_EQ(ds->RecNo(), 3);
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(ds->State(), TDataSetState::Browse);
  press(Qt::Key_Up);
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_EQ(grid.View()->currentIndex().row(), 1);
}

// With column 2 hidden, Right from 1 lands on 3; Left stops at 1 and never reaches column 0, and
// Right stops at the last visible column.
TEST_F(DBGridTest, LeftAndRightSkipHiddenColumnsAndLeftNeverReachesTheFirst) {
  grid.Columns()[2].Visible = false;
  grid.ColumnsChanged();
  setCell(0, 1);
  press(Qt::Key_Left);
  EXPECT_EQ(column(), 1);
  press(Qt::Key_Right);
  EXPECT_EQ(column(), 3);
  press(Qt::Key_Right);
  EXPECT_EQ(column(), 3);
  press(Qt::Key_Left);
  EXPECT_EQ(column(), 1);
}

// The owner's handler gets both a key the grid acts on (Down) and one it does not act on (F5).
TEST_F(DBGridTest, OwnerSeesEveryKey) {
  QList<int> keys;
  grid.SetOnKeyDown([&](QKeyEvent* e) { keys << e->key(); });
  press(Qt::Key_Down);
  press(Qt::Key_F5);
  EXPECT_EQ(keys, (QList<int>{Qt::Key_Down, Qt::Key_F5}));
}

// ---------------------------------------------------------------- menu, rights, checks

QStringList captions(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

// Both grid kinds start with the same items. Adding "-" and then "刷新" with the last argument true
// gives "刷新", "-" at the top, so each such item goes in before every earlier one.
TEST_F(DBGridTest, PopupMenuItemsBelowTheOwnersItems) {
  const QStringList own = {"排序", "-", "列选择", "保存表格样式", "-", "导出到Excel文档", "导出到Html网页文件"};
  EXPECT_EQ(captions(grid.PopupMenuQx()), own);
  TqxGridcx cx;
  EXPECT_EQ(captions(cx.PopupMenuQx()), own);
  grid.PopupMenuQx()->AddMenuItem(QStringLiteral("-"), {}, true);
  grid.PopupMenuQx()->AddMenuItem(QStringLiteral("刷新"), {}, true);
  EXPECT_EQ(captions(grid.PopupMenuQx()).mid(0, 3), (QStringList{"刷新", "-", "排序"}));
  EXPECT_EQ(grid.ActionExport()->text(), QStringLiteral("导出"));
  EXPECT_EQ(grid.ActionSort()->text(), QStringLiteral("排序"));
}

// The operator holds only right 10006, so each command is refused with its own right in the
// message: column choice 10008, both exports and the export action 10004, in the order they were
// triggered.
TEST_F(DBGridTest, CommandsCheckTheirRights) {
  gridtest::OperatorScope clerk(QStringLiteral("clerk"), QStringLiteral(",10006,"));
  for (const char* item : {"列选择", "导出到Excel文档", "导出到Html网页文件"})
    for (QAction* a : grid.PopupMenuQx()->actions())
      if (a->text() == QString::fromUtf8(item)) a->trigger();
  grid.ActionExport()->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{"对不起,您没有该功能的操作权限,请与管理员联系(10008).",
                                           "对不起,您没有该功能的操作权限,请与管理员联系(10004).",
                                           "对不起,您没有该功能的操作权限,请与管理员联系(10004).",
                                           "对不起,您没有该功能的操作权限,请与管理员联系(10004)."}));
}

// Without a data set each grid kind names itself in the error. With a closed set, sort, filter and
// the second grid's batch update stop at "open the data first" (four messages). The first grid's
// batch update reports the missing BatchProc before looking at the data, giving seven messages in
// all.
TEST(GridChecks, MessagesOfBothKinds) {
  ScriptedPrompter prompter;
  TDataSet closed;
  closed.AddField(TFieldType::String, QStringLiteral("Name"));
  TqxDBGrid first;
  TqxGridcx second;
  EXPECT_FALSE(first.CheckDataSet());
  EXPECT_FALSE(second.CheckDataSet());
  first.SetDataSet(&closed);
  second.SetDataSet(&closed);
  first.SortClick();   // stops at the check
  second.SortClick();
  first.FilterClick();
  second.BatchUpdateClick();
  first.BatchUpdateClick();
  EXPECT_EQ(prompter.Texts(), (QStringList{"系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!",
                                           "系统错误: 没有为TqxGridcx.DataSource指定DataSet对象,请与作者联系!",
                                           "系统提示: 请先打开数据再操作!", "系统提示: 请先打开数据再操作!",
                                           "系统提示: 请先打开数据再操作!", "系统提示: 请先打开数据再操作!",
                                           "没有指定更新过程BatchProc, 操作被取消."}));
  // mid(7) skips the seven messages above: a grid with no data set reports that first, and once
  // the set is open the second grid's batch update reports the missing BatchUpdate procedure.
  TqxDBGrid none;
  none.BatchUpdateClick();
  closed.CreateDataSet();
  second.BatchUpdateClick();
  EXPECT_EQ(prompter.Texts().mid(7),
            (QStringList{"没有指定数据集DataSet, 操作被取消.", "没有指定BatchUpdate更新过程, 操作被取消."}));
}

// The menu opens at the button's lower-left corner: the button is 24 high, so its local point (0,
// 24) is mapped to screen coordinates. A null button opens nothing.
TEST_F(DBGridTest, PopupButtonShowsTheMenuUnderTheControl) {
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("菜单▼"), &window);
  button->setGeometry(20, 30, 80, 24);
  window.resize(300, 200);
  uitest::showActive(&window);
  grid.PopupButtonClick(button);
  EXPECT_TRUE(grid.PopupMenuQx()->isVisible());
  EXPECT_EQ(grid.PopupMenuQx()->pos(), button->mapToGlobal(QPoint(0, 24)));
  grid.PopupMenuQx()->close();
  grid.PopupButtonClick(nullptr);
  EXPECT_FALSE(grid.PopupMenuQx()->isVisible());
}

// ---------------------------------------------------------------- columns by field, sums

TEST_F(DBGridTest, ColumnsByFieldReadOnlyAndSums) {
  // Appending a copy of column 0 shows ProductCode at columns 0 and 4. Lookup by that field gives
  // 4, lookup by name ignores case ("qty" finds column 2), and an unknown name gives -1.
  GridColumns columns = grid.Columns();
  columns << columns.at(0);  // the code once more, at the end
  grid.Model()->SetColumns(columns);
  grid.ColumnsChanged();
  EXPECT_EQ(grid.ColumnOfField(ds->FieldByName(QStringLiteral("ProductCode"))), 4);
  EXPECT_EQ(grid.ColumnOfField(QStringLiteral("qty")), 2);
  EXPECT_EQ(grid.ColumnOfField(QStringLiteral("Notes")), -1);

  // SetColumnReadOnly reports whether a column was found, and turns the cell's editable flag off
  // and back on.
  EXPECT_TRUE(grid.SetColumnReadOnly(QStringLiteral("Qty"), true));
  EXPECT_FALSE(grid.Model()->flags(grid.Model()->index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid.SetColumnReadOnly(ds->FieldByName(QStringLiteral("Qty")), false));
  EXPECT_TRUE(grid.Model()->flags(grid.Model()->index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(grid.SetColumnReadOnly(QStringLiteral("Notes"), true));

  // A footer stays empty until a sum is set. Qty sums to 23; setting the first Qty to 105 gives
  // 123, so it was 5. The filter then hides that row, leaving 123 - 105 = 18.
  EXPECT_EQ(grid.FooterText(2), QString());
  grid.SetColumnSum(QStringLiteral("Qty"));
  grid.SetColumnSum(ds->FieldByName(QStringLiteral("Price")));
  EXPECT_EQ(grid.FooterText(2), QStringLiteral("23"));
  EXPECT_EQ(grid.FooterText(3), QStringLiteral("3.75"));
  ds->First();
  ds->Edit();
  ds->FieldByName(QStringLiteral("Qty"))->SetAsInteger(105);
  ds->Post();
  EXPECT_EQ(grid.FooterText(2), QStringLiteral("123"));
  ds->SetFilter(QStringLiteral("Qty < 100"));
  ds->SetFiltered(true);
  EXPECT_EQ(grid.FooterText(2), QStringLiteral("18"));  // the sum of the rows shown
}

// ---------------------------------------------------------------- marking rows

class RowMarkingTest : public DBGridTest {
protected:
  // The grid is shown so that visualRect returns real cell geometry for the mouse events.
  void SetUp() override {
    DBGridTest::SetUp();
    grid.resize(500, 300);
    uitest::showActive(&grid);
  }
  // Sends both press and release at the centre of the row's column-1 cell with the given
  // modifiers, so the view handles a whole click.
  void click(int row, Qt::KeyboardModifiers mods) {
    const QRect r = grid.View()->visualRect(grid.View()->model()->index(row, 1));
    QMouseEvent press(QEvent::MouseButtonPress, r.center(), grid.View()->viewport()->mapToGlobal(r.center()),
                      Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(grid.View()->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, r.center(), grid.View()->viewport()->mapToGlobal(r.center()),
                        Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(grid.View()->viewport(), &release);
  }
};

// Shift with no row marked acts as a plain click and only moves to record 2. After Ctrl marks row
// 0, Shift on row 2 marks 0 to 2 from that first marked row, Ctrl on row 1 unmarks it, and a plain
// click clears every mark.
TEST_F(RowMarkingTest, CtrlMarksShiftExtendsFromTheFirstMarkedRow) {
  click(1, Qt::ShiftModifier);  // nothing marked yet: an ordinary click
  EXPECT_TRUE(grid.SelectedRows().isEmpty());
  EXPECT_EQ(ds->RecNo(), 2);
  click(0, Qt::ControlModifier);
  EXPECT_EQ(grid.SelectedRows(), QList<int>{0});
  click(2, Qt::ShiftModifier);
  EXPECT_EQ(grid.SelectedRows(), (QList<int>{0, 1, 2}));
  EXPECT_EQ(ds->RecNo(), 3);
  click(1, Qt::ControlModifier);
  EXPECT_EQ(grid.SelectedRows(), (QList<int>{0, 2}));
  click(1, Qt::NoModifier);  // a plain click clears the marks
  EXPECT_TRUE(grid.SelectedRows().isEmpty());
}

}  // namespace
