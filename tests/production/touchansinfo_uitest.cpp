// The order list: its commands and their enabling by status, making orders through the product
// picker (right 7, cancel, save), the order dialog's checks, editing one order and several,
// deleting, the status actions and the keys.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include "admin/operator.h"
#include "admin/rights.h"
#include "data/prompter.h"
#include "data/workcopy/dateformat.h"
#include "masterdata/forms/itemgrid.h"
#include "masterdata/forms/searchstrip.h"
#include "masterdata/productset.h"
#include "production/forms/productspickfrm.h"
#include "production/forms/touchaneditorfrm.h"
#include "production/forms/touchangrid.h"
#include "production/forms/touchansinfofrm.h"
#include "production/productionuifixture.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"
#include "ui/base/qxedit.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/batchupdatefrm.h"

namespace {

// Shown when an edit targets an order no longer in the database.
const QString kGone = QStringLiteral("该投产单已不在数据库中(可能已被其他操作员删除),修改没有保存.");

// Products 1 to 3 in classes 01, 0101 and 02; orders 1 (not started), 2 (running, named by a
// receipt), 3 (paused), 4 (completed) and 5 (running).
class TouchansUiTest : public ProductionUiTest {
protected:
  void SetUp() override {
    ProductionUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* code : {"01", "0101", "02"}) insertProductClass(QLatin1String(code));
    insertProduct(1, QStringLiteral("01"), QStringLiteral("dj"));
    insertProduct(2, QStringLiteral("0101"), QStringLiteral("fs"), QStringLiteral("风扇 O'Neil"));
    insertProduct(3, QStringLiteral("02"), QStringLiteral("dx"));
    insertOrder(1, 1, 10, TouchanStatus::NotStarted);
    insertOrder(2, 2, 20, TouchanStatus::Running);
    insertOrder(3, 3, 30, TouchanStatus::Paused);
    insertOrder(4, 1, 40, TouchanStatus::Completed, 40, QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    insertOrder(5, 3, 50, TouchanStatus::Running);
    // Receipt 1 has a line for order 2, which makes order 2 undeletable.
    insertProductsIn(1, 1, false, QDate(2024, 3, 10));
    insertProductsInLine(1, 1, 2, 5);
    CurrentOperator->SetLoginId(QStringLiteral("计划员"));
    CurrentOperator->SetRights(RightsText({Right::OrderAdd}));
  }

  static TTouchanSet* setOf(TTouchansInfoFrm& w) { return w.Grid()->TouchanSet(); }
  // Opens the context menu (which sets the enabling) and runs its item when enabled; returns
  // whether it was.
  static bool runMenu(TTouchanGrid* grid, const char* caption) {
    // Emitting aboutToShow runs the menu's enabling code without showing the menu.
    emit grid->PopupMenuQx()->aboutToShow();
    QAction* item = grid->MenuItem(QString::fromUtf8(caption));
    // A missing or disabled item returns false, so tests can assert that an action is unavailable.
    if (!item || !item->isEnabled()) return false;
    item->trigger();
    return true;
  }
  // The texts shown, without the padding of the question boxes.
  QStringList shownTexts() const {
    QStringList out;
    for (const QString& t : prompter.Texts()) out << t.trimmed();
    return out;
  }
  static TProductsPickFrm* onlyPicker() {
    const QList<TProductsPickFrm*> pickers = openWindows<TProductsPickFrm>();
    EXPECT_EQ(pickers.size(), 1);
    // value(0) gives null when no picker is open, which the callers' ASSERT_NE catches.
    return pickers.value(0);
  }
  template <typename W>
  static W* box(QDialog* dlg, const char* name) {
    return ChildNamed<W>(dlg, name);
  }
};

TEST_P(TouchansUiTest, ListShowsTheOpenOrdersWithTheOrderCommands) {
  TTouchansInfoFrm window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("投产"));
  EXPECT_EQ(captions(window.ToolBar()->actions()),
            (QStringList{"添加", "修改", "-", "操作", "-", "历史", "-", "  退出  "}));
  // Completed order 4 is not listed; the count label agrees with the four rows.
  EXPECT_EQ(shownIds(setOf(window)->Query()), (QList<int>{1, 2, 3, 5}));
  EXPECT_EQ(window.CountLabel()->text(), QStringLiteral("共 4 条记录"));
  EXPECT_EQ(window.Grid()->Tag(), 5);
  EXPECT_EQ(window.Grid()->VisibleCaptions().mid(0, 3), (QStringList{"ID", "货号", "品名"}));
  EXPECT_EQ(captions(window.Grid()->PopupMenuQx()->actions()).mid(0, 9),
            (QStringList{"添加", "修改", "删除", "-", "执行", "暂停", "完工", "-", "排序"}));

