// The two windows about one order: maximized, the cream header showing the order, the banner,
// "菜单▼" with the grid's menu, the lists with their two-level titles, a negative "待领" in red,
// and a new window on every call.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "production/forms/touinsreportfrm.h"
#include "production/forms/toumrlreportfrm.h"
#include "production/forms/tourchaninsgrid.h"
#include "production/forms/tourchanmrlgrid.h"
#include "production/reportsuifixture.h"
#include "production/tourchaninsset.h"
#include "production/tourchanmrlset.h"
#include "ui/base/qxedit.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/base/ttitle1fra.h"
#include "ui/grids/gridheader.h"

namespace {

// Builds on ReportsUiTest, so each test starts with its factory data and opens windows about
// orders 1 and 2 of it.
class PerOrderReportTest : public ReportsUiTest {
protected:
  // Each cell of each row as the grid shows it, joined by " ".
  static QStringList rows(const TqxDBGrid* grid) {
    // Reads display text of the visible columns only, so an empty cell leaves two blanks in a row,
    // as in "10  10" where nothing was issued.
    const TDataSet* ds = grid->DataSet();
    QStringList out;
    for (int r = 0; r < ds->RecordCount(); ++r) {
      QStringList cells;
      for (int f : grid->VisibleColumnFields()) cells << ds->DisplayTextAt(r, f);
      out << cells.join(u' ');
    }
    return out;
  }
  // Gathers of(1) to of(9) in order, the nine label and edit pairs of the header.
  static QStringList texts(const std::function<QString(int)>& of) {
    QStringList out;
    for (int n = 1; n <= 9; ++n) out << of(n);
    return out;
  }
  // The header, the banner and the buttons every window about one order has.
  static void expectHeaderOfOrder1(TTouReportXFrm* window, const QString& caption) {
    // The state is a flag set, so only the maximized bit is tested.
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(window->Title()->LblTitle1()->text(), caption);
    EXPECT_EQ(texts([&](int n) { return window->Label(n)->text(); }),
              (QStringList{"货号", "品名", "规格", "型号", "品牌", "包装", "单位", "投产日期", "投产数量"}));
    // Order 1 is product P1 with quantity 10; the three empty fields are product columns
    // insertProduct never fills, and the date is the fixed start date insertOrder writes.
    EXPECT_EQ(texts([&](int n) { return window->DBEdit(n)->text(); }),
              (QStringList{"P1", "产品1", "规格1", "", "", "", "台", "2024-03-01", "10"}));
    for (int n = 1; n <= 9; ++n) EXPECT_TRUE(window->DBEdit(n)->isReadOnly()) << n;
    EXPECT_EQ(window->Button1()->text(), QStringLiteral("查询"));
    EXPECT_EQ(window->Button2()->text(), QStringLiteral("菜单▼"));
  }
  // Dark red pixels (text) inside a cell.
  static int redInk(const QImage& picture, const QWidget* window, const TqxGridBase* grid, int row, int column) {
    const QTableView* view = grid->View();
    const QRect cell = view->visualRect(view->model()->index(row, column));
    // The picture is a grab of the whole window, so the cell's viewport-relative corner is mapped
    // into window coordinates; its size is unchanged.
    const QRect r(view->viewport()->mapTo(window, cell.topLeft()), cell.size());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        // The comparison yields a bool, adding 1 for each matching pixel.
        n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
      }
    return n;
  }
};

TEST_P(PerOrderReportTest, MaterialListShowsTheOrderAndOverIssuesInRed) {
  TTouMRLreportFrm* window = ShowTouchanMaterials(1);
  expectHeaderOfOrder1(window, QStringLiteral("领料进度"));
  TTourchanMRLGrid* grid = window->Grid();
  EXPECT_EQ(grid->LayoutId(), 15);
  EXPECT_TRUE(static_cast<TGridHeader*>(grid->View()->horizontalHeader())->MultiTitle());
  EXPECT_EQ(grid->VisibleCaptions(),
            (QStringList{"货号", "品名", "规格", "型号", "单位", "物料|需求", "物料|领用", "物料|待领"}));
  // 25 of M1 issued against 20 needed.
  EXPECT_EQ(rows(grid), (QStringList{"M1 料1 规格1  个 20 25 -5", "M2 料2 规格2  个 10  10", "M3 料3 规格3  个 10  10"}));
  EXPECT_EQ(window->StatusText(), QStringLiteral("共 3 条记录"));

  // Moving to the last row keeps row 0, the negative one, out of the highlight, so its red digits
  // are measured on the plain background.
  grid->DataSet()->Last();  // the current row shows in the highlight's own colours
  const QImage picture = shoot(window, QStringLiteral("order_materials"));
  // The column just left of 待领 is 领用, which shows 25 and must stay black; row 1's 10 is positive
  // and not red.
  const int unused = grid->ColumnOfField(grid->MRLSet()->QtyUnusedFld);
  EXPECT_GT(redInk(picture, window, grid, 0, unused), 5);
  EXPECT_EQ(redInk(picture, window, grid, 1, unused), 0);
  EXPECT_EQ(redInk(picture, window, grid, 0, unused - 1), 0);
  // The header panel is cream.
  QWidget* panel = ChildNamed<QWidget>(window, "Panel1");
  EXPECT_TRUE(LooksLike(ShownColour(picture, window, panel, panel->rect()), TTouReportXFrm::kCream));
}

