// Layouts in table syscols: loading, saving (insert, then update of the same row), the save
// commands of both grid kinds and their right.
#include <gtest/gtest.h>

#include <QAction>
#include <QTableView>

#include "data/sql/database.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "gridtestdata.h"
#include "testsupport/testdb.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/qxdbgrid.h"
#include "ui/grids/qxgridcx.h"

namespace {

constexpr int kKey = 990;  // not among the seeded layouts

class GridLayoutDbTest : public DbTest {
protected:
  static QVariantList storedRows(int key) {
    SharedRecordSet->Open(QStringLiteral("select F06 from syscols where F02=:K"), {DBParam("K", key)});
    QVariantList out;
    TDataSet* ds = SharedRecordSet->DataSet();
    for (int r = 0; r < ds->RecordCount(); ++r) out << ds->ValueAt(r, 0);
    return out;
  }
  static QAction* menuItem(TqxGridBase& grid, const QString& caption) {
    for (QAction* a : grid.PopupMenuQx()->actions())
      if (a->text() == caption) return a;
    return nullptr;
  }
  static int shownColumns(const TqxGridBase& grid) {
    int n = 0;
    for (int i = 0; i < grid.Columns().size(); ++i) n += grid.View()->isColumnHidden(i) ? 0 : 1;
    return n;
  }

  std::unique_ptr<TDataSet> ds = gridtest::threeProducts();
};

// A key without a row shows nothing on the second kind; after choosing a column and saving,
// the next grid with that key shows it. Saving again updates the one row.
TEST_P(GridLayoutDbTest, SecondKindSavesInsertThenUpdate) {
  gridtest::OperatorScope sa(QStringLiteral("sa"));
  TqxGridcx grid;
  grid.SetDataSet(ds.get());
  grid.SetTag(kKey);
  grid.LoadLayout(kKey);
  EXPECT_EQ(shownColumns(grid), 0);

  grid.Columns()[1].Visible = true;
  grid.ColumnsChanged();
  menuItem(grid, QStringLiteral("保存表格样式"))->trigger();
  EXPECT_EQ(prompter.LastText(), QStringLiteral("列样式保存成功."));
  EXPECT_EQ(storedRows(kKey), QVariantList{grid.Layout()});

  grid.Columns()[1].Width = 150;
  EXPECT_TRUE(grid.SaveLayout(kKey));
  EXPECT_EQ(storedRows(kKey), QVariantList{grid.Layout()});

  TqxGridcx next;
  next.SetDataSet(ds.get());
  next.LoadLayout(kKey);
  EXPECT_EQ(shownColumns(next), 1);
  EXPECT_EQ(next.View()->columnWidth(1), 150);
  EXPECT_EQ(next.Layout(), grid.Layout());
}

// The first kind saves under LayoutId when it is set, else under Tag, and always reports success.
TEST_P(GridLayoutDbTest, FirstKindSavesUnderLayoutIdOrTag) {
  gridtest::OperatorScope sa(QStringLiteral("sa"));
  TqxDBGrid grid;
  grid.SetDataSet(ds.get());
  grid.SetTag(kKey);
  grid.SaveLayoutClick();
  EXPECT_EQ(storedRows(kKey).size(), 1);
  grid.SetLayoutId(kKey + 1);  // loads nothing: every field stays shown
  EXPECT_EQ(shownColumns(grid), 4);
  grid.Columns()[0].Visible = false;
  grid.SaveLayoutClick();
  EXPECT_EQ(storedRows(kKey + 1), QVariantList{grid.Layout()});
  EXPECT_TRUE(storedRows(kKey + 1).value(0).toString().startsWith(QStringLiteral("ProductCode=False148\r\n")));
  EXPECT_EQ(prompter.Texts(), (QStringList{"列样式保存成功.", "列样式保存成功."}));
}

TEST_P(GridLayoutDbTest, SavingNeedsItsRight) {
  gridtest::OperatorScope clerk(QStringLiteral("clerk"), QStringLiteral(",10004,10008,"));
  TqxDBGrid grid;
  grid.SetDataSet(ds.get());
  grid.SetTag(kKey);
  menuItem(grid, QStringLiteral("保存表格样式"))->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{"对不起,您没有该功能的操作权限,请与管理员联系(10006)."});
  EXPECT_TRUE(storedRows(kKey).isEmpty());
}

// The delivered layouts load as they are (their lines end with real CR LF).
TEST_P(GridLayoutDbTest, SeededLayoutLoads) {
  TDataSet materials;
  for (const char* name : {"Id", "Code", "Name", "Stock", "Price"})
    materials.AddField(TFieldType::String, QString::fromLatin1(name));
  materials.CreateDataSet();
  TqxGridcx grid;
  grid.SetDataSet(&materials);
  grid.LoadLayout(2);
  QStringList shown;
  for (int i = 0; i < grid.Columns().size(); ++i)
    if (!grid.View()->isColumnHidden(i)) shown << grid.Columns().at(i).FieldName;
  EXPECT_EQ(shown, (QStringList{"Code", "Name", "Stock", "Price"}));
  EXPECT_EQ(grid.View()->columnWidth(1), 80);
}

INSTANTIATE_DB_TEST(GridLayoutDbTest);

}  // namespace