  const struct {
    int order;
    bool start, pause;
  } cases[] = {{1, true, false}, {2, false, true}, {3, true, false}};
  TTouchanGrid* grid = window.Grid();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    go(setOf(window)->Query(), c.order);
    emit grid->PopupMenuQx()->aboutToShow();
    EXPECT_EQ(grid->MenuItem(QStringLiteral("执行"))->isEnabled(), c.start);
    EXPECT_EQ(grid->MenuItem(QStringLiteral("暂停"))->isEnabled(), c.pause);
    for (const char* always : {"完工", "添加", "修改", "删除"})
      EXPECT_TRUE(grid->MenuItem(QString::fromUtf8(always))->isEnabled()) << always;
  }

  // Created on the heap because the exit action closes it and it is freed. The QPointer turns null
  // once freeClosed has deleted it.
  auto* closing = new TTouchansInfoFrm;
  QPointer<TTouchansInfoFrm> alive(closing);
  closing->ToolAction(QStringLiteral("  退出  "))->trigger();
  freeClosed();
  EXPECT_TRUE(alive.isNull());
}

TEST_P(TouchansUiTest, OrdersAreMadeThroughTheProductPicker) {
  TTouchansInfoFrm window;
  TTouchanSet* set = setOf(window);
  window.ToolAction(QStringLiteral("添加"))->trigger();
  TProductsPickFrm* picker = onlyPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->windowTitle(), QStringLiteral("产品搜索"));
  EXPECT_EQ(picker->Grid()->Tag(), 3);
  // The picker writes into the list's own order set, so a new order shows in the list at once.
  EXPECT_EQ(picker->Orders(), set);
  EXPECT_EQ(captions(picker->Grid()->PopupMenuQx()->actions()).mid(0, 4), (QStringList{"添加", "修改", "-", "删除"}));
  QPushButton* pick = ChildNamed<QPushButton>(picker, "btnPick1");
  ASSERT_TRUE(picker->Grid()->ItemSet()->Query()->Locate(QStringLiteral("Id"), 2));

  // Without right 7: the refusal, no dialog, nothing written.
  CurrentOperator->SetRights(RightsText({1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
  {
    // A script with no steps fails the test if any dialog opens.
    ModalScript modal;  // any dialog would fail the test
    pick->click();
    EXPECT_TRUE(modal.Shown.isEmpty());
  }
  EXPECT_EQ(prompter.Texts(), QStringList{"对不起,您没有该功能的操作权限,请与管理员联系(7)."});
  EXPECT_EQ(storedIds(), (QList<int>{1, 2, 3, 4, 5}));

  CurrentOperator->SetRights(RightsText({Right::OrderAdd}));
  prompter.shown.clear();
  // The dialog starts empty except for today's date in the display format.
  const QString today = FormatDate(QDate::currentDate());
  ModalScript modal;
  // The first pick is cancelled. No order is stored, and the list keeps 4 rows in Browse, so the
  // pending append was undone.
  modal.Then([&](QDialog* dlg) {  // cancelled: nothing
    EXPECT_EQ(dlg->windowTitle(), QString());
    EXPECT_EQ(dlg->focusWidget(), box<QWidget>(dlg, "edtQty1"));
    EXPECT_EQ(box<QLineEdit>(dlg, "edtQty1")->text(), QString());
    EXPECT_EQ(box<QLineEdit>(dlg, "edtToudate1")->text(), today);
    EXPECT_EQ(box<QPlainTextEdit>(dlg, "memNotes1")->toPlainText(), QString());
    return reject(dlg);
  });
  // The second pick is filled and confirmed.
  modal.Then([](QDialog* dlg) {
    box<QLineEdit>(dlg, "edtQty1")->setText(QStringLiteral("5"));
    box<QLineEdit>(dlg, "edtToudate1")->setText(QStringLiteral("2024-05-06"));
    box<QPlainTextEdit>(dlg, "memNotes1")->setPlainText(QStringLiteral("加急"));
    return pressOk(dlg);
  });
  pick->click();
  EXPECT_EQ(storedIds(), (QList<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(set->Query()->RecordCount(), 4);
  EXPECT_EQ(set->Query()->State(), TDataSetState::Browse);
  pick->click();
  ASSERT_TRUE(modal.Done());
  EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.Texts().join(u'\n').toStdString();

  EXPECT_EQ(storedIds(), (QList<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(column(QStringLiteral("ProductId"), 6).toInt(), 2);
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 6).toDouble(), 5.0);
  EXPECT_EQ(column(QStringLiteral("Notes"), 6).toString(), QStringLiteral("加急"));
  EXPECT_EQ(column(QStringLiteral("TouDate"), 6).toDateTime().date(), QDate(2024, 5, 6));
  EXPECT_EQ(column(QStringLiteral("Status"), 6).toString(), QString());
  EXPECT_TRUE(column(QStringLiteral("ComDate"), 6).isNull());
  // The list shows the new order with its product at once; the picker stays for the next one.
  EXPECT_EQ(shownIds(set->Query()), (QList<int>{1, 2, 3, 5, 6}));
  // The new order becomes the current row and shows its product's columns, read together with the
  // saved row.
  EXPECT_EQ(set->IdFld->AsInteger(), 6);
  EXPECT_EQ(set->ProductCodeFld->AsString(), QStringLiteral("P2"));
  EXPECT_EQ(set->ProductNameFld->AsString(), QStringLiteral("风扇 O'Neil"));
  EXPECT_EQ(set->ProductS1Fld->AsString(), QStringLiteral("规格2"));
  EXPECT_EQ(set->ProductS5Fld->AsString(), QStringLiteral("台"));
  EXPECT_EQ(set->ProductClassIdFld->AsString(), QStringLiteral("0101"));
  EXPECT_EQ(window.CountLabel()->text(), QStringLiteral("共 5 条记录"));
  EXPECT_TRUE(picker->isVisible());

  // Each "添加" opens a picker of its own; closing the list closes them.
  window.ToolAction(QStringLiteral("添加"))->trigger();
  // The second add opens a second picker beside the first.
  const QList<TProductsPickFrm*> pickers = openWindows<TProductsPickFrm>();
  EXPECT_EQ(pickers.size(), 2);
  EXPECT_TRUE(pickers.contains(picker));
}

// Deleting the list closes its pickers; freeClosed frees them so the QPointer turns null.
TEST_P(TouchansUiTest, PickersCloseWithTheirOrderList) {
  auto* window = new TTouchansInfoFrm;
  window->Grid()->AddClick();
  QPointer<TProductsPickFrm> picker = onlyPicker();
  ASSERT_FALSE(picker.isNull());
  delete window;
  freeClosed();
  EXPECT_TRUE(picker.isNull());
}

// What OK does with what was typed: a table of boxes, the question asked (answered as given) and
// whether the dialog closed.
TEST_P(TouchansUiTest, OrderDialogChecksNumberAndDateAndConfirmsANegativeQuantity) {
  const struct {
    const char* qty;
    const char* date;
    int answer;  // to the question, when one is asked
    bool closes;
    const char* shown;  // the message or question; empty for none
  } cases[] = {
      {"", "2024-03-01", 0, true, ""},
      {"0", "", 0, true, ""},
      {"2.5", "2024-3-1", 0, true, ""},
      {"-3", "2024-03-01", Prompter::No, false, "投产数量是负数(-3),确定要这样保存吗?"},
      {"-3", "2024-03-01", Prompter::Yes, true, "投产数量是负数(-3),确定要这样保存吗?"},
      {"12x", "2024-03-01", 0, false, "投产数量: \"12x\" 不是有效的数字."},
      {"1", "2024-13-01", 0, false, "投产日期: \"2024-13-01\" 不是有效的日期."},
      {"1", "明天", 0, false, "投产日期: \"明天\" 不是有效的日期."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.qty) + " " + c.date);
    prompter.shown.clear();
    // An answer is queued only for cases that ask a question.
    if (c.answer) prompter.answers.enqueue(c.answer);
    // The default date is a leap day and fills the date box as 2024-02-29.
    TTouchanEditorFrm dlg(nullptr, QDate(2024, 2, 29));
    EXPECT_EQ(dlg.Toudate(), QStringLiteral("2024-02-29"));
    for (const char* label : {"lblQty1", "lblToudate1", "lblNotes1"}) EXPECT_NE(dlg.findChild<QLabel*>(label), nullptr);
    EXPECT_EQ(dlg.findChild<QLabel*>("lblQty1")->text(), QStringLiteral("投产数量"));
    EXPECT_EQ(dlg.QtyBox()->EditType(), TqxEdit::etNumber);
    dlg.QtyBox()->setText(QString::fromUtf8(c.qty));  // as pasted: the box takes no minus sign when typed
    dlg.SetToudate(QString::fromUtf8(c.date));
    QSignalSpy finished(&dlg, &QDialog::finished);
    dlg.OkBtn()->click();
    // The spy shows whether OK closed the dialog: an empty quantity or date and an unpadded date
    // pass. Answering No to a negative quantity keeps the dialog open.
    EXPECT_EQ(finished.count(), c.closes ? 1 : 0);
    EXPECT_EQ(prompter.Texts(), *c.shown ? QStringList{QString::fromUtf8(c.shown)} : QStringList{});
    if (!c.closes) {  // what was typed stays for correction
      EXPECT_EQ(dlg.QtyBox()->text(), QString::fromUtf8(c.qty));
      EXPECT_EQ(dlg.Toudate(), QString::fromUtf8(c.date));
    }
  }
}

TEST_P(TouchansUiTest, EditingOneOrderInItsDialogAndSeveralByABatchChange) {
  TTouchansInfoFrm window;
  TTouchanSet* set = setOf(window);
  go(set->Query(), 1);
  ModalScript modal;
  modal.Then([](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("修改投产"));
    EXPECT_EQ(box<QLineEdit>(dlg, "edtQty1")->text(), QStringLiteral("10"));
    EXPECT_EQ(box<QLineEdit>(dlg, "edtToudate1")->text(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(box<QPlainTextEdit>(dlg, "memNotes1")->toPlainText(), QStringLiteral("备注1"));
    // The dialog keeps the order's product; only quantity and notes change here.
    box<QLineEdit>(dlg, "edtQty1")->setText(QStringLiteral("-12"));  // confirmed by the default Yes
    box<QPlainTextEdit>(dlg, "memNotes1")->setPlainText(QStringLiteral("改"));
    return pressOk(dlg);
  });
  window.ToolAction(QStringLiteral("修改"))->trigger();
  ASSERT_TRUE(modal.Done());
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 1).toDouble(), -12.0);
  EXPECT_EQ(column(QStringLiteral("Notes"), 1).toString(), QStringLiteral("改"));
  EXPECT_EQ(column(QStringLiteral("TouDate"), 1).toDateTime().date(), QDate(2024, 3, 1));
  EXPECT_EQ(column(QStringLiteral("ProductId"), 1).toInt(), 1);
  EXPECT_DOUBLE_EQ(set->QtyFld->AsFloat(), -12.0);
  EXPECT_EQ(set->Query()->State(), TDataSetState::Browse);

  // Two rows selected: the batch change of a column, written row by row.
  selectIds(window.Grid(), {1, 3});
  QStringList offered;
  modal.Then([&](QDialog* dlg) {
    auto* batch = qobject_cast<TBatchUpdateFrm*>(dlg);
    offered = batch->Items();
    batch->SetItemIndex(int(offered.indexOf(QStringLiteral("投产数量"))));
    batch->SetValue(QStringLiteral("7"));
    return int(QDialog::Accepted);
  });
  window.ToolAction(QStringLiteral("修改"))->trigger();
  ASSERT_TRUE(modal.Done());
  // Only the three editable columns are offered, under their captions.
  EXPECT_EQ(offered, (QStringList{"投产日期", "投产数量", "备注"}));
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 1).toDouble(), 7.0);
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 3).toDouble(), 7.0);
  // Order 2 was not selected and keeps its quantity.
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 2).toDouble(), 20.0);

  // All or none: with order 3 deleted meanwhile, order 1 keeps its quantity too.
  exec(QStringLiteral("delete from touchans where Id=3"), {});
  selectIds(window.Grid(), {1, 3});
  modal.Then([&](QDialog* dlg) {
    auto* batch = qobject_cast<TBatchUpdateFrm*>(dlg);
    batch->SetItemIndex(int(batch->Items().indexOf(QStringLiteral("投产数量"))));
    batch->SetValue(QStringLiteral("8"));
    return int(QDialog::Accepted);
  });
  prompter.shown.clear();
  window.ToolAction(QStringLiteral("修改"))->trigger();
  ASSERT_TRUE(modal.Done());
  EXPECT_EQ(prompter.Texts(), QStringList{kGone});
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 1).toDouble(), 7.0);
  go(set->Query(), 1);
  EXPECT_DOUBLE_EQ(set->QtyFld->AsFloat(), 7.0);  // the list shows what is stored
  // After the failed batch the list is read again and shows what is stored, without order 3.
  EXPECT_EQ(shownIds(set->Query()), (QList<int>{1, 2, 5}));

  // An order deleted meanwhile by another operator: said so, nothing written, the row unchanged.
  selectIds(window.Grid(), {});
  go(set->Query(), 5);
  exec(QStringLiteral("delete from touchans where Id=5"), {});
  prompter.shown.clear();
  modal.Then([](QDialog* dlg) {
    box<QLineEdit>(dlg, "edtQty1")->setText(QStringLiteral("99"));
    return pressOk(dlg);
  });
  window.ToolAction(QStringLiteral("修改"))->trigger();
  ASSERT_TRUE(modal.Done());
  EXPECT_EQ(prompter.Texts(), QStringList{kGone});
  // Orders 3 and 5 were deleted elsewhere. The failed edit writes nothing, and the list row keeps
  // its loaded quantity of 50.
  EXPECT_EQ(storedIds(), (QList<int>{1, 2, 4}));
  go(set->Query(), 5);
  EXPECT_DOUBLE_EQ(set->QtyFld->AsFloat(), 50.0);
  EXPECT_EQ(set->Query()->State(), TDataSetState::Browse);
}

