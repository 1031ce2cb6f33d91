// The personal desktop: its layout text in the operator's row, the icons' places (load, save,
// drag, align, remove, rearrange), running commands found in the menu tree, and the set-up dialog.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <memory>

#include "admin/adminuifixture.h"
#include "admin/operator.h"
#include "admin/rights.h"
#include "app/deskview.h"
#include "app/pickmenufrm.h"
#include "data/errors.h"
#include "ui/base/command.h"

namespace {

// A small main menu: a repeated caption, a submenu, disabled entries (one guarded by right 12)
// and a failing one.
struct TestMenu {
  // The menu tree that the desk view is built over; every icon caption is looked up here, so the
  // captions in the layout strings below must match entries in this bar.
  QMenuBar bar;
  // Names of the commands that ran, in order; the help menu's 投产 records "投产(帮助)", which shows
  // which of the two same-caption commands ran.
  QStringList ran;
  // Stays ArrowCursor unless cursorOwner is set; the failing command overwrites it with the shape
  // it saw while running.
  Qt::CursorShape cursorWhileRunning = Qt::ArrowCursor;
  // When null, the failing command throws without reading any cursor.
  QWidget* cursorOwner = nullptr;

  // The 文件 menu holds 投产, a separator, the submenu 更多 (原料入库, the disabled 领料出库 and the disabled
  // 初始化数据...) and then 出错; 帮助 holds a second 投产 and &Copy, in that order.
  TestMenu() {
    QMenu* file = bar.addMenu(QStringLiteral("文件(&F)"));
    add(file, QStringLiteral("投产"));
    file->addSeparator();
    QMenu* more = file->addMenu(QStringLiteral("更多"));
    add(more, QStringLiteral("原料入库"));
    add(more, QStringLiteral("领料出库"))->setEnabled(false);
    // The trailing 12 is the right the opening code names in its refusal text, "...请与管理员联系(12).",
    // when the operator lacks it.
    auto* guarded = new TMenuAction(QStringLiteral("初始化数据..."), [this] { ran << QStringLiteral("初始化数据..."); },
                                    more, 12);
    guarded->setEnabled(false);
    more->addAction(guarded);
    // Notes the cursor shape at the moment it runs, then throws, so a test can compare the cursor
    // during the command with the cursor at the error handler.
    file->addAction(new TMenuAction(
        QStringLiteral("出错"),
        [this] {
          if (cursorOwner) cursorWhileRunning = cursorOwner->cursor().shape();
          throw EError(QStringLiteral("坏了"));
        },
        file));
    QMenu* help = bar.addMenu(QStringLiteral("帮助(&H)"));
    // Same caption as the 文件 entry but a different record, so the expected list proves which one
    // the search reached first.
    add(help, QStringLiteral("投产"), QStringLiteral("投产(帮助)"));
    // Carries an accelerator ampersand in mixed case; the icon "COPY" must still find it.
    add(help, QStringLiteral("&Copy"));
  }
  // Returns the action so a caller can disable it; an empty record means the caption itself is
  // recorded.
  QAction* add(QMenu* menu, const QString& caption, const QString& record = QString()) {
    const QString name = record.isEmpty() ? caption : record;
    // name is captured by value because caption and record are references to temporaries that end
    // with the call.
    auto* a = new TMenuAction(caption, [this, name] { ran << name; }, menu);
    menu->addAction(a);
    return a;
  }
};

class DeskViewTest : public AdminUiTest {
protected:
  void SetUp() override {
    AdminUiTest::SetUp();
    // The base fixture may skip (no database) or fail; building the menu and view then would only
    // add noise.
    if (IsSkipped() || HasFatalFailure()) return;
    // Logging in as sa makes SaveMenus and storedMenus act on the same operator row.
    CurrentOperator->Load(QStringLiteral("sa"));
    menu = std::make_unique<TestMenu>();
    // The view keeps a pointer to the bar, so menu must outlive desk; TearDown resets them in the
    // reverse order.
    desk = std::make_unique<TDeskView>(&menu->bar);
    desk->resize(800, 600);
  }
  void TearDown() override {
    desk.reset();
    menu.reset();
    AdminUiTest::TearDown();
  }

