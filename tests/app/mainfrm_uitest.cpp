// The main window: its menus, toolbar and popup menu, the rights of guarded commands, the side
// panel and status bar, the login, and the close handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <memory>

#include "admin/adminuifixture.h"
#include "admin/captions.h"
#include "admin/operator.h"
#include "admin/operatorset.h"
#include "admin/rights.h"
#include "app/deskview.h"
#include "app/mainfrm.h"
#include "data/errors.h"
#include "support/lunar.h"
#include "support/productinfo.h"
#include "ui/base/command.h"

namespace {

using Entries = QList<QPair<QString, QStringList>>;

// A menu's entries as captions, "-" for a separator.
QStringList entriesOf(const QList<QAction*>& actions) {
  QStringList out;
  for (const QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

class MainFrmTest : public AdminUiTest {
protected:
  void SetUp() override {
    AdminUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetProductStrings();
    openedBetween[0] = QDate::currentDate();
    frm = std::make_unique<TmainFrm>();
    openedBetween[1] = QDate::currentDate();
  }
  // The days at the start and the end of opening the window (the same but around midnight).
  QDate openedBetween[2];
  void TearDown() override {
    frm.reset();
    AutoBackupHook = nullptr;
    AdminUiTest::TearDown();
  }

  // The search the desktop icons use, here run over the real window's menu bar.
  QAction* command(const QString& caption) const { return FindMenuCommand(frm->menuBar(), caption); }
  // Every added operator has the password 1234, which the login scripts below type.
  static void addOperator(const QString& loginId, const QString& rights) {
    TOperatorSet operators;
    operators.Insert(loginId, QStringLiteral("1234"), rights, {}, {}, {});
  }
  // The login id is passed as a bound value, so ids in any script need no quoting.
  static QString storedMenus(const QString& loginId) {
    return scalar(QStringLiteral("select Menus from operator where LoginId=:LoginId"),
                  {DBParam(QStringLiteral("LoginId"), loginId)})
        .toString();
  }

  std::unique_ptr<TmainFrm> frm;
};

TEST_P(MainFrmTest, MenusHoldEveryCommandInOrderWithTheirSeparators) {
  const Entries expected = {
      {QStringLiteral("文件(&F)"),
       {"公司信息", "-", "操作员及权限", "-", "初始化数据...", "备份设置与恢复", "-", "重新登陆", "更改我的登陆密码",
        "设置我的个人桌面", "-", "退出系统"}},
      {QStringLiteral("资料(&O)"), {"原材料", "产品资料(BOM)"}},
      {QStringLiteral("业务(&B)"), {"投产", "物料需求清单", "生产进度查询", "-", "原料入库", "-", "领料出库", "-", "成品入库"}},
      {QStringLiteral("视图(&V)"), {"状态栏"}},
      {QStringLiteral("工具(&T)"), {"记事本", "计算器"}},
      {QStringLiteral("帮助(&H)"),
       {"帮助文件", "每日一贴", "常见问题", "-", "自述文件", "最新功能", "-", "浏览官方网站", "发送电子邮件给作者", "-",
        "关于..."}},
  };
  // Built from the bar in order, so both order and separators are compared.
  Entries actual;
  for (QAction* top : frm->menuBar()->actions()) {
    // A top entry without a menu would make the next line dereference null, so the test stops here
    // instead.
    ASSERT_NE(top->menu(), nullptr) << top->text().toStdString();
    actual.append({top->text(), entriesOf(top->menu()->actions())});
  }
  EXPECT_EQ(actual, expected);
  // Checkable and ticked from the start, because the status bar starts out shown.
  EXPECT_TRUE(command(QStringLiteral("状态栏"))->isCheckable());
  EXPECT_TRUE(command(QStringLiteral("状态栏"))->isChecked());
  EXPECT_EQ(command(QStringLiteral("帮助文件"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));

  // The help button's caption has spaces on each side as it appears on the toolbar.
  EXPECT_EQ(entriesOf(frm->ToolBar()->actions()),
            (QStringList{"  帮助  ", "-", "投产", "需求", "进度", "-", "退出"}));
  EXPECT_EQ(entriesOf(frm->PopupMenu()->actions()),
            (QStringList{"打开", "-", "设置我的桌面", "从我的桌面中删除", "-", "顶对齐", "左对齐", "-",
                         "重新排列我的桌面"}));
}

TEST_P(MainFrmTest, EveryCommandIsEnabled) {
  // Only the entries directly inside each top menu are checked.
  for (QAction* top : frm->menuBar()->actions())
    for (QAction* a : top->menu()->actions())
      if (!a->isSeparator()) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  for (QAction* a : frm->ToolBar()->actions())
    if (!a->isSeparator())
      EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

// The desktop icon of a command the operator may not run names the right it is guarded by.
TEST_P(MainFrmTest, DesktopIconsOfRefusedCommandsSayWhy) {
  const struct {
    const char* icon;
    QList<int> rights;  // empty: the built-in operator, who holds every right
    QString message;
  } cases[] = {
      {"备份设置与恢复", {12}, QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(10005).")},
      {"初始化数据...", {10005}, QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(12).")},
  };
  TDeskView* desk = frm->DeskView();
  for (const auto& c : cases) {
    const std::string label = QString::fromUtf8(c.icon).toStdString() + " " + RightsText(c.rights).toStdString();
    // The desktop is loaded as sa; only afterwards is the login id and rights switch made, so the
    // icon exists while the right is missing.
    CurrentOperator->Load(QStringLiteral("sa"));
    CurrentOperator->SaveMenus(QString::fromUtf8(c.icon) + QStringLiteral("=0,0\r\n"));
    desk->LoadDesktop(true);
    if (!c.rights.isEmpty()) {
      CurrentOperator->SetLoginId(QStringLiteral("计划员"));
      CurrentOperator->SetRights(RightsText(c.rights));
    }
    ASSERT_EQ(desk->count(), 1) << label;
    desk->item(0)->setSelected(true);
    prompter.shown.clear();
    RunCommand([&] { desk->OpenSelected(); });
    EXPECT_EQ(prompter.Texts(), QStringList{c.message}) << label;
  }
}

TEST_P(MainFrmTest, DataMenuOpensANewListWindowEachTime) {
  const struct {
    const char* caption;
    const char* window;
  } cases[] = {{"原材料", "MaterialsInfoFrm"}, {"产品资料(BOM)", "ProductsInfoFrm"}, {"投产", "TouchansInfoFrm"},
               {"原料入库", "MaterialsinBillFrm"}, {"领料出库", "MaterialsoutBillFrm"}, {"成品入库", "ProductsinBillFrm"}};
  for (const auto& c : cases) {
    // Counts visible top-level windows with this case's object name.
    const auto windows = [&] {
      int n = 0;
      for (QWidget* w : QApplication::topLevelWidgets()) n += w->objectName() == QLatin1String(c.window) && w->isVisible();
      return n;
    };
    EXPECT_TRUE(frm->RunMenuCommand(QString::fromUtf8(c.caption)));
    EXPECT_TRUE(frm->RunMenuCommand(QString::fromUtf8(c.caption)));
    // Two runs give two windows: an open list is not reused.
    EXPECT_EQ(windows(), 2) << c.window;
    // Closing them keeps later cases from counting these windows.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(c.window)) w->close();
  }
}

TEST_P(MainFrmTest, OrderButtonOpensTheOrderList) {
  QAction* button = nullptr;
  for (QAction* a : frm->ToolBar()->actions())
    if (a->text() == QStringLiteral("投产")) button = a;
  ASSERT_NE(button, nullptr);
  button->trigger();
  QWidget* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("TouchansInfoFrm") && w->isVisible()) list = w;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("投产"));
  EXPECT_EQ(list->parentWidget(), frm.get());  // kept above the main window
  list->close();
}

TEST_P(MainFrmTest, GuardedCommandsTestTheRightBeforeOpeningAnything) {
  const struct {
    const char* caption;
    int right;
    const char* window;
  } cases[] = {{"公司信息", 10000, "CompanyInfoFrm"}, {"操作员及权限", 100001, "OperatorsFrm"}};
  for (const auto& c : cases) {
    const QString caption = QString::fromUtf8(c.caption);
    // Two operators for each right: "d" lacks it and "g" holds nothing else.
    const QString denied = QStringLiteral("d%1").arg(c.right), granted = QStringLiteral("g%1").arg(c.right);
    // The denied operator holds other rights, so the refusal depends on this one right only.
    addOperator(denied, RightsText({1, 2, 15, 10002, 10003}));
    addOperator(granted, RightsText({c.right}));
    {
      // A script per block, so Shown lists only the dialogs of that attempt.
      ModalScript script;
      CurrentOperator->Load(denied);
      prompter.shown.clear();
      EXPECT_TRUE(frm->RunMenuCommand(caption));
      EXPECT_EQ(prompter.Texts(),
                QStringList{QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(c.right)});
      // The refusal comes before any dialog is shown.
      EXPECT_TRUE(script.Shown.isEmpty()) << c.caption;
    }
    {
      ModalScript script;
      // The granted operator's window is shown and then rejected at once.
      script.Then(reject);
      CurrentOperator->Load(granted);
      prompter.shown.clear();
      EXPECT_TRUE(frm->RunMenuCommand(caption));
      EXPECT_TRUE(prompter.shown.isEmpty()) << c.caption;
      EXPECT_EQ(script.Shown, QStringList{QString::fromUtf8(c.window)});
    }
  }
}

TEST_P(MainFrmTest, HelpEntriesWithoutContentSaySo) {
  const struct {
    const char* caption;
    const char* message;
  } cases[] = {{"帮助文件", "暂无帮助文件"}, {"常见问题", "暂无常见问题"}};
  for (const auto& c : cases) {
    prompter.shown.clear();
    EXPECT_TRUE(frm->RunMenuCommand(QString::fromUtf8(c.caption)));
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
  }
}

TEST_P(MainFrmTest, StatusBarEntryShowsAndHidesTheBarWithItsTick) {
  // Shown first, since isVisible on the status bar is true only while its window is shown.
  frm->show();
  QAction* tick = command(QStringLiteral("状态栏"));
  // The bar starts out visible, so the triggers hide, show and hide it in turn.
  for (bool visible : {false, true, false}) {
    tick->trigger();  // as a click on the menu entry
    EXPECT_EQ(frm->statusBar()->isVisible(), visible);
    EXPECT_EQ(tick->isChecked(), visible);
  }
  // Run from a desktop icon, which does not pass through the menu's own tick.
  dynamic_cast<TMenuAction*>(tick)->Run();
  EXPECT_TRUE(frm->statusBar()->isVisible());
  EXPECT_TRUE(tick->isChecked());
}

TEST_P(MainFrmTest, SidePanelAndStatusBarShowDateOperatorAndDataSource) {
  EXPECT_EQ(frm->objectName(), QStringLiteral("mainFrm"));
  // Opened today: the day the window was opened on, taken once on each side of opening it.
  EXPECT_THAT((QStringList{TmainFrm::DateLabelText(openedBetween[0]), TmainFrm::DateLabelText(openedBetween[1])}),
              ::testing::Contains(frm->DateText()));
  EXPECT_THAT((QStringList{LunarLabelText(openedBetween[0]), LunarLabelText(openedBetween[1])}),
              ::testing::Contains(frm->LunarText()));
  // What a given day shows, stated independently.
  frm->ShowDate(QDate(2005, 2, 21));
  EXPECT_EQ(frm->DateText(), QStringLiteral("2005年02月21日 星期一"));
  EXPECT_EQ(frm->LunarText(), QStringLiteral("乙酉 鸡年 正月十三"));
  // Panel 0 shows the data source; the operator label and panel 1 stay empty until a login.
  EXPECT_EQ(frm->StatusText(0), Database->DataSource());
  EXPECT_TRUE(frm->OperatorText().isEmpty());
  EXPECT_TRUE(frm->StatusText(1).isEmpty());

  const struct {
    QDate day;
    const char* text;
  } dates[] = {{{2007, 11, 13}, "2007年11月13日 星期二"},
               {{2023, 1, 1}, "2023年01月01日 星期日"},
               {{2005, 2, 5}, "2005年02月05日 星期六"},
               {{2050, 12, 31}, "2050年12月31日 星期六"}};
  for (const auto& d : dates) EXPECT_EQ(TmainFrm::DateLabelText(d.day), QString::fromUtf8(d.text));

  // Panels 1 to 3 keep their widths; panel 0 takes whatever the bar gains.
  frm->setWindowState(Qt::WindowNoState);
  frm->show();
  QLabel* panel0 = frm->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
  ASSERT_NE(panel0, nullptr);
  QStatusBar* bar = frm->statusBar();
  QList<int> rest;  // the bar's width less panel 0's: what panels 1 to 3 and the gaps take
  for (int width : {900, 1100}) {
    frm->resize(width, 600);
    QApplication::processEvents();
    // Events are processed twice so the bar's layout has followed the resize before it is
    // measured.
    QApplication::processEvents();
    rest << bar->width() - panel0->width();
  }
  // The same remainder at both widths shows that only panel 0 grew.
  EXPECT_EQ(rest[0], rest[1]);
  // Panels 1 to 3 take 100 + 50 + 200 = 350, so the remainder is at least that, with less than 50
  // for the gaps.
  EXPECT_GE(rest[0], 350);
  EXPECT_LT(rest[0], 400);
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(frm->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->width(), QList<int>({100, 50, 200})[i - 1]);
}

TEST_P(MainFrmTest, ShowingMaximisesAndNamesTheProduct) {
  frm->show();
  // Showing the window maximises it even though it was not asked for.
  EXPECT_TRUE(frm->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(frm->windowTitle(), QStringLiteral("墨川生产管理系统 - 单机版 1.2.71113"));
}

TEST_P(MainFrmTest, LoginShowsTheOperatorAndLoadsTheirDesktop) {
  addOperator(QStringLiteral("计划员"), RightsText({7}));
  // The layout is written to 计划员's row directly, since the current operator at this point is
  // someone else.
  Database->Execute(QStringLiteral("update operator set Menus=:Menus where LoginId='计划员'"),
                    {DBParam(QStringLiteral("Menus"), QStringLiteral("投产=40,50\r\n每日一贴=0,0\r\n"))});
  ModalScript script;
  script.Then(login(QStringLiteral("计划员"), QStringLiteral("1234")));
  EXPECT_TRUE(frm->Login());
  EXPECT_EQ(frm->OperatorText(), QStringLiteral("计划员"));
  EXPECT_EQ(frm->StatusText(1), QStringLiteral("计划员"));
  // Two icons, 每日一贴 among them, which sits in the help menu.
  ASSERT_EQ(frm->DeskView()->count(), 2);
  // The stored place 40,50 is used as is.
  EXPECT_EQ(frm->DeskView()->ItemPos(frm->DeskView()->item(0)), QPoint(40, 50));

  // A cancelled re-login changes nothing.
  script.Then(reject);
  EXPECT_TRUE(frm->RunMenuCommand(QStringLiteral("重新登陆")));
  EXPECT_EQ(frm->OperatorText(), QStringLiteral("计划员"));
  EXPECT_EQ(CurrentOperator->LoginId(), QStringLiteral("计划员"));
  EXPECT_EQ(frm->DeskView()->count(), 2);
  // Done confirms the scripted steps were all used, the rejected re-login included.
  EXPECT_TRUE(script.Done());
}

TEST_P(MainFrmTest, ClosingHidesSavesRunsTheBackupThenClosesTheConnection) {
  ModalScript script;
  // sa logs in with an empty password.
  script.Then(login(QStringLiteral("sa"), QString()));
  CurrentOperator->SaveMenus(QString());
  // The stored layout gives one icon with no place, which is then moved and left unsaved.
  Database->Execute(QStringLiteral("update operator set Menus='投产=0,0' where LoginId='sa'"));
  ASSERT_TRUE(frm->Login());
  frm->show();
  frm->DeskView()->SetItemPos(frm->DeskView()->item(0), QPoint(80, 90));
  // These two values are expected in keyvalue rows 101 and 102 by the time the backup runs.
  ProductSearchIndex = 3;
  MaterialSearchIndex = 5;
  struct Seen {
    bool visible, connected;
    int products, materials;
    QString menus;
  };
  QList<Seen> seen;
  // Records what the backup step sees: the window already hidden, the values and desktop already
  // saved, and the connection still open.
  AutoBackupHook = [&] {
    const bool connected = Database->Connected();
    seen.append({frm->isVisible(), connected,
                 scalar(QStringLiteral("select Vint from keyvalue where KeyId=101")).toInt(),
                 scalar(QStringLiteral("select Vint from keyvalue where KeyId=102")).toInt(), storedMenus("sa")});
  };
  int closed = 0;
  QObject::connect(frm.get(), &TmainFrm::Closed, [&] { ++closed; });
  EXPECT_TRUE(frm->close());
  ASSERT_EQ(seen.size(), 1);
  EXPECT_FALSE(seen[0].visible);
  EXPECT_TRUE(seen[0].connected);
  EXPECT_EQ(seen[0].products, 3);
  EXPECT_EQ(seen[0].materials, 5);
  EXPECT_EQ(seen[0].menus, QStringLiteral("投产=80,90\r\n"));
  // The connection is closed only after the backup has run, and Closed is emitted once.
  EXPECT_FALSE(Database->Connected());
  EXPECT_EQ(closed, 1);

  frm->close();  // the handler runs once
  EXPECT_EQ(seen.size(), 1);
  EXPECT_EQ(closed, 1);
}

TEST_P(MainFrmTest, AFailingStepIsReportedAndTheRestStillRun) {
  // The backup fails with an error message.
  AutoBackupHook = [] { throw EError(QStringLiteral("备份目录不存在")); };
  int closed = 0;
  QObject::connect(frm.get(), &TmainFrm::Closed, [&] { ++closed; });
  frm->close();  // nobody logged in: the desktop save changes no row
  // The failure is shown, yet the connection is still closed and Closed is still emitted.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份目录不存在")});
  EXPECT_FALSE(Database->Connected());
  EXPECT_EQ(closed, 1);
}

TEST_P(MainFrmTest, ANewOperatorsChosenIconsKeepTheirMovedPlacesToTheNextLogin) {
  // A new operator with no rights and no stored icons.
  addOperator(QStringLiteral("新人"), QString());
  ModalScript script;
  script.Then(login(QStringLiteral("新人"), QStringLiteral("1234")));
  ASSERT_TRUE(frm->Login());
  EXPECT_EQ(frm->DeskView()->count(), 0);
  script.Then([](QDialog* dlg) {
    auto* menus = child<QListWidget>(dlg, "ListBox1");
    auto* commands = child<QListWidget>(dlg, "CheckListBox1");
    menus->setCurrentRow(2);  // 业务(B)
    for (int i = 0; i < commands->count(); ++i)
      if (commands->item(i)->text() == QStringLiteral("投产") || commands->item(i)->text() == QStringLiteral("原料入库"))
        commands->item(i)->setCheckState(Qt::Checked);
    shot(dlg, QStringLiteral("pickmenu_main"));
    return pressOk(dlg);
  });
  EXPECT_TRUE(frm->RunMenuCommand(QStringLiteral("设置我的个人桌面")));
  TDeskView* desk = frm->DeskView();
  ASSERT_EQ(desk->count(), 2);
  desk->SetItemPos(desk->item(0), QPoint(300, 120));
  desk->SetItemPos(desk->item(1), QPoint(420, 120));
  // Closing saves the moved places to the new operator's row.
  frm->close();

  // A new window reads everything back from the database, so the places must have been saved.
  frm = std::make_unique<TmainFrm>();
  script.Then(login(QStringLiteral("新人"), QStringLiteral("1234")));
  ASSERT_TRUE(frm->Login());
  desk = frm->DeskView();
  ASSERT_EQ(desk->count(), 2);
  EXPECT_EQ(desk->item(0)->text(), QStringLiteral("投产"));
  // The icons come back in the order ticked and at the places they were moved to.
  EXPECT_EQ(desk->ItemPos(desk->item(0)), QPoint(300, 120));
  EXPECT_EQ(desk->ItemPos(desk->item(1)), QPoint(420, 120));
}

// The window after a login, as the operator first sees it: the operator in the side panel and the
// status bar, and the desktop icons placed by the view (their lines hold no place yet) in the order
// chosen, each whole in sight and none over another.
TEST_P(MainFrmTest, AfterLoginShowsTheOperatorAndEveryDesktopIconApart) {
  ModalScript script;
  script.Then(login(QStringLiteral("sa"), QString()));
  // Every line holds 0,0, so the view places each icon.
  Database->Execute(QStringLiteral("update operator set Menus=:Menus where LoginId='sa'"),
                    {DBParam(QStringLiteral("Menus"),
                             QStringLiteral("公司信息=0,0\r\n操作员及权限=0,0\r\n投产=0,0\r\n原料入库=0,0\r\n每日一贴=0,0\r\n"))});
  ASSERT_TRUE(frm->Login());
  // Set back from maximised so the resize to 1024x700 takes effect.
  frm->setWindowState(Qt::WindowNoState);
  frm->show();
  frm->resize(1024, 700);
  QApplication::processEvents();
  KeepShot(frm.get(), QStringLiteral("mainfrm"));

  EXPECT_EQ(frm->OperatorText(), QStringLiteral("sa"));
  EXPECT_TRUE(child<QLabel>(frm.get(), "lblLoginId1")->isVisible());
  EXPECT_FALSE(child<QLabel>(frm.get(), "Image1")->pixmap().isNull());
  EXPECT_TRUE(child<QLabel>(frm.get(), "Image1")->isVisible());
  EXPECT_TRUE(frm->statusBar()->isVisible());
  EXPECT_EQ(frm->StatusText(1), QStringLiteral("sa"));
  EXPECT_TRUE(frm->ToolBar()->isVisible());

  TDeskView* desk = frm->DeskView();
  QStringList captions;
  for (int i = 0; i < desk->count(); ++i) captions << desk->item(i)->text();
  EXPECT_EQ(captions, (QStringList{"公司信息", "操作员及权限", "投产", "原料入库", "每日一贴"}));
  // The viewport's own rect, in the coordinates that visualItemRect uses.
  const QRect visible = desk->viewport()->rect();
  for (int i = 0; i < desk->count(); ++i) {
    const QRect place = desk->visualItemRect(desk->item(i));
    EXPECT_FALSE(desk->item(i)->icon().isNull()) << i;
    EXPECT_TRUE(visible.contains(place)) << i;
    // Each icon is compared with every earlier one, so each pair is checked once.
    for (int j = 0; j < i; ++j) EXPECT_FALSE(place.intersects(desk->visualItemRect(desk->item(j)))) << i << " " << j;
  }
}

INSTANTIATE_DB_TEST(MainFrmTest);

}  // namespace