TEST_P(TouchansUiTest, DeletingKeepsEveryOrderWhenOneIsNamedByADocument) {
  TTouchansInfoFrm window;
  TTouchanSet* set = setOf(window);
  TTouchanGrid* grid = window.Grid();
  selectIds(grid, {1, 2});
  // Cancel at the question deletes nothing.
  prompter.answers.enqueue(Prompter::Cancel);
  ASSERT_TRUE(runMenu(grid, "删除"));
  EXPECT_EQ(shownTexts(), QStringList{"您确定要删除 当前记录 吗?"});
  EXPECT_EQ(storedIds(), (QList<int>{1, 2, 3, 4, 5}));

  prompter.shown.clear();
  // With no queued answer the question takes the prompter's default and the deletion goes on to
  // the check. The check refuses because order 2 is named by receipt 1.
  ASSERT_TRUE(runMenu(grid, "删除"));
  ASSERT_EQ(prompter.shown.size(), 2);
  const QString refusal = prompter.Texts().at(1);
  EXPECT_TRUE(refusal.startsWith(QStringLiteral("为了数据的完整性,现在不能删除该记录."))) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains(QStringLiteral("投产 ID 2 已被单据引用: 成品入库 %1").arg(docCode(QStringLiteral("MI"), 1))))
      << refusal.toStdString();
  EXPECT_EQ(storedIds(), (QList<int>{1, 2, 3, 4, 5}));
  // After the refusal both tables and the list are as before; completed order 4 stays unlisted.
  EXPECT_EQ(shownIds(set->Query()), (QList<int>{1, 2, 3, 5}));

  // Orders 1 and 3 are free. Only the question is shown, and both go from the table and the list.
  selectIds(grid, {1, 3});
  prompter.shown.clear();
  ASSERT_TRUE(runMenu(grid, "删除"));
  EXPECT_EQ(prompter.shown.size(), 1);
  EXPECT_EQ(storedIds(), (QList<int>{2, 4, 5}));
  EXPECT_EQ(shownIds(set->Query()), (QList<int>{2, 5}));
  EXPECT_EQ(window.CountLabel()->text(), QStringLiteral("共 2 条记录"));
}

