// A look at the grids: each kind over a hundred thousand rows, the lines grid while editing, a
// grid with two-level titles and sort markers, and a list opened with its saved layout. The
// pictures are written only when MOCHUAN_SHOTS_DIR names a folder; the checks run always.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "gridtestdata.h"
#include "testsupport/testdb.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/qxbillgrid.h"
#include "ui/grids/qxdbgrid.h"
#include "ui/grids/qxgridcx.h"
#include "ui/uitestkeys.h"
#include "testsupport/shots.h"

namespace {

constexpr int kRows = 100000;

// The grid paints whether or not a picture is kept.
void shoot(QWidget* w, const char* name) {
  QApplication::processEvents();
  EXPECT_FALSE(w->grab().isNull());
  if (!qEnvironmentVariable("MOCHUAN_SHOTS_DIR").isEmpty()) EXPECT_TRUE(KeepShot(w, QString::fromLatin1(name)));
}

// A window as the list windows hold their grid.
template <typename Grid>
struct Window {
  explicit Window(const QString& title) {
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(4, 4, 4, 4);
    grid = new Grid(&window);
    layout->addWidget(grid);
    window.resize(760, 420);
  }
  QWidget window;
  Grid* grid;
};

TEST(GridShots, FirstKindWithAHundredThousandRows) {
  gridtest::OperatorScope sa(QStringLiteral("sa"));
  auto ds = gridtest::synthetic(kRows);
  Window<TqxDBGrid> w(QStringLiteral("收料单查询"));
  w.grid->SetDataSet(ds.get());
  uitest::showActive(&w.window);
  EXPECT_EQ(w.grid->View()->model()->rowCount(), kRows);
  // Two title clicks on the name, one on the quantity: name descending, then quantity.
  QHeaderView* header = w.grid->View()->horizontalHeader();
  emit header->sectionClicked(2);
  emit header->sectionClicked(2);
  emit header->sectionClicked(4);
  EXPECT_EQ(ds->Sort(), QStringLiteral("Name DESC , Qty"));
  w.grid->SetColumnSum(QStringLiteral("Qty"));
  ds->SetRecNo(kRows / 2);
  uitest::focus(w.grid->View());
  shoot(&w.window, "dbgrid_100k");
}

TEST(GridShots, LinesGridWhileEditing) {
  auto ds = gridtest::synthetic(kRows);
  Window<TqxBillGrid> w(QStringLiteral("原材料入库单"));
  w.grid->SetDataSet(ds.get());
  for (const char* f : {"Id", "Code", "Name", "Spec"}) w.grid->SetColumnReadOnly(QString::fromLatin1(f), true);
  w.grid->SetColumnSum(QStringLiteral("Qty"));
  w.grid->SetColumnSum(QStringLiteral("Price"));
  uitest::showActive(&w.window);
  uitest::focus(w.grid->View());
  ds->SetRecNo(3);
  w.grid->View()->setCurrentIndex(w.grid->View()->model()->index(2, 4));  // editor opens on Qty
  shoot(&w.window, "billgrid_100k");
}

TEST(GridShots, TwoLevelTitlesAndWholeRowSelection) {
  auto ds = gridtest::synthetic(200);
  ds->FieldByName(QStringLiteral("Code"))->SetDisplayLabel(QStringLiteral("物料|编码"));
  ds->FieldByName(QStringLiteral("Name"))->SetDisplayLabel(QStringLiteral("物料|名称"));
  ds->FieldByName(QStringLiteral("Spec"))->SetDisplayLabel(QStringLiteral("物料|规格"));
  ds->FieldByName(QStringLiteral("Qty"))->SetDisplayLabel(QStringLiteral("数量|需求"));
  ds->FieldByName(QStringLiteral("Price"))->SetDisplayLabel(QStringLiteral("数量|库存"));
  Window<TqxDBGrid> w(QStringLiteral("物料需求表"));
  w.grid->SetMultiTitle(true);
  w.grid->SetRowSelect(true);
  w.grid->SetReadOnly(true);
  w.grid->SetDataSet(ds.get());
  emit w.grid->View()->horizontalHeader()->sectionClicked(1);
  uitest::showActive(&w.window);
  uitest::focus(w.grid->View());
  ds->SetRecNo(4);
  EXPECT_EQ(w.grid->View()->currentIndex().row(), 3);
  shoot(&w.window, "dbgrid_multititle");
  w.grid->PopupMenuQx()->AddMenuItem(QStringLiteral("-"), {}, true);
  w.grid->PopupMenuQx()->AddMenuItem(QStringLiteral("刷新"), {}, true);
  w.grid->PopupButtonClick(w.grid);
  shoot(w.grid->PopupMenuQx(), "grid_popupmenu");
  w.grid->PopupMenuQx()->close();
}

class GridShotsDb : public DbTest {};

// The materials list: nothing shows until a layout exists; the saved one shows on reopening.
TEST_P(GridShotsDb, SecondKindWithItsSavedLayout) {
  gridtest::OperatorScope sa(QStringLiteral("sa"));
  auto ds = gridtest::synthetic(kRows);
  {
    Window<TqxGridcx> w(QStringLiteral("原材料列表"));
    w.grid->SetDataSet(ds.get());
    w.grid->SetTag(990);
    w.grid->LoadLayout(990);
    uitest::showActive(&w.window);
    shoot(&w.window, "gridcx_without_layout");
    w.grid->SetLayout(QStringLiteral("Code=True80\r\nName=True90\r\nSpec=True90\r\nQty=True60\r\nPrice=True70\r\nStamp=False88\r\nNotes=True140\r\n"));
    w.grid->SaveLayoutClick();
  }
  Window<TqxGridcx> w(QStringLiteral("原材料列表"));
  w.grid->SetDataSet(ds.get());
  w.grid->LoadLayout(990);
  uitest::showActive(&w.window);
  ds->SetRecNo(12);
  uitest::focus(w.grid->View());
  EXPECT_EQ(w.grid->RowCount(), kRows);
  EXPECT_EQ(w.grid->SelectedCount(), 1);
  shoot(&w.window, "gridcx_saved_layout");
}

INSTANTIATE_DB_TEST(GridShotsDb);

}  // namespace
