// The stock cell of the materials list and of the material picker warns: red below the lower
// stock limit, amber above the upper one, the usual background otherwise or when no limit is set.
#include <gtest/gtest.h>

#include <QTableView>

#include "admin/adminuifixture.h"
#include "admin/operator.h"
#include "admin/rights.h"
#include "data/sql/database.h"
#include "data/workcopy/dataset.h"
#include "masterdata/forms/itemgrid.h"
#include "masterdata/forms/itemsinfofrm.h"
#include "masterdata/forms/materialspickfrm.h"
#include "masterdata/materialset.h"
#include "masterdata/productbomset.h"
#include "testsupport/shots.h"

namespace {

class StockColoursUiTest : public AdminUiTest {
protected:
  void SetUp() override {
    AdminUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Id: stock, lower limit, upper limit.
    Database->Execute(QStringLiteral(
        "insert into materials(Id,Code,Name,Stock,F3,F4) values"
        "(1,'M-1','钢板',2,5,20),(2,'M-2','钢管',30,5,20),(3,'M-3','电线',10,5,20),(4,'M-4','螺丝',3,0,0),"
        "(5,'M-5','垫圈',null,4,0),(6,'M-6','油漆',99,0,50)"));
    CurrentOperator->SetRights(RightsText({1, 2, 3, 15}));
  }
  void TearDown() override {
    if (TMaterialsPickFrm* p = TMaterialsPickFrm::Instance()) delete p;
    AdminUiTest::TearDown();
  }

  // The background of the stock cell of each material, as the window shows it; the current
  // row (shown selected) is put on material 4.
  static QMap<int, QColor> stockColours(QWidget* window, TMaterialGrid* grid) {
    TDataSet* ds = grid->DataSet();
    EXPECT_TRUE(ds->Locate(QStringLiteral("Id"), 4));
    window->resize(1000, 500);
    window->show();
    QApplication::processEvents();
    const QImage picture = window->grab().toImage();
    QTableView* view = grid->View();
    int stock = -1;
    for (int c = 0; c < grid->Columns().size(); ++c)
      if (grid->Columns().at(c).FieldName == QLatin1String("Stock")) stock = c;
    EXPECT_GE(stock, 0);
    QMap<int, QColor> colours;
    const int id = ds->FieldByName(QStringLiteral("Id"))->Index();
    for (int row = 0; row < grid->RowCount(); ++row) {
      const QRect cell = view->visualRect(view->model()->index(row, stock));
      colours[ds->ValueAt(grid->RowRecordIndex(row), id).toInt()] = ShownColour(picture, window, view->viewport(), cell);
    }
    return colours;
  }
  static void expectWarnings(const QMap<int, QColor>& colours, const QColor& plain) {
    const struct {
      int id;
      QColor expected;
    } cases[] = {{1, TMaterialGrid::StockBelowColour}, {2, TMaterialGrid::StockAboveColour}, {3, plain},
                 {5, TMaterialGrid::StockBelowColour}, {6, TMaterialGrid::StockAboveColour}};
    for (const auto& c : cases) EXPECT_TRUE(LooksLike(colours.value(c.id), c.expected)) << "material " << c.id;
  }
};

TEST_P(StockColoursUiTest, MaterialsListAndPickerWarnAboutTheStock) {
  TMaterialsInfoFrm window;
  const QMap<int, QColor> colours = stockColours(&window, static_cast<TMaterialGrid*>(window.Grid()));
  ASSERT_EQ(colours.size(), 6);
  // Material 3 lies within its limits, material 4 has none: the plain background of the list.
  const QColor plain = window.Grid()->View()->palette().color(QPalette::Base);
  EXPECT_TRUE(LooksLike(colours.value(3), plain));
  expectWarnings(colours, plain);
  KeepShot(&window, QStringLiteral("materials_stock_warnings"));

  TProductBomSet bom;
  PickForBom(&bom);
  TMaterialsPickFrm* picker = TMaterialsPickFrm::Instance();
  ASSERT_NE(picker, nullptr);
  expectWarnings(stockColours(picker, picker->Grid()), plain);
}

INSTANTIATE_DB_TEST(StockColoursUiTest);

}  // namespace