TEST_P(TouchansUiTest, StatusActionsMoveTheCurrentOrder) {
  TTouchansInfoFrm window;
  TTouchanSet* set = setOf(window);
  TTouchanGrid* grid = window.Grid();
  go(set->Query(), 1);
  // Order 1 is not started, so pause is disabled.
  EXPECT_FALSE(runMenu(grid, "暂停"));  // not running: disabled
  ASSERT_TRUE(runMenu(grid, "执行"));
  EXPECT_EQ(column(QStringLiteral("Status"), 1).toString(), TouchanStatus::Running);
  EXPECT_EQ(set->StatusFld->AsString(), TouchanStatus::Running);
  EXPECT_FALSE(runMenu(grid, "执行"));
  ASSERT_TRUE(runMenu(grid, "暂停"));
  EXPECT_EQ(column(QStringLiteral("Status"), 1).toString(), TouchanStatus::Paused);
  EXPECT_TRUE(prompter.shown.isEmpty());
  // Completion first shows its message, then stores the status and the server's date.
  ASSERT_TRUE(runMenu(grid, "完工"));
  EXPECT_EQ(prompter.Texts(), QStringList{"完工处理"});
  EXPECT_EQ(column(QStringLiteral("Status"), 1).toString(), TouchanStatus::Completed);
  EXPECT_EQ(column(QStringLiteral("ComDate"), 1).toDateTime().date(), Database->ServerDate().date());
  EXPECT_EQ(shownIds(set->Query()), (QList<int>{1, 2, 3, 5}));  // stays until the list is opened again
  TTouchansInfoFrm reopened;
  // A newly opened list no longer takes the completed order 1.
  EXPECT_EQ(shownIds(setOf(reopened)->Query()), (QList<int>{2, 3, 5}));

  // Deleted meanwhile: said so; nothing "完工处理".
  go(set->Query(), 3);
  exec(QStringLiteral("delete from touchans where Id=3"), {});
  prompter.shown.clear();
  // Order 3 is gone. The action shows the vanished-order message instead of the completion
  // message, and the field keeps Paused.
  ASSERT_TRUE(runMenu(grid, "完工"));
  EXPECT_EQ(prompter.Texts(), QStringList{"该投产单已不在数据库中(可能已被其他操作员删除),状态没有改变."});
  EXPECT_EQ(set->StatusFld->AsString(), TouchanStatus::Paused);
}

