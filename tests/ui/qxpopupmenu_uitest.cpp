// TqxPopupMenu: items at the top or the end, separators, handlers run as commands, clearing.
#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>

#include "data/errors.h"
#include "ui/base/command.h"
#include "ui/base/qxpopupmenu.h"

namespace {

QStringList captions(const QMenu& menu) {
  QStringList out;
  for (const QAction* a : menu.actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

class QxPopupMenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = SetErrorHandler([this](const QString&, const QString& m) { errors << m; });
  }
  void TearDown() override { SetErrorHandler(previous); }

  TqxPopupMenu menu;
  QStringList errors;
  ErrorHandler previous;
};

// A window puts its commands above the grid's own by adding them at the top in reverse order.
TEST_F(QxPopupMenuTest, ItemsAtTheTopInReverseOrder) {
  menu.AddMenuItem(QStringLiteral("刷新"));
  menu.AddMenuItem(QStringLiteral("导出"));
  for (const char* c : {"删除", "-", "修改", "添加"}) menu.AddMenuItem(QString::fromUtf8(c), {}, true);
  EXPECT_EQ(captions(menu), (QStringList{"添加", "修改", "-", "删除", "刷新", "导出"}));
  EXPECT_TRUE(menu.actions().at(2)->isSeparator());
  for (QAction* a : menu.actions()) EXPECT_EQ(a->parent(), &menu);
}

TEST_F(QxPopupMenuTest, HandlersRunAsCommands) {
  int runs = 0;
  QAction* ok = menu.AddMenuItem(QStringLiteral("添加"), [&] { ++runs; });
  QAction* failing = menu.AddMenuItem(QStringLiteral("删除"), [] { throw EError(QStringLiteral("不能删除.")); });
  QAction* aborting = menu.AddMenuItem(QStringLiteral("修改"), [] { Abort(); });
  QAction* idle = menu.AddMenuItem(QStringLiteral("无"));
  ok->trigger();
  EXPECT_EQ(runs, 1);
  failing->trigger();  // must not throw out of the Qt signal
  aborting->trigger();
  idle->trigger();
  EXPECT_EQ(errors, QStringList{QStringLiteral("不能删除.")});
}

TEST_F(QxPopupMenuTest, ClearDeletesEveryItem) {
  QPointer<QAction> a = menu.AddMenuItem(QStringLiteral("添加"));
  QPointer<QAction> sep = menu.AddMenuItem(QStringLiteral("-"));
  QPointer<QMenu> sub = menu.addMenu(QStringLiteral("更多"));
  QAction foreign(QStringLiteral("别处的"));  // owned elsewhere: removed, not deleted
  menu.addAction(&foreign);
  menu.ClearMenuItems();
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_TRUE(a.isNull());
  EXPECT_TRUE(sep.isNull());
  EXPECT_TRUE(sub.isNull());
  EXPECT_EQ(foreign.text(), QStringLiteral("别处的"));
}

// A command may rebuild the menu it was chosen from.
TEST_F(QxPopupMenuTest, HandlerMayClearItsOwnMenu) {
  QAction* rebuild = menu.AddMenuItem(QStringLiteral("重建"), [this] {
    menu.ClearMenuItems();
    menu.AddMenuItem(QStringLiteral("新"));
  });
  rebuild->trigger();
  EXPECT_EQ(captions(menu), QStringList{QStringLiteral("新")});
}

TEST_F(QxPopupMenuTest, AnyMenu) {
  QMenu plain;
  AddMenuItem(&plain, QStringLiteral("b"), false, {});
  AddMenuItem(&plain, QStringLiteral("a"), true, {});
  EXPECT_EQ(captions(plain), (QStringList{"a", "b"}));
  ClearMenuItems(&plain);
  EXPECT_TRUE(plain.actions().isEmpty());
}

}  // namespace
