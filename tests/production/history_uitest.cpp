// The order history window: the completed orders narrowed by the product class tree, "返工"
// sending an order back as not started, and the completion notes written through their dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include "masterdata/forms/classtree.h"
#include "production/forms/comnoteseditorfrm.h"
#include "production/forms/touchanhistorygrid.h"
#include "production/forms/touchanshistoryfrm.h"
#include "production/reportsuifixture.h"
#include "production/touchanhistoryset.h"
#include "production/touchanset.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/base/ttitle1fra.h"
#include "ui/uitestkeys.h"

namespace {

// Each test opens the history window through the fixture and checks its state through the grid's
// data set and the stored rows, with screenshots kept alongside.
class HistoryTest : public ReportsUiTest {
protected:
  // Returns the first history window shown, or null if there is none; a count other than one fails
  // the test but still returns the first, so callers only need to assert against null.
  TTouchansHistoryFrm* open() {
    ShowTouchansHistory();
    const QList<TTouchansHistoryFrm*> shown = windows<TTouchansHistoryFrm>();
    EXPECT_EQ(shown.size(), 1);
    return shown.isEmpty() ? nullptr : shown.first();
  }
  // Reads the Id of every record of the grid's query in record order, so comparisons check the
  // order of the rows as well as which orders the class tree let through.
  static QList<int> ids(const TTouchanHistoryGrid* grid) {
    const TTouchanHistorySet* set = grid->TouchanSet();
    QList<int> out;
    for (int r = 0; r < set->Query()->RecordCount(); ++r) out << set->Query()->ValueAt(r, set->IdFld->Index()).toInt();
    return out;
  }
  // Walks every item of the tree and makes the first one with a matching code current, which is
  // what narrows the grid; if no code matches, the test fails and the tree keeps its selection.
  static void selectClass(TClassTree* tree, const QString& code) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (TClassTree::NodeCode(*it) == code) return tree->setCurrentItem(*it);
    ADD_FAILURE() << "no class " << code.toStdString();
  }
  // Makes the order the query's current record, the one that "返工" and the notes dialog act on;
  // returns false if the grid does not hold that order.
  static bool locate(TTouchanHistoryGrid* grid, int id) {
    return grid->TouchanSet()->Query()->Locate(QStringLiteral("Id"), id);
  }
  // A dialog step that types the notes and presses OK, or cancels.
  static ModalScript::Step typeNotes(const QString& text, bool ok = true) {
    // Captures the text and the flag by value, so each queued step keeps its own notes after
    // typeNotes returns.
    return [=](QDialog* dlg) {
      dlg->findChild<QPlainTextEdit*>(QStringLiteral("memComNotes1"))->setPlainText(text);
      if (!ok) {
        dlg->reject();
        return dlg->result();
      }
      // Looks only among the dialog's direct children for OkBtn1, so a deeper widget of that name
      // is never clicked.
      dlg->findChild<QPushButton*>(QStringLiteral("OkBtn1"), Qt::FindDirectChildrenOnly)->click();
      return dlg->result();
    };
  }
};

TEST_P(HistoryTest, CompletedOrdersNarrowedByTheClassTree) {
  TTouchansHistoryFrm* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("投产"));
  EXPECT_EQ(window->Title()->LblTitle1()->text(), QStringLiteral("历史投产记录"));
  EXPECT_EQ(window->Button1()->text(), QStringLiteral("菜单▼"));
  TTouchanHistoryGrid* grid = window->Grid();
  EXPECT_EQ(grid->Tag(), 5);
  EXPECT_TRUE(grid->VisibleCaptions().contains(QStringLiteral("完工日期")));
  EXPECT_TRUE(grid->VisibleCaptions().contains(QStringLiteral("完工备注")));
  // Before any class is chosen, the grid holds orders 3, 4 and 5, and the status line counts them.
  EXPECT_EQ(ids(grid), (QList<int>{3, 4, 5}));
  EXPECT_EQ(window->StatusText(), QStringLiteral("共 3 条记录"));

  const struct {
    const char* code;
    QList<int> ids;
  } cases[] = {{"0101", {3}}, {"01", {3, 5}}, {"02", {4}}, {"", {3, 4, 5}}};
  for (const auto& c : cases) {
    selectClass(window->Tree(), QLatin1String(c.code));
    EXPECT_EQ(ids(grid), c.ids) << c.code;
    EXPECT_EQ(window->StatusText(), QStringLiteral("共 %1 条记录").arg(c.ids.size())) << c.code;
  }
  // The tree is narrowed again before the screenshot, so the picture shows a filtered list.
  selectClass(window->Tree(), QStringLiteral("01"));
  shoot(window, QStringLiteral("history"));

  // The menu button drops the grid's own popup menu, which is hidden again so it does not stay
  // open.
  window->Button1()->click();
  EXPECT_TRUE(grid->PopupMenuQx()->isVisible());
  grid->PopupMenuQx()->hide();
}