  // Goes through the database row, so each load reads what SaveMenus wrote; with withPositions
  // false the view places every icon itself.
  void load(const QString& layout, bool withPositions = true) {
    CurrentOperator->SaveMenus(layout);
    desk->LoadDesktop(withPositions);
  }
  QStringList captions() const {
    QStringList out;
    for (int i = 0; i < desk->count(); ++i) out << desk->item(i)->text();
    return out;
  }
  QPoint pos(int row) const { return desk->ItemPos(desk->item(row)); }
  // Sets the current item with NoUpdate so focusing changes no selection; aligning uses the
  // focused icon, while dragging and opening use the first selected one.
  void select(std::initializer_list<int> rows, int focused) {
    desk->clearSelection();
    desk->setCurrentItem(desk->item(focused), QItemSelectionModel::NoUpdate);
    for (int r : rows) desk->item(r)->setSelected(true);
  }
  // Reads the row directly, which tells saved layouts apart from changes held only in the view.
  static QString storedMenus() {
    return scalar(QStringLiteral("select Menus from operator where LoginId='sa'")).toString();
  }

  std::unique_ptr<TestMenu> menu;
  std::unique_ptr<TDeskView> desk;
};

// Three icons at known places, written in the CRLF-terminated form that SaveDesktop produces, so
// it can be compared with storedMenus as is.
const QString kThree = QStringLiteral("投产=100,200\r\n原料入库=300,50\r\n出错=400,400\r\n");

TEST_P(DeskViewTest, LoadingPutsIconsInLineOrderAtTheirPlaces) {
  load(QStringLiteral("投产=100,200\r\n原料入库=0,0\r\n领料出库=300,40\r\n"));
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("投产"), QStringLiteral("原料入库"), QStringLiteral("领料出库")}));
  EXPECT_EQ(pos(0), QPoint(100, 200));
  EXPECT_EQ(pos(2), QPoint(300, 40));

  desk->LoadDesktop(false);  // the view places every icon itself
  EXPECT_EQ(desk->count(), 3);
  EXPECT_NE(pos(0), QPoint(100, 200));
  EXPECT_NE(pos(2), QPoint(300, 40));
}

TEST_P(DeskViewTest, SavingWritesEachIconsPlaceAndLoadsBackTheSame) {
  load(QStringLiteral("投产=100,200\n原料入库=0,0\r领料出库=300,40"));  // any line break reads
  // 原料入库=0,0 counts as no place, so this point is the one the view chose; the save writes that
  // chosen place back as numbers.
  const QPoint automatic = pos(1);
  desk->SaveDesktop();
  EXPECT_EQ(storedMenus(), QStringLiteral("投产=100,200\r\n原料入库=%1,%2\r\n领料出库=300,40\r\n")
                               .arg(automatic.x())
                               .arg(automatic.y()));
  desk->LoadDesktop(true);
  EXPECT_EQ(pos(0), QPoint(100, 200));
  EXPECT_EQ(pos(1), automatic);
  EXPECT_EQ(pos(2), QPoint(300, 40));
}

TEST_P(DeskViewTest, ACaptionHeldTwiceKeepsOneLineWithTheLaterIconsPlace) {
  load(QStringLiteral("投产=10,10\r\n原料入库=50,50\r\n投产=90,90\r\n"));
  ASSERT_EQ(desk->count(), 3);
  // Row 2 is the second 投产 line; it does not get its own 90,90.
  EXPECT_EQ(pos(2), QPoint(10, 10));  // the caption's first line holds its place
  desk->SetItemPos(desk->item(2), QPoint(200, 220));
  desk->SaveDesktop();
  // One line per caption: the first 投产 line keeps its slot but takes the later icon's place
  // (200,220), and the duplicate line is dropped.
  EXPECT_EQ(storedMenus(), QStringLiteral("投产=200,220\r\n原料入库=50,50\r\n"));
}

