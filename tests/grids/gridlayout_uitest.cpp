// Layout texts on both grid kinds: built columns, saved widths and positions.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include "gridtestdata.h"
#include "tabular/gridlayout.h"
#include "ui/grids/qxdbgrid.h"
#include "ui/grids/qxgridcx.h"

namespace {
// ---------------------------------------------------------------- on the grids

int widthOf(const TqxGridBase& grid, const QString& field) {
  for (int i = 0; i < grid.Columns().size(); ++i)
    if (grid.Columns().at(i).FieldName == field) return grid.View()->columnWidth(i);
  return -1;
}

QStringList shownCaptions(const TqxGridBase& grid) {
  QStringList out;
  for (int i = 0; i < grid.Columns().size(); ++i)
    if (!grid.View()->isColumnHidden(i)) out << grid.View()->model()->headerData(i, Qt::Horizontal).toString();
  return out;
}

TEST(GridLayout, FirstKindShowsEveryVisibleFieldWithItsWidth) {
  auto ds = gridtest::threeProducts();
  TqxDBGrid grid;
  grid.SetDataSet(ds.get());
  EXPECT_EQ(shownCaptions(grid), (QStringList{"货号", "品名", "数量", "单价"}));  // Notes is no visible field
  EXPECT_EQ(grid.View()->columnWidth(1), ds->FieldByName("ProductName")->DisplayWidth());
  EXPECT_EQ(grid.Layout(), QStringLiteral("ProductCode=True148\r\nProductName=True288\r\nQty=True64\r\nPrice=True80\r\n"));
}

TEST(GridLayout, SecondKindShowsOnlyWhatALayoutShows) {
  auto ds = gridtest::threeProducts();
  TqxGridcx grid;
  grid.SetDataSet(ds.get());
  EXPECT_TRUE(shownCaptions(grid).isEmpty());
  grid.SetLayout(QStringLiteral("ProductName=True100\r\nQty=True50\r\n"));
  EXPECT_EQ(shownCaptions(grid), (QStringList{"品名", "数量"}));
  EXPECT_EQ(widthOf(grid, "ProductName"), 100);
  EXPECT_EQ(widthOf(grid, "Qty"), 50);
  EXPECT_EQ(widthOf(grid, "Price"), 0);  // hidden
}

// A saved layout that lacks a field keeps that column as built: shown on the first kind,
// hidden on the second.
TEST(GridLayout, FieldMissingFromTheLayoutKeepsItsBuiltState) {
  const QString layout = QStringLiteral("ProductName=True100\r\nProductCode=False70\r\nQty=True50\r\n");
  auto ds = gridtest::threeProducts();
  TqxDBGrid first;
  first.SetDataSet(ds.get());
  first.SetLayout(layout);
  EXPECT_EQ(shownCaptions(first), (QStringList{"品名", "数量", "单价"}));
  TqxGridcx second;
  second.SetDataSet(ds.get());
  second.SetLayout(layout);
  EXPECT_EQ(shownCaptions(second), (QStringList{"品名", "数量"}));
}

// A layout given before the set has its fields (a record set without persistent fields) is
// applied once the fields are there.
TEST(GridLayout, LayoutWaitsForTheFields) {
  TDataSet ds;
  TqxGridcx grid;
  grid.SetDataSet(&ds);
  grid.SetLayout(QStringLiteral("Name=True90\r\n"));
  EXPECT_TRUE(grid.Columns().isEmpty());
  ds.AddField(TFieldType::String, QStringLiteral("Code"));
  ds.AddField(TFieldType::String, QStringLiteral("Name"));
  ds.CreateDataSet();
  EXPECT_EQ(shownCaptions(grid), QStringList{"Name"});
  EXPECT_EQ(widthOf(grid, "Name"), 90);
}

TEST(GridLayout, WidthsAndVisibilitySurviveSortAndFilter) {
  auto ds = gridtest::threeProducts();
  TqxDBGrid grid;
  grid.SetDataSet(ds.get());
  grid.SetLayout(QStringLiteral("ProductCode=False10\r\nProductName=True77\r\n"));
  ds->SetSort(QStringLiteral("Qty DESC"));
  ds->SetFilter(QStringLiteral("Qty > 5"));
  ds->SetFiltered(true);
  EXPECT_TRUE(grid.View()->isColumnHidden(0));
  EXPECT_EQ(grid.View()->columnWidth(1), 77);
  EXPECT_EQ(grid.View()->model()->rowCount(), 2);
}

// The user's resizing and dragging end up in the layout text.
TEST(GridLayout, ResizedAndDraggedColumnsAreSaved) {
  auto ds = gridtest::threeProducts();
  TqxDBGrid grid;
  grid.SetDataSet(ds.get());
  grid.View()->horizontalHeader()->resizeSection(2, 40);
  grid.View()->horizontalHeader()->moveSection(3, 0);  // as a drag of the last title to the front
  EXPECT_EQ(grid.Layout(), QStringLiteral("Price=True80\r\nProductCode=True148\r\nProductName=True288\r\nQty=True40\r\n"));
  EXPECT_EQ(grid.View()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("单价"));
  EXPECT_EQ(grid.View()->horizontalHeader()->visualIndex(0), 0);
}

}  // namespace