TEST_P(TouchansUiTest, KeysOfTheListAndOfTheProductPicker) {
  TTouchansInfoFrm window;
  window.show();
  QApplication::setActiveWindow(&window);
  QTableView* view = window.Grid()->View();
  // The grid takes focus when the list is shown.
  EXPECT_EQ(window.focusWidget(), view);
  go(setOf(window)->Query(), 1);
  ModalScript modal;
  modal.Then(reject);
  // Return opens the order dialog for the current row.
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(modal.Shown, QStringList{"TouchanEditorFrm"});
  prompter.answers.enqueue(Prompter::Cancel);
  // Delete asks the question; Cancel keeps all five orders.
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(shownTexts(), QStringList{"您确定要删除 当前记录 吗?"});
  EXPECT_EQ(storedIds().size(), 5);

  // Insert opens the product picker, whose focus lands in the look id search box.
  QTest::keyClick(view, Qt::Key_Insert);
  TProductsPickFrm* picker = onlyPicker();
  ASSERT_NE(picker, nullptr);
  QPointer<TProductsPickFrm> alive(picker);
  QApplication::setActiveWindow(picker);
  EXPECT_EQ(picker->focusWidget(), picker->Strip()->LookIdBox());
  // Enter picks, in the search box as in the list; a double-click does nothing here.
  modal.Then(reject).Then(reject);
  QTest::keyClick(picker->Strip()->LookIdBox(), Qt::Key_Return);
  QTableView* products = picker->Grid()->View();
  products->setFocus();
  QTest::keyClick(products, Qt::Key_Enter);
  const QRect firstRow = products->visualRect(products->model()->index(0, columnOf(picker->Grid(), QStringLiteral("Code"))));
  QTest::mouseDClick(products->viewport(), Qt::LeftButton, {}, firstRow.center());
  EXPECT_TRUE(modal.Done());
  // Three dialogs in all: the order dialog from Return in the list, plus the two picks. The
  // double-click opened none.
  EXPECT_EQ(modal.Shown.size(), 3);
  // Escape closes the picker, and freeClosed frees it.
  QTest::keyClick(products, Qt::Key_Escape);
  freeClosed();
  EXPECT_TRUE(alive.isNull());
}

INSTANTIATE_DB_TEST(TouchansUiTest);

}  // namespace
