// The dataset model: rows and cells read from the dataset, the row being inserted, edits through
// the dataset, resets, and the current row kept in step with the view.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableView>

#include "gridtestdata.h"
#include "testsupport/scriptedprompter.h"
#include "ui/base/command.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/qxdbgrid.h"

namespace {

class DataSetModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    GridColumns columns;
    for (int f : {1, 2}) {  // ProductName, Qty
      TGridColumn c;
      c.FieldName = ds->Fields(f)->FieldName();
      c.Caption = ds->Fields(f)->DisplayLabel();
      columns << c;
    }
    model.SetDataSet(ds.get());
    model.SetColumns(columns);
  }
  QString text(int row, int column) const { return model.index(row, column).data().toString(); }

  std::unique_ptr<TDataSet> ds = gridtest::threeProducts();
  TDataSetModel model;
};

TEST_F(DataSetModelTest, CellsAndHeadersComeFromTheDataSet) {
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(text(1, 0), QStringLiteral("螺母"));
  EXPECT_EQ(text(2, 1), QStringLiteral("11"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("数量"));
  EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
}

TEST_F(DataSetModelTest, SortAndFilterOfTheDataSetResetTheRows) {
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  ds->SetSort(QStringLiteral("Qty DESC"));
  EXPECT_EQ(text(0, 0), QStringLiteral("垫片"));
  ds->SetFilter(QStringLiteral("Qty < 10"));
  ds->SetFiltered(true);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(text(0, 0), QStringLiteral("螺母"));
  EXPECT_EQ(resets.count(), 2);
  ds->Close();
  EXPECT_EQ(model.rowCount(), 0);
}

// A row being appended shows at the end from the start, with what is typed into it; cancelling
// removes it, posting makes it an ordinary row.
TEST_F(DataSetModelTest, RowBeingInsertedIsShown) {
  ds->Append();
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.PendingInsertRow(), 3);
  EXPECT_EQ(model.CurrentViewRow(), 3);
  ds->FieldByName(QStringLiteral("ProductName"))->SetAsString(QStringLiteral("新品"));
  EXPECT_EQ(text(3, 0), QStringLiteral("新品"));
  ds->Cancel();
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.PendingInsertRow(), -1);

  ds->SetRecNo(2);
  ds->Insert();  // before the second row
  EXPECT_EQ(model.PendingInsertRow(), 1);
  EXPECT_EQ(text(2, 0), QStringLiteral("螺母"));  // the rows below move down by one
  EXPECT_EQ(model.DataSetRow(2), 1);
  ds->FieldByName(QStringLiteral("Qty"))->SetAsInteger(3);
  ds->Post();
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.PendingInsertRow(), -1);
  EXPECT_EQ(text(1, 1), QStringLiteral("3"));
}

TEST_F(DataSetModelTest, EditsGoThroughTheDataSet) {
  ScriptedPrompter prompter;
  EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("70")));
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_EQ(ds->State(), TDataSetState::Edit);
  EXPECT_EQ(text(1, 1), QStringLiteral("70"));
  ds->Post();
  EXPECT_EQ(ds->ValueAt(1, 2).toInt(), 70);

  // The same text again leaves the row alone.
  EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("螺丝")));
  EXPECT_EQ(ds->State(), TDataSetState::Browse);

  // A text the field cannot take is refused with the field's message: the operator's mistake,
  // told with the information box by the column's caption, never a defect report.
  QStringList defects;
  const ErrorHandler previous = SetErrorHandler([&](const QString&, const QString& m) { defects << m; });
  EXPECT_FALSE(model.setData(model.index(2, 1), QStringLiteral("abc")));
  SetErrorHandler(previous);
  EXPECT_TRUE(defects.isEmpty());
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_EQ(prompter.shown.first().icon, Prompter::Icon::Information);
  EXPECT_EQ(prompter.LastText(), QStringLiteral("数量: 'abc' 不是有效的整数."));

  ds->Fields(2)->SetReadOnly(true);
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  model.Columns()[0].ReadOnly = true;
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// The view's current row follows the dataset and the dataset follows the view.
TEST(GridCurrentRow, KeptInStepBothWays) {
  auto ds = gridtest::threeProducts();
  TqxDBGrid grid;
  grid.SetDataSet(ds.get());
  QTableView* view = grid.View();
  EXPECT_EQ(view->currentIndex().row(), 0);
  ds->Last();
  EXPECT_EQ(view->currentIndex().row(), 2);
  view->setCurrentIndex(view->model()->index(1, 1));
  EXPECT_EQ(ds->RecNo(), 2);
  ds->SetSort(QStringLiteral("ProductCode DESC"));  // the record stays current, now in row 1 of 3
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_EQ(view->currentIndex().row(), 1);
  ds->SetSort(QString());
  ds->First();
  EXPECT_EQ(view->currentIndex().row(), 0);
  EXPECT_EQ(view->currentIndex().column(), 1);  // the column stays
}

}  // namespace