TEST_P(PerOrderReportTest, ReceiptDetailsListEveryLineOfTheOrderByDate) {
  TTouInsreportFrm* window = ShowTouchanReceipts(1);
  expectHeaderOfOrder1(window, QStringLiteral("产品入库明细表"));
  TTourchanInsGrid* grid = window->Grid();
  EXPECT_EQ(grid->LayoutId(), 16);
  EXPECT_TRUE(static_cast<TGridHeader*>(grid->View()->horizontalHeader())->MultiTitle());
  EXPECT_EQ(grid->VisibleCaptions(), (QStringList{"单号", "日期", "产品|入库", "产品|退库", "备注", "备注", "制单人",
                                                 "审核人", "审核时间"}));
  // Receipts 1 and 2 and the return 3 of order 1 are written with these Ids by insertFactory.
  const QString code1 = docCode(QStringLiteral("MI"), 1), code2 = docCode(QStringLiteral("MI"), 2),
                code3 = docCode(QStringLiteral("MI"), 3);
  // Rows follow the business date, not the Id: return 3 sits between receipts 1 and 2; its 1 shows
  // under 退库, and only the approved receipt has a checker and check time.
  EXPECT_EQ(rows(grid), (QStringList{code1 + " 2024-03-10 4  合格 第一批 sa 仓管员 2024-03-10 17:00:00",
                                     code3 + " 2024-03-11  1 返修  sa  ", code2 + " 2024-03-12 2    sa  "}));
  // The picture is kept only as a screenshot; nothing is checked on it.
  shoot(window, QStringLiteral("order_receipts"));
}

TEST_P(PerOrderReportTest, EveryCallOpensAWindowOfItsOwnAndMenuButtonDropsTheGridMenu) {
  TTouMRLreportFrm* first = ShowTouchanMaterials(1);
  TTouMRLreportFrm* second = ShowTouchanMaterials(2);
  TTouInsreportFrm* third = ShowTouchanReceipts(1);
  TTouInsreportFrm* fourth = ShowTouchanReceipts(1);
  EXPECT_NE(first, second);
  EXPECT_NE(third, fourth);
  // Two calls for the same order 1 still give two windows.
  EXPECT_EQ(windows<TTouMRLreportFrm>().size(), 2);
  EXPECT_EQ(windows<TTouInsreportFrm>().size(), 2);
  EXPECT_EQ(first->DBEdit(1)->text(), QStringLiteral("P1"));
  EXPECT_EQ(second->DBEdit(1)->text(), QStringLiteral("P2"));

  // An order that does not exist (deleted meanwhile) shows an empty window, not an error.
  TTouMRLreportFrm* gone = ShowTouchanMaterials(99);
  EXPECT_EQ(gone->DBEdit(1)->text(), QString());
  EXPECT_EQ(gone->StatusText(), QStringLiteral("共 0 条记录"));

  // One window of each kind, both sharing the TTouReportXFrm buttons.
  for (TTouReportXFrm* window : {static_cast<TTouReportXFrm*>(first), static_cast<TTouReportXFrm*>(third)}) {
    TqxPopupMenu* menu = window->findChild<TqxGridBase*>()->PopupMenuQx();
    window->Button2()->click();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(entries(menu).first(), QStringLiteral("排序"));
    // Hidden before the next window so a still-open popup does not affect the next click.
    menu->hide();
    window->Button1()->click();  // has no action
  }
  // The three material windows are first, second and gone; 查询 opened none.
  EXPECT_EQ(windows<TTouMRLreportFrm>().size(), 3);
}

INSTANTIATE_DB_TEST(PerOrderReportTest);

}  // namespace