TEST_P(DeskViewTest, LinesWithoutAUsablePlaceLeaveTheIconToTheView) {
  // Loading once without places beforehand gives the view's own place for a lone icon, which the
  // cases below compare against.
  desk->LoadDesktop(false);
  load(QStringLiteral("投产=0,0"), false);
  const QPoint automatic = pos(0);
  const struct {
    const char* value;
    QPoint expected;  // null: the view's own place
  } cases[] = {{"0,0", {}},     {"12", {}},        {"abc,5", {}},         {"5,", {}},
               {"7,8", {7, 8}}, {" 7 , 8", {7, 8}}, {"30,40,50", {}}, {"0,60", {0, 60}}};
  // Every value still yields one icon; only its place differs.
  for (const auto& c : cases) {
    load(QStringLiteral("投产=") + QLatin1String(c.value));
    ASSERT_EQ(desk->count(), 1) << c.value;
    // A null expected point stands for the view's place, which matches "0,0" being read as no
    // place while "0,60" is kept.
    EXPECT_EQ(pos(0), c.expected.isNull() ? automatic : c.expected) << c.value;
  }
  // Lines naming no caption stand for no command.
  load(QStringLiteral("=5,5\r\n\r\n没有等号的一行\r\n投产=1,2\r\n"));
  // Only 投产 is named; the empty caption, the blank line and the line without "=" give no icon.
  EXPECT_EQ(captions(), QStringList{QStringLiteral("投产")});
  EXPECT_EQ(pos(0), QPoint(1, 2));
}

TEST_P(DeskViewTest, DraggingMovesTheSelectedIconsByTheDropLessTheStartAndTheOffsets) {
  load(kThree);
  select({0}, 0);
  desk->DragStart();
  desk->DragEnd(QPoint(150, 300));
  // The icon moves by the drop, less the start (100,200) and the offsets 26 and 74: (150 - 100 -
  // 26, 300 - 200 - 74) = (24, 26), so (100,200) becomes (124,226).
  EXPECT_EQ(pos(0), QPoint(124, 226));
  // Icons that are not selected keep their places.
  EXPECT_EQ(pos(1), QPoint(300, 50));

  // Several icons move together, measured from the first selected one.
  select({1, 0}, 1);
  desk->DragStart();
  desk->DragEnd(QPoint(224, 326));  // by (224 - 124 - 26, 326 - 226 - 74) = (74, 26)
  // Each selected icon moves by the same (74, 26): (124,226) becomes (198,252) and (300,50)
  // becomes (374,76).
  EXPECT_EQ(pos(0), QPoint(198, 252));
  EXPECT_EQ(pos(1), QPoint(374, 76));
  // Row 2 was not selected.
  EXPECT_EQ(pos(2), QPoint(400, 400));

  // A drop near the top left edge would push the icons out of reach: they stop at the edge.
  select({0, 2}, 0);
  desk->DragStart();
  desk->DragEnd(QPoint(40, 60));  // by (40 - 198 - 26, 60 - 252 - 74) = (-184, -266)
  EXPECT_EQ(pos(0), QPoint(14, 0));  // not (14, -14)
  // Each icon is clamped on its own: row 2 gets the full (-184,-266), giving (216,134), even
  // though row 0's y was stopped at 0.
  EXPECT_EQ(pos(2), QPoint(216, 134));
}

TEST_P(DeskViewTest, AlignTakesTheFocusedIconsTopOrLeftOnlyWithTwoSelected) {
  const struct {
    bool tops;
    QPoint first, second, third;
  } cases[] = {{true, {100, 50}, {300, 50}, {400, 50}}, {false, {300, 200}, {300, 50}, {300, 400}}};
  for (const auto& c : cases) {
    load(kThree);
    select({0}, 0);  // one selected: nothing happens
    c.tops ? desk->AlignTops() : desk->AlignLefts();
    EXPECT_EQ(pos(0), QPoint(100, 200));

    // Focusing row 1 rather than row 0 shows that the focused icon sets the line, not the first
    // selected one.
    select({0, 1, 2}, 1);
    c.tops ? desk->AlignTops() : desk->AlignLefts();
    EXPECT_EQ(pos(0), c.first) << c.tops;
    EXPECT_EQ(pos(1), c.second) << c.tops;
    EXPECT_EQ(pos(2), c.third) << c.tops;
  }
}