TEST_P(HistoryTest, ReworkSendsTheOrderBackAsNotStarted) {
  TTouchansHistoryFrm* window = open();
  ASSERT_NE(window, nullptr);
  TTouchanHistoryGrid* grid = window->Grid();
  TqxPopupMenu* menu = grid->PopupMenuQx();
  EXPECT_EQ(entries(menu), (QStringList{"返工", "完工备注...", "-", "排序", "-", "列选择", "保存表格样式", "-",
                                        "导出到Excel文档", "导出到Html网页文件"}));

  ASSERT_TRUE(locate(grid, 3));
  entry(menu, QStringLiteral("返工"))->trigger();
  EXPECT_EQ(prompter.LastText(), QStringLiteral("重置处理"));
  // column() reads the stored row: rework empties the status and clears the completion date.
  EXPECT_EQ(column(QStringLiteral("Status"), 3).toString(), QString());
  EXPECT_TRUE(column(QStringLiteral("ComDate"), 3).isNull());
  // It stays in the open list, now not started; the order list takes it again.
  EXPECT_EQ(ids(grid), (QList<int>{3, 4, 5}));
  EXPECT_TRUE(locate(grid, 3));
  EXPECT_EQ(grid->TouchanSet()->StatusFld->AsString(), QString());
  TTouchanSet orders;
  orders.OpenByStatus(QString());
  EXPECT_TRUE(orders.Query()->Locate(QStringLiteral("Id"), 3));

  // Put into execution from the order list meanwhile, it is not reset by a second "返工" here.
  ASSERT_TRUE(orders.SetStatus(TouchanStatus::Running));
  entry(menu, QStringLiteral("返工"))->trigger();
  EXPECT_EQ(prompter.LastText(), QStringLiteral("该投产单已经返工."));
  EXPECT_EQ(column(QStringLiteral("Status"), 3).toString(), TouchanStatus::Running);

  // An order deleted meanwhile is not reported as reset.
  exec(QStringLiteral("delete from touchans where Id=4"), {});
  ASSERT_TRUE(locate(grid, 4));
  entry(menu, QStringLiteral("返工"))->trigger();
  EXPECT_EQ(prompter.LastText(), QStringLiteral("该投产单已不在数据库中,没有重置."));
  // The grid's own copy keeps its Completed status, since nothing was reset.
  EXPECT_EQ(grid->TouchanSet()->StatusFld->AsString(), TouchanStatus::Completed);
  // One message per trigger: reset, already reworked, and no longer in the database.
  EXPECT_EQ(prompter.shown.size(), 3);
}

TEST_P(HistoryTest, CompletionNotesAreWrittenThroughTheirDialog) {
  TTouchansHistoryFrm* window = open();
  ASSERT_NE(window, nullptr);
  TTouchanHistoryGrid* grid = window->Grid();
  ModalScript script;
  QString shownLabel, shownText;
  // The menu entry: the dialog shows the order and its notes; OK stores what was typed.
  ASSERT_TRUE(locate(grid, 3));
  // The step records what the dialog shows before it types, then hands the dialog to typeNotes.
  script.Then([&](QDialog* dlg) {
    shownLabel = dlg->findChild<QLabel*>(QStringLiteral("lblTouchan1"))->text();
    shownText = dlg->findChild<QPlainTextEdit*>(QStringLiteral("memComNotes1"))->toPlainText();
    shoot(dlg, QStringLiteral("comnotes_dialog"));
    return typeNotes(QStringLiteral("客户验收合格\n另有两台返修"))(dlg);
  });
  entry(grid->PopupMenuQx(), QStringLiteral("完工备注..."))->trigger();
  EXPECT_EQ(shownLabel, QStringLiteral("投产单 3:  P1  产品1  规格1"));
  EXPECT_EQ(shownText, QStringLiteral("按期"));
  EXPECT_EQ(column(QStringLiteral("ComNotes"), 3).toString(), QStringLiteral("客户验收合格\n另有两台返修"));
  EXPECT_EQ(grid->TouchanSet()->ComNotesFld->AsString(), QStringLiteral("客户验收合格\n另有两台返修"));

  // Cancel writes nothing; Enter and a double click open the dialog too; empty notes store none.
  ASSERT_TRUE(locate(grid, 4));
  script.Then(typeNotes(QStringLiteral("不要"), false));
  uitest::showActive(window);
  uitest::focus(grid->View());
  QTest::keyClick(grid->View(), Qt::Key_Return);
  EXPECT_TRUE(column(QStringLiteral("ComNotes"), 4).isNull());
  ASSERT_TRUE(locate(grid, 3));
  // Typing empty notes over "客户验收合格" stores null rather than an empty string.
  script.Then(typeNotes(QString()));
  QTableView* view = grid->View();
  const int row = view->currentIndex().row();
  // The double click lands in column 1 of the current row, which is order 3.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 1)).center());
  EXPECT_TRUE(column(QStringLiteral("ComNotes"), 3).isNull());
  // script.Shown lists each dialog the script handled, one for each way of opening it.
  EXPECT_EQ(script.Shown, (QStringList{"ComNotesEditorFrm", "ComNotesEditorFrm", "ComNotesEditorFrm"}));

  // An order deleted meanwhile: nothing is written and the operator is told.
  exec(QStringLiteral("delete from touchans where Id=5"), {});
  ASSERT_TRUE(locate(grid, 5));
  script.Then(typeNotes(QStringLiteral("晚了")));
  // Called directly on the grid; the dialog still opens, but saving finds the row gone.
  grid->ComNotesClick();
  EXPECT_EQ(prompter.LastText(), QStringLiteral("该投产单已不在数据库中,完工备注没有保存."));
  // Done confirms that every queued step was used.
  EXPECT_TRUE(script.Done());
}

INSTANTIATE_DB_TEST(HistoryTest);

}  // namespace
