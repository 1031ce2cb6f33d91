// The order windows over the demonstration data as the operator meets them: the list of open
// orders with its context menu, the order dialog filled from the current order, the product
// picker over every product and the order picker over the orders in execution.
// MOCHUAN_SHOTS_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTreeWidget>

#include "admin/operator.h"
#include "admin/rights.h"
#include "masterdata/forms/classtree.h"
#include "masterdata/forms/itemgrid.h"
#include "production/forms/productspickfrm.h"
#include "production/forms/touchangrid.h"
#include "production/forms/touchanpickgrid.h"
#include "production/forms/touchansinfofrm.h"
#include "production/forms/touchanspickfrm.h"
#include "production/productionuifixture.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"
#include "schema/demodata.h"
#include "ui/base/qxpopupmenu.h"

namespace {

// Loads the demonstration data and gives the operator only the order-adding right.
class TouchanShotsUiTest : public ProductionUiTest {
protected:
  void SetUp() override {
    ProductionUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallDemoData(*Database);
    CurrentOperator->SetRights(RightsText({Right::OrderAdd}));
  }
  // A picture of `window` with its open popup menu drawn where it stands.
  static void keepWithMenu(QWidget* window, QMenu* menu, const QString& name) {
    // Without MOCHUAN_SHOTS_DIR no picture is written; the assertions still run.
    const QString dir = qEnvironmentVariable("MOCHUAN_SHOTS_DIR");
    if (dir.isEmpty()) return;
    QImage picture = window->grab().toImage();
    QPainter painter(&picture);
    // The popup is a separate top-level window that a grab of the order window leaves out. So it
    // is painted in at its screen position mapped into the window.
    painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    QDir().mkpath(dir);
    picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
  }
};

TEST_P(TouchanShotsUiTest, OrderWindowsOverTheDemonstrationData) {
  // Open orders are all but completed ones; running orders are a subset of them.
  const int open = count(QStringLiteral("select count(*) from touchans where Status<>'完工'"));
  const int running = count(QStringLiteral("select count(*) from touchans where Status='执行'"));
  ASSERT_GT(running, 0);
  // The demonstration data must also hold not-started or paused orders, or the two counts would be
  // equal.
  ASSERT_GT(open, running);  // orders not started or paused as well

  TTouchansInfoFrm window;
  window.resize(1150, 620);
  TTouchanGrid* grid = window.Grid();
  TDataSet* orders = grid->TouchanSet()->Query();
  EXPECT_EQ(orders->RecordCount(), open);
  EXPECT_EQ(window.CountLabel()->text(), QStringLiteral("共 %1 条记录").arg(open));
  EXPECT_EQ(grid->VisibleCaptions(), (QStringList{"ID", "货号", "品名", "规格", "型号", "单位", "投产日期", "投产数量",
                                                  "完成数量", "状态", "备注"}));
  // A running order is made current so the menu shows start disabled and pause enabled.
  ASSERT_TRUE(orders->Locate(QStringLiteral("Status"), TouchanStatus::Running));
  window.show();
  QApplication::processEvents();
  TqxPopupMenu* menu = grid->PopupMenuQx();
  const QTableView* view = grid->View();
  // The menu pops up at the centre of the current row's column 2, as a right-click there would
  // place it.
  const QRect current = view->visualRect(view->model()->index(view->currentIndex().row(), 2));
  menu->popup(view->viewport()->mapToGlobal(current.center()));
  QApplication::processEvents();
  EXPECT_TRUE(menu->isVisible());
  EXPECT_FALSE(grid->MenuItem(QStringLiteral("执行"))->isEnabled());
  EXPECT_TRUE(grid->MenuItem(QStringLiteral("暂停"))->isEnabled());
  keepWithMenu(&window, menu, QStringLiteral("order_list_menu"));
  menu->hide();

  ModalScript modal;
  modal.Then([&](QDialog* dlg) {
    dlg->show();
    KeepShot(dlg, QStringLiteral("order_dialog"));
    // The dialog is filled from the current order's quantity.
    EXPECT_EQ(ChildNamed<QLineEdit>(dlg, "edtQty1")->text(), grid->TouchanSet()->QtyFld->AsString());
    EXPECT_FALSE(ChildNamed<QLineEdit>(dlg, "edtToudate1")->text().isEmpty());
    return reject(dlg);
  });
  grid->EditClick();
  EXPECT_TRUE(modal.Done());

  TProductsPickFrm* products = PickForOrder(grid->TouchanSet());
  products->Tree()->expandAll();
  EXPECT_EQ(products->Grid()->RowCount(), count(QStringLiteral("select count(*) from products")));
  KeepShot(products, QStringLiteral("product_picker"));
  products->close();

  TTouchansPickFrm picker;
  picker.Tree()->expandAll();
  picker.show();
  // The order picker lists only running orders and has no status column.
  EXPECT_EQ(picker.Grid()->RowCount(), running);
  EXPECT_EQ(picker.Grid()->VisibleCaptions(),
            (QStringList{"ID", "货号", "品名", "规格", "型号", "单位", "投产日期", "投产数量", "完成数量", "备注"}));
  KeepShot(&picker, QStringLiteral("order_picker"));
}

INSTANTIATE_DB_TEST(TouchanShotsUiTest);

}  // namespace