TEST_P(DeskViewTest, RemovingDeletesTheSelectedIconsAndTheOthersKeepTheirPlaces) {
  load(kThree);
  desk->clearSelection();
  // With nothing selected, nothing is removed.
  desk->RemoveSelected();
  EXPECT_EQ(desk->count(), 3);

  select({0, 2}, 2);
  desk->RemoveSelected();
  EXPECT_EQ(captions(), QStringList{QStringLiteral("原料入库")});
  EXPECT_EQ(pos(0), QPoint(300, 50));  // still there after the view's re-layout
  EXPECT_EQ(storedMenus(), kThree);    // stored only by the next save
  desk->SaveDesktop();
  EXPECT_EQ(storedMenus(), QStringLiteral("原料入库=300,50\r\n"));
}

TEST_P(DeskViewTest, RearrangingSavesThenLetsTheViewPlaceEveryIcon) {
  load(QStringLiteral("投产=0,0\r\n原料入库=0,0\r\n"));
  // Both lines have no place, so these are the view's own places for two icons.
  const QPoint first = pos(0), second = pos(1);
  desk->SetItemPos(desk->item(0), QPoint(500, 400));
  desk->SetItemPos(desk->item(1), QPoint(600, 400));
  desk->Rearrange();
  // The moved places are written before the view rearranges.
  EXPECT_EQ(storedMenus(), QStringLiteral("投产=500,400\r\n原料入库=600,400\r\n"));
  // After the rearrangement the view gives the icons the same places it chose when loading.
  EXPECT_EQ(pos(0), first);
  EXPECT_EQ(pos(1), second);
}

