// The second grid kind: read-only rows, selection reports, the record of a grid row, double click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTableView>

#include "gridtestdata.h"
#include "ui/grids/qxgridcx.h"
#include "ui/uitestkeys.h"

namespace {

// The grid is shown so that its selection model and row geometry work, and selectChanges counts
// each selection notice.
class GridcxTest : public ::testing::Test {
protected:
  void SetUp() override {
    grid.SetDataSet(ds.get());
    grid.SetLayout(QStringLiteral("ProductCode=True80\r\nProductName=True100\r\n"));
    grid.SetOnSelectChanged([this] { ++selectChanges; });
    grid.resize(400, 200);
    uitest::showActive(&grid);
  }
  // Adding the Rows flag selects the whole row, and setting the current index moves the data set's
  // record too.
  void select(int row, QItemSelectionModel::SelectionFlags flags) {
    QItemSelectionModel* s = grid.View()->selectionModel();
    s->setCurrentIndex(grid.View()->model()->index(row, 0), flags | QItemSelectionModel::Rows);
  }

  std::unique_ptr<TDataSet> ds = gridtest::threeProducts();
  TqxGridcx grid;
  int selectChanges = 0;
};

// No cell is editable, the current row counts as selected, and moving the data set to its last
// record moves the selection to grid row 2 and sends a notice.
TEST_F(GridcxTest, ReadOnlyAndFollowingTheDataSet) {
  QAbstractItemModel* model = grid.View()->model();
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.SelectedCount(), 1);  // the current row
  selectChanges = 0;
  ds->Last();
  EXPECT_TRUE(grid.IsRowSelected(2));
  EXPECT_FALSE(grid.IsRowSelected(0));
  EXPECT_GT(selectChanges, 0);
}

// The order of selection is kept (2, then 0), the last row made current decides RecNo, and
// RowRecordIndex maps a grid row to its record index under the descending sort.
TEST_F(GridcxTest, SeveralRowsAndTheirRecords) {
  ds->SetSort(QStringLiteral("ProductCode DESC"));
  select(2, QItemSelectionModel::ClearAndSelect);
  select(0, QItemSelectionModel::Select);
  EXPECT_EQ(grid.SelectedCount(), 2);
  EXPECT_EQ(grid.SelectedGridRows(), (QList<int>{2, 0}));  // in the order they were selected
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(grid.RowRecordIndex(2), 2);
  EXPECT_EQ(ds->DisplayTextAt(grid.RowRecordIndex(2), 0), QStringLiteral("A01"));
}

// The double click is sent straight to the viewport and runs the owner's handler exactly once.
TEST_F(GridcxTest, DoubleClickRunsTheOwnersHandler) {
  int clicks = 0;
  grid.SetOnDblClick([&] { ++clicks; });
  const QRect r = grid.View()->visualRect(grid.View()->model()->index(1, 0));
  QMouseEvent dbl(QEvent::MouseButtonDblClick, r.center(), grid.View()->viewport()->mapToGlobal(r.center()),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid.View()->viewport(), &dbl);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
