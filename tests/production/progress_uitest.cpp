// The production progress window: every order with its sums and the "进度" bar, the popup's
// two commands, double click and Enter opening the windows about the current row's order.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "production/forms/touinsreportfrm.h"
#include "production/forms/toumrlreportfrm.h"
#include "production/forms/toureportfrm.h"
#include "production/forms/touprogressgrid.h"
#include "production/touchanprogressset.h"
#include "production/touchanset.h"
#include "production/reportsuifixture.h"
#include "ui/base/qxedit.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/gridheader.h"
#include "ui/uitestkeys.h"

namespace {

class ProgressReportTest : public ReportsUiTest {
protected:
  // "Id QtyIn QtyOut Qty ComQty Progress" as the grid shows them, rows in order.
  static QStringList rows(const TTouprogressGrid* grid) {
    const TTouchanProgressSet* set = grid->TouSet();
    const TDataSet* ds = set->DataSet();
    QStringList out;
    for (int r = 0; r < ds->RecordCount(); ++r) {
      QStringList cells;
      for (const TField* f : {set->TouchanIdFld, set->QtyInFld, set->QtyOutFld, set->QtyFld, set->ComQtyFld})
        cells << ds->DisplayTextAt(r, f->Index());
      cells << TTouprogressGrid::PercentText(ds->ValueAt(r, set->ProgressFld->Index()));
      out << cells.join(u' ');
    }
    return out;
  }
  // The order each per-order window shows in its header (DBEdit1 code, DBEdit9 quantity).
  template <typename W>
  static QStringList shownOrders() {
    QStringList out;
    for (W* w : windows<W>()) out << w->DBEdit(1)->text() + QLatin1Char('/') + w->DBEdit(9)->text();
    out.sort();
    return out;
  }
};

TEST_P(ProgressReportTest, EveryOrderWithItsSumsAndABarForItsProgress) {
  TToureportFrm* window = ShowTouReport();
  TTouprogressGrid* grid = window->Grid();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("生产进度"));
  EXPECT_EQ(grid->LayoutId(), 14);
  EXPECT_TRUE(static_cast<TGridHeader*>(grid->View()->horizontalHeader())->MultiTitle());
  EXPECT_EQ(grid->VisibleCaptions(), (QStringList{"TouchanId", "货号", "品名", "规格", "型号", "单位", "成品|入库",
                                                 "成品|退库", "投产数量", "完成数量", "进度"}));
  // Unapproved receipts and returns count in the sums; the share is the approved ComQty's.
  EXPECT_EQ(rows(grid), (QStringList{"1 6 1 10 4 40%", "2   4 0 0%", "3   5 5 100%", "4   8 8 100%", "5   2 2 100%",
                                     "6   0 0 ", "7   20 0 0%"}));
  EXPECT_EQ(window->StatusText(), QStringLiteral("共 7 个投产单"));

  const QImage picture = shoot(window, QStringLiteral("progress_report"));
  const int progress = grid->ColumnOfField(grid->TouSet()->ProgressFld);
  const auto part = [&](int row, double from, double to) {
    return cellPartColour(picture, window, grid, row, progress, from, to);
  };
  // 40%: the bar fills the left of the cell, not the right; 100% fills it; 0% and an order of
  // quantity 0 show none.
  EXPECT_TRUE(LooksLike(part(0, 0.05, 0.3), TTouprogressGrid::kBar));
  EXPECT_TRUE(Differs(part(0, 0.6, 0.95), TTouprogressGrid::kBar));
  EXPECT_TRUE(LooksLike(part(2, 0.05, 0.95), TTouprogressGrid::kBar));
  EXPECT_TRUE(Differs(part(1, 0.05, 0.95), TTouprogressGrid::kBar));
  EXPECT_TRUE(LooksLike(part(5, 0.05, 0.95), Qt::white));
  // Other columns carry no bar.
  EXPECT_TRUE(LooksLike(cellColour(picture, window, grid, 2, progress - 1), Qt::white));
}

TEST_P(ProgressReportTest, PercentTextShowsWholePercentRoundedDown) {
  const struct {
    QVariant progress;
    const char* text;
  } cases[] = {{0.4, "40%"}, {0.29, "29%"}, {0.999, "99%"}, {1.0, "100%"}, {1.25, "125%"}, {0.0, "0%"},
               {-0.5, "-50%"}, {QVariant(), ""}};
  for (const auto& c : cases)
    EXPECT_EQ(TTouprogressGrid::PercentText(c.progress), QString::fromUtf8(c.text)) << c.progress.toString().toStdString();
}

TEST_P(ProgressReportTest, PopupDoubleClickAndEnterOpenTheWindowsOfTheCurrentOrder) {
  TToureportFrm* window = ShowTouReport();
  TTouprogressGrid* grid = window->Grid();
  TqxPopupMenu* menu = grid->PopupMenuQx();
  EXPECT_EQ(entries(menu), (QStringList{"查看入库明细", "查看领料进度", "-", "排序", "-", "列选择", "保存表格样式", "-",
                                        "导出到Excel文档", "导出到Html网页文件"}));
  EXPECT_EQ(window->OperationsButton()->menu(), menu);

  grid->TouSet()->DataSet()->SetRecNo(1);  // order 1: P1, 10
  entry(menu, QStringLiteral("查看入库明细"))->trigger();
  EXPECT_EQ(shownOrders<TTouInsreportFrm>(), QStringList{"P1/10"});
  EXPECT_TRUE(windows<TTouMRLreportFrm>().isEmpty());
  entry(menu, QStringLiteral("查看领料进度"))->trigger();
  EXPECT_EQ(shownOrders<TTouMRLreportFrm>(), QStringList{"P1/10"});

  // A double click on order 2's row picks that row and opens its material list.
  uitest::showActive(window);
  QTableView* view = grid->View();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 2)).center());
  EXPECT_EQ(grid->TouSet()->TouchanIdFld->AsInteger(), 2);
  EXPECT_EQ(shownOrders<TTouMRLreportFrm>(), (QStringList{"P1/10", "P2/4"}));
  // Enter on order 3 does the same; each command opens a window of its own.
  uitest::focus(view);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(shownOrders<TTouMRLreportFrm>(), (QStringList{"P1/10", "P1/5", "P2/4"}));
  EXPECT_EQ(shownOrders<TTouInsreportFrm>(), QStringList{"P1/10"});
}

TEST_P(ProgressReportTest, QueryReadsTheDocumentsAgainAndAnEmptyListOpensNothing) {
  TToureportFrm* window = ShowTouReport();
  insertProductsIn(4, 1, false, QDate(2024, 3, 15));
  insertProductsInLine(4, 4, 2, 3);
  EXPECT_EQ(rows(window->Grid()).at(1), QStringLiteral("2   4 0 0%"));
  window->QueryClick();
  EXPECT_EQ(rows(window->Grid()).at(1), QStringLiteral("2 3  4 0 0%"));

  window->Grid()->TouSet()->DataSet()->SetFilter(QStringLiteral("TouchanId > 100"));
  window->Grid()->TouSet()->DataSet()->SetFiltered(true);
  window->ShowMaterialsClick();
  window->ShowReceiptsClick();
  EXPECT_TRUE(windows<TTouMRLreportFrm>().isEmpty());
  EXPECT_TRUE(windows<TTouInsreportFrm>().isEmpty());
}

INSTANTIATE_DB_TEST(ProgressReportTest);

}  // namespace