TEST_P(DeskViewTest, OpeningRunsTheCommandOfTheFirstSelectedIconOrSaysWhyNot) {
  const QString notOpen = QStringLiteral("该功能尚未开放");
  const QString noRight = QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(12).");
  const struct {
    const char* icon;
    bool withoutRight12;  // logged in as an operator who lacks right 12
    QStringList ran;
    QString message;
  } cases[] = {
      {"投产", false, {QStringLiteral("投产")}, {}},          // the first of two commands of that caption
      {"原料入库", false, {QStringLiteral("原料入库")}, {}},  // found in a submenu
      {"COPY", false, {QStringLiteral("&Copy")}, {}},         // letter case and "&" do not count
      {"领料出库", false, {}, notOpen},                       // disabled: not there yet
      {"领料出库", true, {}, notOpen},
      {"初始化数据...", false, {}, notOpen},                  // disabled, the right held
      {"初始化数据...", true, {}, noRight},                   // disabled, the right missing
      {"旧功能", false, {}, QStringLiteral("没有找到该功能, 请删除该快捷方式.")},
  };
  for (const auto& c : cases) {
    // Labels each failure with the icon and whether right 12 was withheld.
    const std::string label = QStringLiteral("%1 %2").arg(QString::fromUtf8(c.icon)).arg(c.withoutRight12).toStdString();
    // Reloading sa undoes the login id and rights the previous case may have changed.
    CurrentOperator->Load(QStringLiteral("sa"));
    // The case's icon is row 0, with 原料入库 as row 1.
    load(QStringLiteral("%1=0,0\r\n原料入库=0,0\r\n").arg(QString::fromUtf8(c.icon)));
    if (c.withoutRight12) {
      CurrentOperator->SetLoginId(QStringLiteral("计划员"));
      CurrentOperator->SetRights(RightsText({11, 13}));
    }
    menu->ran.clear();
    prompter.shown.clear();
    // Row 1 is focused but row 0 is the first selected, so only row 0's command may run.
    select({0, 1}, 1);
    RunCommand([&] { desk->OpenSelected(); });  // a refused right ends the command silently
    EXPECT_EQ(menu->ran, c.ran) << label;
    EXPECT_EQ(prompter.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << label;
    EXPECT_EQ(desk->count(), 2) << label;  // an unknown icon stays until removed
  }
}

TEST_P(DeskViewTest, AFailingCommandReachesTheHandlerAfterTheCursorIsRestored) {
  load(QStringLiteral("出错=0,0\r\n"));
  menu->cursorOwner = desk.get();
  // Starting from WaitCursor means a passing check shows the handler really overwrote the value.
  Qt::CursorShape atHandler = Qt::WaitCursor;
  QString message;
  // The previous handler is kept so it can be restored; the new one refers to locals of this test.
  const ErrorHandler previous = SetErrorHandler([&](const QString&, const QString& text) {
    atHandler = desk->cursor().shape();
    message = text;
  });
  select({0}, 0);
  // RunCommand returns false when the command throws.
  EXPECT_FALSE(RunCommand([&] { desk->OpenSelected(); }));
  SetErrorHandler(previous);
  // The command ran under the wait cursor, and the handler then saw the arrow again.
  EXPECT_EQ(menu->cursorWhileRunning, Qt::WaitCursor);
  EXPECT_EQ(atHandler, Qt::ArrowCursor);
  EXPECT_EQ(message, QStringLiteral("坏了"));
}

TEST_P(DeskViewTest, DoubleClickOpensTheIconOrOnEmptySpaceTheSetUp) {
  load(QStringLiteral("投产=20,20\r\n"));
  desk->show();
  auto doubleClick = [&](const QPoint& at) {
    // The order a real double click delivers: press, release, double-click, release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, desk->viewport()->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(desk->viewport(), &e);
    }
  };
  ModalScript script;
  // A double click on the icon's centre runs its command and opens no dialog.
  doubleClick(desk->visualItemRect(desk->item(0)).center());
  EXPECT_EQ(menu->ran, QStringList{QStringLiteral("投产")});
  EXPECT_TRUE(script.Shown.isEmpty());

  desk->SetItemPos(desk->item(0), QPoint(60, 70));  // moved, not saved yet
  // Rejecting the set-up dialog leaves the icon layout as the save wrote it.
  script.Then([](QDialog* dlg) { return dlg->reject(), dlg->result(); });
  // (700,500) lies inside the 800x600 view, far from the icon at (60,70).
  doubleClick(QPoint(700, 500));
  EXPECT_EQ(script.Shown, QStringList{QStringLiteral("PickMenuFrm")});
  EXPECT_EQ(storedMenus(), QStringLiteral("投产=60,70\r\n"));  // the set-up saves first
}

// --- the set-up dialog ----------------------------------------------------------------------

class PickMenuTest : public DeskViewTest {
protected:
  // The dialog's lists are found by their object names, ListBox1 for the top-level menus and
  // CheckListBox1 for the commands.
  static QListWidget* list(QDialog* dlg, const char* name) { return child<QListWidget>(dlg, name); }
  static QStringList items(QListWidget* w) {
    QStringList out;
    for (int i = 0; i < w->count(); ++i) out << w->item(i)->text();
    return out;
  }
  static QStringList ticked(QListWidget* w) {
    QStringList out;
    for (int i = 0; i < w->count(); ++i)
      if (w->item(i)->checkState() == Qt::Checked) out << w->item(i)->text();
    return out;
  }
  // Every item with that caption is changed, not just the first.
  static void tick(QListWidget* w, const QString& caption, bool on) {
    for (int i = 0; i < w->count(); ++i)
      if (w->item(i)->text() == caption) w->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
};

TEST_P(PickMenuTest, ShowsTheTopLevelMenusAndTheCommandsOfTheChosenOne) {
  CurrentOperator->SaveMenus(QStringLiteral("原料入库=5,5\r\n"));
  TPickMenuFrm dlg(&menu->bar);
  EXPECT_EQ(dlg.objectName(), QStringLiteral("PickMenuFrm"));
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("请选择您所常用的功能菜单"));
  QListWidget* menus = list(&dlg, "ListBox1");
  QListWidget* commands = list(&dlg, "CheckListBox1");
  // The menu list shows captions without their accelerator ampersands.
  EXPECT_EQ(items(menus), (QStringList{QStringLiteral("文件(F)"), QStringLiteral("帮助(H)")}));
  EXPECT_EQ(menus->currentRow(), 0);
  // Depth-first through the submenu; neither the separator nor the submenu's own entry.
  EXPECT_EQ(items(commands), (QStringList{QStringLiteral("投产"), QStringLiteral("原料入库"), QStringLiteral("领料出库"),
                                          QStringLiteral("初始化数据..."), QStringLiteral("出错")}));
  // Ticks come from the stored layout: 原料入库=5,5 ticks 原料入库.
  EXPECT_EQ(ticked(commands), QStringList{QStringLiteral("原料入库")});
  menus->setCurrentRow(1);
  EXPECT_EQ(items(commands), (QStringList{QStringLiteral("投产"), QStringLiteral("&Copy")}));
  // The help menu's 投产 is not ticked, because the layout holds only 原料入库.
  EXPECT_TRUE(ticked(commands).isEmpty());
  shot(&dlg, QStringLiteral("pickmenu"));
}

TEST_P(PickMenuTest, OkWritesTheTickedCommandsNewOnesWithoutPlace) {
  CurrentOperator->SaveMenus(QStringLiteral("旧功能=1,1\r\n原料入库=5,5\r\n"));
  TPickMenuFrm dlg(&menu->bar);
  QListWidget* menus = list(&dlg, "ListBox1");
  QListWidget* commands = list(&dlg, "CheckListBox1");
  tick(commands, QStringLiteral("投产"), true);
  tick(commands, QStringLiteral("原料入库"), false);
  menus->setCurrentRow(1);
  // Ticking 投产 under 文件 also shows it ticked under 帮助: a caption is ticked or not as a whole.
  EXPECT_EQ(ticked(commands), QStringList{QStringLiteral("投产")});  // the same caption, taken over
  tick(commands, QStringLiteral("&Copy"), true);
  menus->setCurrentRow(0);
  // &Copy is not listed under 文件, yet it is still written on OK.
  EXPECT_EQ(ticked(commands), QStringList{QStringLiteral("投产")});
  EXPECT_EQ(storedMenus(), QStringLiteral("旧功能=1,1\r\n原料入库=5,5\r\n"));  // nothing before OK
  child<QPushButton>(&dlg, "OkBtn1")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // 旧功能 names no command in the lists and keeps its line and place; the unticked 原料入库 is dropped;
  // the new captions follow with 0,0, which the view treats as no place.
  EXPECT_EQ(storedMenus(), QStringLiteral("旧功能=1,1\r\n投产=0,0\r\n&Copy=0,0\r\n"));
  EXPECT_EQ(CurrentOperator->Menus(), storedMenus());
}

TEST_P(PickMenuTest, CancelWritesNothing) {
  CurrentOperator->SaveMenus(QStringLiteral("原料入库=5,5\r\n"));
  TPickMenuFrm dlg(&menu->bar);
  tick(list(&dlg, "CheckListBox1"), QStringLiteral("投产"), true);
  child<QPushButton>(&dlg, "CancelBtn1")->click();
  EXPECT_EQ(storedMenus(), QStringLiteral("原料入库=5,5\r\n"));
}

TEST_P(PickMenuTest, ConfirmedSetUpReloadsTheDesktopWithTheNewIcons) {
  // An empty layout gives an empty desktop.
  load(QString());
  EXPECT_EQ(desk->count(), 0);
  ModalScript script;
  script.Then([](QDialog* dlg) {
    QListWidget* commands = list(dlg, "CheckListBox1");
    tick(commands, QStringLiteral("投产"), true);
    tick(commands, QStringLiteral("原料入库"), true);
    return pressOk(dlg);
  });
  // The scripted step ticks two commands and presses OK; the view then reloads from the saved
  // layout.
  desk->SetUp();
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("投产"), QStringLiteral("原料入库")}));
  EXPECT_NE(pos(0), pos(1));  // the view placed them apart
}

INSTANTIATE_DB_TEST(DeskViewTest);
INSTANTIATE_DB_TEST(PickMenuTest);

// --- the search through the menu tree --------------------------------------------------------

TEST(MenuSearchTest, FindsTheFirstCommandOfTheCaptionBarFirstThenDepthFirst) {
  // The menu alone is enough for the search; no database is involved.
  TestMenu menu;
  QMenuBar& bar = menu.bar;
  // The bar's own entry of a caption comes before anything inside the menus.
  bar.addMenu(QStringLiteral("原料入库"));
  const struct {
    const char* caption;
    const char* found;      // nullptr: none
    const char* inMenu;     // the menu holding it ("" for the bar itself)
  } cases[] = {
      {"投产", "投产", "文件(&F)"}, {"领料出库", "领料出库", "更多"}, {"copy", "&Copy", "帮助(&H)"},
      {"文件(F)", "文件(&F)", ""}, {"更多", "更多", "文件(&F)"},      {"原料入库", "原料入库", ""},
      {"没有", nullptr, ""},
  };
  // Returns an empty string for an action on the bar itself, the title of the menu holding it, or
  // "?" when no menu holds it.
  auto holder = [&](QAction* a) {
    if (bar.actions().contains(a)) return QString();
    // findChildren reaches menus at any depth, so 更多 is found too.
    for (QMenu* m : bar.findChildren<QMenu*>())
      if (m->actions().contains(a)) return m->title();
    return QStringLiteral("?");
  };
  for (const auto& c : cases) {
    QAction* a = FindMenuCommand(&bar, QString::fromUtf8(c.caption));
    if (!c.found) {
      EXPECT_EQ(a, nullptr) << c.caption;
      continue;
    }
    ASSERT_NE(a, nullptr) << c.caption;
    EXPECT_EQ(a->text(), QString::fromUtf8(c.found)) << c.caption;
    EXPECT_EQ(holder(a), QString::fromUtf8(c.inMenu)) << c.caption;
  }
  // A null bar gives null rather than failing.
  EXPECT_EQ(FindMenuCommand(nullptr, QStringLiteral("投产")), nullptr);
}

TEST(MenuSearchTest, LayoutLinesSplitJoinAndFindCaptionsIgnoringCase) {
  // \r\n, \n and \r each end a line, and a trailing break adds no empty line.
  EXPECT_EQ(SplitLayout(QStringLiteral("a=1\r\nb=2\nc=3\rd=4\r\n")),
            (QStringList{QStringLiteral("a=1"), QStringLiteral("b=2"), QStringLiteral("c=3"), QStringLiteral("d=4")}));
  EXPECT_TRUE(SplitLayout(QString()).isEmpty());
  // Each line, the last one included, ends in \r\n; no lines give an empty string.
  EXPECT_EQ(JoinLayout({QStringLiteral("a=1"), QStringLiteral("b=2")}), QStringLiteral("a=1\r\nb=2\r\n"));
  EXPECT_EQ(JoinLayout({}), QString());
  const QStringList lines = {QStringLiteral("Copy=1,2"), QStringLiteral("a=b=c"), QStringLiteral("none")};
  // Only the text before the first "=" is compared, without regard to letter case.
  EXPECT_EQ(IndexOfCaption(lines, QStringLiteral("COPY")), 0);
  EXPECT_EQ(IndexOfCaption(lines, QStringLiteral("a")), 1);
  // A line without "=" has no caption, so even an exact match of the whole line gives -1.
  EXPECT_EQ(IndexOfCaption(lines, QStringLiteral("none")), -1);
  EXPECT_EQ(StripAccelerator(QStringLiteral("文件(&F)")), QStringLiteral("文件(F)"));
  // A doubled ampersand stands for a literal one and is kept as a single "&".
  EXPECT_EQ(StripAccelerator(QStringLiteral("A&&B")), QStringLiteral("A&B"));
}

}  // namespace
