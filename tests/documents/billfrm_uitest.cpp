// The three document windows: what each state enables and allows, the commands of the tool bar,
// the pickers that add lines and the issue's order, the grid's keys, the close question and the
// colours of a document that may not be changed. Each case runs over the three kinds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "admin/rights.h"
#include "data/sql/database.h"
#include "documents/billtransactions.h"
#include "documents/forms/billdateedit.h"
#include "documents/forms/billlinesgrid.h"
#include "documents/forms/lookupcombobox.h"
#include "documents/documentsuifixture.h"
#include "masterdata/forms/itemgrid.h"
#include "masterdata/itemset.h"
#include "production/forms/touchanspick4materialsoutfrm.h"
#include "reports/forms/reporterfrm.h"
#include "testsupport/modalscript.h"
#include "production/forms/touchanspick4productsinfrm.h"
#include "production/touchanset.h"
#include "ui/base/help.h"
#include "ui/base/qxedit.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/base/windowplacement.h"
#include "ui/grids/gridview.h"

namespace {

// The three kinds each looping case walks through. SCOPED_TRACE names the kind in any failure
// inside the loop.
const TBillKindId kKinds[] = {TBillKindId::MaterialsIn, TBillKindId::MaterialsOut, TBillKindId::ProductsIn};

// Enabled captions in the order enabledActions returns them: closed, browsing, and new or
// modified. Browsing adds 删除, 复制 and 审核 to the closed set. Editing keeps only 取消 and 保存 besides
// 帮助, 设置 and 退出.
const QStringList kClosedActions = {"帮助", "设置", "新建", "打印", "查找", "上一单", "下一单", "退出"};
const QStringList kBrowseActions = {"帮助", "设置", "删除", "复制", "新建", "审核", "打印", "查找", "上一单", "下一单", "退出"};
const QStringList kEditActions = {"帮助", "设置", "取消", "保存", "退出"};

// The palette's Base colour is what an editable box is expected to show, against
// TBillFrm::kReadOnlyColor for a locked one.
QColor windowColour() { return QApplication::palette().color(QPalette::Base); }

}  // namespace

class BillFrmUiTest : public DocumentsUiTest {
protected:
  // Returns before adding master data when the base setup skipped the test or failed fatally.
  void SetUp() override {
    DocumentsUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    insertMasterData();
  }
  static QString table(TBillKindId kind) { return BillKind(kind).HeaderTable; }
  static QString linesTable(TBillKindId kind) { return BillKind(kind).LinesTable; }
  // Product receipt lines refer to an order through TouchanId; the other kinds' lines refer to a
  // material through MaterialId.
  static TField* itemField(TBill* bill) {
    return bill->Details()->Query()->FieldByName(bill->Kind().Id == TBillKindId::ProductsIn ? QStringLiteral("TouchanId")
                                                                                           : QStringLiteral("MaterialId"));
  }
  // The ASSERTs end only this helper, not the calling test. The caption is streamed so the failure
  // names the missing or disabled action.
  static void trigger(TBillFrm* w, const char* caption) {
    QAction* a = w->Action(QString::fromUtf8(caption));
    ASSERT_NE(a, nullptr) << caption;
    ASSERT_TRUE(a->isEnabled()) << caption;
    a->trigger();
  }
  // Picks `item` (a material, or for product receipts an order) in the picker the window's
  // "添加明细" opens.
  static void addLineThroughPicker(TBillFrm* w, int item) {
    // Product receipts open a separate order picker, and exactly one must be open. The other kinds
    // reuse the single materials picker instance, which must be visible.
    w->AddButton()->click();
    if (w->Bill()->Kind().Id == TBillKindId::ProductsIn) {
      const auto pickers = openWindows<TTouchanspick4ProductsinFrm>();
      ASSERT_EQ(pickers.size(), 1);
      ASSERT_TRUE(pickers[0]->TouchanSet()->Query()->Locate(QStringLiteral("Id"), item));
      pickers[0]->Button1()->click();
    } else {
      TMaterialsPickFrm* picker = TMaterialsPickFrm::Instance();
      ASSERT_NE(picker, nullptr);
      ASSERT_TRUE(picker->isVisible());
      ASSERT_TRUE(picker->Grid()->ItemSet()->Query()->Locate(QStringLiteral("Id"), item));
      picker->Pick();
    }
    // Deletes the closed picker windows so that a later openWindows count starts again from zero.
    freeClosed();
  }
  static void pickOrder(TMaterialsoutBillFrm* w, int order) {
    // Button1 confirms the row located by Id, handing that order to the issue window.
    w->TouchanButton()->click();
    const auto pickers = openWindows<TTouchanspick4MaterialsoutFrm>();
    ASSERT_EQ(pickers.size(), 1);
    ASSERT_TRUE(pickers[0]->TouchanSet()->Query()->Locate(QStringLiteral("Id"), order));
    pickers[0]->Button1()->click();
    freeClosed();
  }
  static void typeNotes(TBillFrm* w, const QString& text) {
    // selectAll before the key clicks makes the typed text replace the box's contents instead of
    // adding to them.
    w->NotesEdit()->setFocus();
    w->NotesEdit()->selectAll();
    QTest::keyClicks(w->NotesEdit(), text);
  }
  static QString storedNotes(TBillKindId kind, int id) {
    return scalar(QStringLiteral("select Notes from %1 where Id=:Id").arg(table(kind)), {DBParam(QStringLiteral("Id"), id)})
        .toString();
  }
  // The colour the first line's quantity cell shows, from a picture of the window.
  static QColor qtyColour(TBillFrm* w) {
    // The window is rendered to an image and the colour is sampled inside the cell's rectangle.
    // The check therefore covers what is painted, not a model value.
    const QImage picture = w->grab().toImage();
    QTableView* view = w->Grid()->View();
    const QRect cell = view->visualRect(view->model()->index(0, w->Grid()->ColumnOfField(w->Bill()->Details()->QtyFld)));
    return ShownColour(picture, w, view->viewport(), cell);
  }
  // The colour the date box shows, from a picture of the window.
  static QColor dateColour(TBillFrm* w) {
    const QImage picture = w->grab().toImage();
    const QWidget* box = w->DateEdit();
    // The sampled area stays 3 pixels inside the box's edges and spans its left half.
    return ShownColour(picture, w, box, QRect(3, 3, box->width() / 2, box->height() - 6));
  }
};

// Puts the focus into the lines grid on the first line's cell of `field`, as a click would;
// returns the grid's view. An editable cell then has its editor open.
QTableView* focusCell(TBillFrm* w, const TField* field) {
  QTableView* view = w->Grid()->View();
  // The window is made active before focusing the view, so that the focus change takes effect.
  QApplication::setActiveWindow(w);
  view->setFocus();
  view->setCurrentIndex(view->model()->index(0, w->Grid()->ColumnOfField(field)));
  return view;
}

TEST_P(BillFrmUiTest, WithoutDocumentsTheWindowIsClosedAndOffersOnlyNewAndBrowsing) {
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    // open returns the window of the kind, shown with no stored documents.
    TBillFrm* w = open(kind);
    EXPECT_EQ(w->windowTitle(), kindName(kind));
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("关闭"));
    EXPECT_EQ(enabledActions(w), kClosedActions);
    EXPECT_FALSE(w->HeaderArea()->isEnabled());
    EXPECT_TRUE(w->Grid()->ReadOnly());
    EXPECT_FALSE(w->AddButton()->isEnabled());
    EXPECT_FALSE(w->DeleteButton()->isEnabled());
    EXPECT_FALSE(w->MenuButton()->isEnabled());
    // Even with nothing shown, the date box is painted in the read-only colour.
    EXPECT_TRUE(LooksLike(dateColour(w), TBillFrm::kReadOnlyColor));
    // Prior and next with no documents keep the window closed and show no question.
    trigger(w, "上一单");
    trigger(w, "下一单");
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(prompter.shown.isEmpty());
    // 打印 opens the chooser of the kind's templates, also with no document (to manage them).
    ModalScript script;
    int group = 0;
    // ModalScript handles each modal dialog in turn. This handler records the reporter's group and
    // rejects the dialog so that trigger returns.
    script.Then([&](QDialog* chooser) {
      if (auto* reporter = qobject_cast<TReporterFrm*>(chooser)) group = reporter->GroupId();
      return QDialog::Rejected;
    });
    trigger(w, "打印");
    EXPECT_TRUE(script.Done());
    // The chooser must open on the report group of the window's kind.
    EXPECT_EQ(group, BillKind(kind).ReportGroup);
    EXPECT_TRUE(prompter.shown.isEmpty());
    w->close();
  }
}

TEST_P(BillFrmUiTest, OpensOnTheNewestDocumentBesideTheMainWindowAndBrowses) {
  // A plain widget at (100, 80) serves as main window. The document window is expected at (120,
  // 130), an offset of (20, 50), and as its child.
  QWidget main;
  main.move(100, 80);
  SetMainWindow(&main);
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    auto ctl = controller(kind);
    // The first document has sign 1 and one line; the newest has sign -1 and two lines. The window
    // opens on the newest and shows ReturnName for -1, then ReceiptName after 上一单.
    const int first = newDocument(*ctl, 1, {{1, 5}});
    const QString firstCode = ctl->Master()->CodeFld->AsString();
    newDocument(*ctl, -1, {{2, 3}, {1, 1}});
    const QString newestCode = ctl->Master()->CodeFld->AsString();

    TBillFrm* w = open(kind);
    EXPECT_EQ(w->pos(), main.pos() + QPoint(20, 50));
    EXPECT_EQ(w->parentWidget(), &main);  // kept above the main window
    EXPECT_EQ(w->CodeLabel()->text(), newestCode);
    EXPECT_EQ(w->SignBox()->currentText(), BillKind(kind).ReturnName);
    EXPECT_EQ(w->Bill()->Details()->Query()->RecordCount(), 2);
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("浏览"));
    EXPECT_EQ(w->StatusValue(QStringLiteral("制单人"))->text(), QStringLiteral("sa"));
    EXPECT_EQ(enabledActions(w), kBrowseActions);
    EXPECT_TRUE(w->HeaderArea()->isEnabled());
    EXPECT_FALSE(w->Grid()->ReadOnly());
    EXPECT_TRUE(LooksLike(dateColour(w), windowColour()));

    trigger(w, "上一单");
    EXPECT_EQ(w->CodeLabel()->text(), firstCode);
    EXPECT_EQ(w->Bill()->Master()->CurrentId(), first);
    EXPECT_EQ(w->SignBox()->currentText(), BillKind(kind).ReceiptName);

    // Typing into the header makes the document modified; "取消" reads it again.
    typeNotes(w, QStringLiteral("z"));
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("修改"));
    EXPECT_EQ(enabledActions(w), kEditActions);
    trigger(w, "取消");
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("浏览"));
    EXPECT_EQ(w->NotesEdit()->text(), QString());
    EXPECT_EQ(w->Bill()->Master()->CurrentId(), first);
    w->close();
  }
  // Windows are deleted, and the main window setting is reset before the local widget goes out of
  // scope.
  freeClosed();
  SetMainWindow(nullptr);
}

TEST_P(BillFrmUiTest, ANewDocumentWithPickedLinesIsSavedWithHeaderAndLines) {
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    TBillFrm* w = open(kind);
    // 新建 shows 新增 with today's date, the receipt sign, sa as maker and no code until the document
    // is saved.
    trigger(w, "新建");
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("新增"));
    EXPECT_EQ(enabledActions(w), kEditActions);
    EXPECT_EQ(w->DateEdit()->date(), QDate::currentDate());
    EXPECT_EQ(w->SignBox()->currentText(), BillKind(kind).ReceiptName);
    EXPECT_EQ(w->StatusValue(QStringLiteral("制单人"))->text(), QStringLiteral("sa"));
    EXPECT_TRUE(w->CodeLabel()->text().isEmpty());
    // Only the issue window takes an order. Picking order 2 fills the product's code, name and
    // spec, each painted in the read-only colour.
    if (auto* issue = qobject_cast<TMaterialsoutBillFrm*>(w)) {
      pickOrder(issue, 2);
      EXPECT_EQ(issue->ProductCodeEdit()->text(), QStringLiteral("P2"));
      EXPECT_EQ(issue->ProductNameEdit()->text(), QStringLiteral("产品2"));
      EXPECT_EQ(issue->ProductS1Edit()->text(), QStringLiteral("规格2"));
      for (TqxEdit* e : {issue->ProductCodeEdit(), issue->ProductNameEdit(), issue->ProductS1Edit()})
        EXPECT_EQ(e->Color(), TBillFrm::kReadOnlyColor) << e->objectName().toStdString();
    }
    // A new receipt starts with a non-empty type chosen.
    if (auto* receipt = qobject_cast<TMaterialsinBillFrm*>(w)) EXPECT_FALSE(receipt->TypeBox()->currentText().isEmpty());

    // Adds material or order 2 through the picker. The first line gets DeleId 1.
    addLineThroughPicker(w, 2);
    TBillLines* lines = w->Bill()->Details();
    ASSERT_EQ(lines->Query()->RecordCount(), 1);
    EXPECT_EQ(itemField(w->Bill())->AsInteger(), 2);
    EXPECT_EQ(lines->DeleIdFld->AsInteger(), 1);
    // Typing goes on in the new line's quantity.
    EXPECT_EQ(w->Grid()->View()->currentIndex().column(), w->Grid()->ColumnOfField(lines->QtyFld));
    // Quantity and price are set on the dataset directly. The stored Fund is 4 × 2.5 = 10.
    lines->Query()->Edit();
    lines->QtyFld->SetAsFloat(4);
    lines->PriceFld->SetAsFloat(2.5);
    lines->Query()->Post();

    QApplication::setActiveWindow(w);
    // Ctrl+S saves. Success shows as 浏览 and a code starting with the kind's prefix; on failure the
    // last message is streamed.
    QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("浏览")) << prompter.LastText().toStdString();
    EXPECT_TRUE(w->CodeLabel()->text().startsWith(BillKind(kind).Prefix));
    EXPECT_EQ(rows(table(kind)), 1);
    EXPECT_EQ(dumpOf(QStringLiteral("select Qty, Price, Fund from %1").arg(linesTable(kind))), QStringLiteral("4|2.5|10"));
    // For issues, count reads the stored TouchanId, which is 2 from pickOrder.
    if (kind == TBillKindId::MaterialsOut)
      EXPECT_EQ(count(QStringLiteral("select TouchanId from materialsout")), 2);
    w->close();
  }
}

TEST_P(BillFrmUiTest, ACopyOfAnApprovedDocumentIsANewUnapprovedOne) {
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    auto ctl = controller(kind);
    // The stored document is approved with two lines, so the window opens with its header locked.
    const int original = approvedDocument(*ctl, 1, {{1, 5}, {2, 1}});
    TBillFrm* w = open(kind);
    EXPECT_FALSE(w->HeaderArea()->isEnabled());  // approved
    // 复制 yields a modified document with no code and no approver, and with header and grid
    // editable again.
    trigger(w, "复制");
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("修改"));
    EXPECT_TRUE(w->CodeLabel()->text().isEmpty());
    EXPECT_TRUE(w->StatusValue(QStringLiteral("审核人"))->text().isEmpty());
    EXPECT_TRUE(w->HeaderArea()->isEnabled());
    EXPECT_FALSE(w->Grid()->ReadOnly());
    trigger(w, "保存");
    // Saving the copy gives 2 headers and 4 lines. Only the original keeps a Checkman, so the copy
    // is unapproved.
    EXPECT_EQ(rows(table(kind)), 2);
    EXPECT_EQ(rows(linesTable(kind)), 4);
    EXPECT_NE(w->Bill()->Master()->CurrentId(), original);
    EXPECT_FALSE(w->Bill()->Checked());
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where Checkman is not null").arg(table(kind))), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where Checkman is not null and Id=:Id").arg(table(kind)),
                    {DBParam(QStringLiteral("Id"), original)}),
              1);
    w->close();
  }
}

TEST_P(BillFrmUiTest, OnlyTheMakerDeletesADocument) {
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    auto ctl = controller(kind);
    approvedDocument(*ctl, 1, {{1, 5}});
    TBillFrm* w = open(kind);
    // As an operator other than the maker, 删除 only shows NotBillmanText and deletes nothing.
    // Messages are cleared first so only this one is compared.
    CurrentOperator->SetLoginId(QStringLiteral("计划员"));
    prompter.shown.clear();
    trigger(w, "删除");
    EXPECT_EQ(prompter.Texts(), QStringList{NotBillmanText()});
    EXPECT_EQ(rows(table(kind)), 1);

    CurrentOperator->SetLoginId(QStringLiteral("sa"));
    // Back as maker, the queued Cancel answers the confirmation and the row stays.
    prompter.answers.enqueue(Prompter::Cancel);
    trigger(w, "删除");
    EXPECT_EQ(rows(table(kind)), 1);
    trigger(w, "删除");  // the question answered with OK
    EXPECT_EQ(rows(table(kind)), 0);
    EXPECT_EQ(rows(linesTable(kind)), 0);
    // With its only document deleted the window falls back to the closed state and its actions.
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("关闭"));
    EXPECT_EQ(enabledActions(w), kClosedActions);
    w->close();
  }
}

TEST_P(BillFrmUiTest, ApprovalMakesTheDocumentReadOnlyInCreamAndUnapprovalEditableAgain) {
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    auto ctl = controller(kind);
    newDocument(*ctl, 1, {{1, 5}});
    TBillFrm* w = open(kind);
    // Earlier messages are cleared so the comparison below covers only the approval's messages.
    prompter.shown.clear();
    // 审核 toggles approval; on an unapproved document it approves and records sa with a time.
    trigger(w, "审核");
    EXPECT_TRUE(w->Bill()->Checked());
    EXPECT_EQ(w->StatusValue(QStringLiteral("审核人"))->text(), QStringLiteral("sa"));
    EXPECT_FALSE(w->StatusValue(QStringLiteral("审核时间"))->text().isEmpty());
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("浏览"));
    EXPECT_EQ(enabledActions(w), kBrowseActions);
    EXPECT_FALSE(w->HeaderArea()->isEnabled());
    EXPECT_TRUE(w->Grid()->ReadOnly());
    EXPECT_FALSE(w->AddButton()->isEnabled());
    EXPECT_TRUE(LooksLike(dateColour(w), TBillFrm::kReadOnlyColor));
    EXPECT_TRUE(LooksLike(qtyColour(w), TqxBillGrid::kOddReadOnly));
    EXPECT_EQ(w->NotesEdit()->Color(), TBillFrm::kReadOnlyColor);
    EXPECT_EQ(w->SignBox()->Color(), TBillFrm::kReadOnlyColor);
    // An issue took the stock of material 1 below 0: the operator is told which.
    if (kind == TBillKindId::MaterialsOut)
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("以下物料的库存已小于0:\r\nM1 料1: -5")});
    else
      EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.LastText().toStdString();

    // The same action on an approved document unapproves it. Boxes return to the Base colour and
    // the quantity cell to white.
    trigger(w, "审核");
    EXPECT_FALSE(w->Bill()->Checked());
    EXPECT_TRUE(w->HeaderArea()->isEnabled());
    EXPECT_FALSE(w->Grid()->ReadOnly());
    EXPECT_TRUE(w->AddButton()->isEnabled());
    EXPECT_TRUE(LooksLike(dateColour(w), windowColour()));
    EXPECT_TRUE(LooksLike(qtyColour(w), Qt::white));
    EXPECT_EQ(w->NotesEdit()->Color(), windowColour());
    w->close();
  }
}

TEST_P(BillFrmUiTest, ClosingAModifiedDocumentAsksWhetherToSave) {
  // Each case gives the answer to the close question, the statement to fail, whether the window is
  // deleted, and the notes stored afterwards. Only Yes with a working save stores the typed 原x.
  const struct {
    const char* name;
    int answer;
    int failAt;       // statement to fail during the save (0: none)
    bool closed;
    const char* stored;  // Notes on file afterwards
  } cases[] = {
      {"No closes without saving", Prompter::No, 0, true, "原"},
      {"Cancel keeps the window", Prompter::Cancel, 0, false, "原"},
      {"Yes with a failing save keeps the window", Prompter::Yes, 1, false, "原"},
      {"Yes saves and closes", Prompter::Yes, 0, true, "原x"},
  };
  for (TBillKindId kind : kKinds) {
    auto ctl = controller(kind);
    // Each kind gets one saved document with notes 原. An issue's header also gets order 1 before
    // SaveBill.
    ctl->NewBill();
    ctl->Master()->NotesFld->SetAsString(QStringLiteral("原"));
    if (auto* out = dynamic_cast<TMaterialsOut*>(ctl->Master())) out->TouchanIdFld->SetAsInteger(1);
    ASSERT_TRUE(ctl->SaveBill());
    const int id = ctl->Master()->CurrentId();
    for (const auto& c : cases) {
      SCOPED_TRACE(kindName(kind).toStdString() + ": " + c.name);
      TBillFrm* w = open(kind);
      // The guarded pointer turns null once freeClosed deletes the window, which shows whether the
      // close went through.
      QPointer<TBillFrm> alive(w);
      w->NotesEdit()->setFocus();
      // The cursor goes after 原, so the typed x gives 原x.
      w->NotesEdit()->end(false);
      QTest::keyClicks(w->NotesEdit(), QStringLiteral("x"));
      ASSERT_EQ(w->StateLabel()->text(), QStringLiteral("修改"));
      prompter.shown.clear();
      prompter.answers.enqueue(c.answer);
      // The statement failure is armed only around the Escape that closes and saves, then reset to
      // 0 so later statements run.
      Database->FailStatementAt(c.failAt);
      QApplication::setActiveWindow(w);
      QTest::keyClick(w, Qt::Key_Escape);  // as closing the window
      Database->FailStatementAt(0);
      freeClosed();
      ASSERT_FALSE(prompter.shown.isEmpty());
      EXPECT_EQ(prompter.shown[0].text, QStringLiteral("\r\n单据已修改,是否保存?\t\t"));
      EXPECT_EQ(alive.isNull(), c.closed);
      EXPECT_EQ(storedNotes(kind, id), QString::fromUtf8(c.stored));
      // A window left open still shows the typed text and 修改. It is cancelled before closing, so
      // close asks nothing and the next case opens anew.
      if (alive) {
        EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("修改"));
        EXPECT_EQ(w->NotesEdit()->text(), QStringLiteral("原x"));
        w->Bill()->CancelBill();
        w->close();
        freeClosed();
      }
    }
    // Unmodified, the window closes without a question.
    TBillFrm* w = open(kind);
    prompter.shown.clear();
    // close returns true, and no message is shown for an unmodified document.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(prompter.shown.isEmpty());
  }
}

TEST_P(BillFrmUiTest, LinesAreRemovedFlaggedByButtonMenuAndTheGridsDeleteKey) {
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    auto ctl = controller(kind);
    newDocument(*ctl, 1, {{1, 5}, {2, 3}, {1, 2}});
    TBillFrm* w = open(kind);
    QStringList top;
    // Reads the first three entries of the grid's popup menu, writing separators as -.
    for (QAction* a : w->Grid()->PopupMenuQx()->actions().mid(0, 3)) top << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(top, (QStringList{"添加", "删除", "-"}));

    TDataSet* lines = w->Bill()->Details()->Query();
    QTableView* view = w->Grid()->View();
    QApplication::setActiveWindow(w);
    view->setFocus();
    // Ctrl+Delete on the first line removes it: 3 lines become 2 and the document is modified. The
    // button then removes the new first line, leaving the third line with quantity 2.
    view->setCurrentIndex(view->model()->index(0, w->Grid()->ColumnOfField(QStringLiteral("dlId"))));
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(lines->RecordCount(), 2);
    EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("修改"));
    view->setCurrentIndex(view->model()->index(0, w->Grid()->ColumnOfField(QStringLiteral("dlId"))));
    w->DeleteButton()->click();
    EXPECT_EQ(lines->RecordCount(), 1);
    trigger(w, "保存");
    EXPECT_EQ(rows(linesTable(kind)), 1);
    EXPECT_EQ(dumpOf(QStringLiteral("select Qty from %1").arg(linesTable(kind))), QStringLiteral("2"));
    w->close();
  }
}

// A quantity still being typed when a tool bar button is pressed (the bar takes no focus) makes
// the document modified instead of being approved past or dropped.
TEST_P(BillFrmUiTest, TypingNotYetLeftIsNeitherApprovedPastNorDropped) {
  auto ctl = controller(TBillKindId::MaterialsIn);
  newDocument(*ctl, 1, {{1, 5}});
  // Each action runs while the quantity editor still holds an uncommitted 8. setText is not key
  // typing, so the label still reads 浏览.
  for (const char* action : {"审核", "新建", "上一单", "Ctrl+S"}) {
    SCOPED_TRACE(action);
    TBillFrm* w = open(TBillKindId::MaterialsIn);
    focusCell(w, w->Bill()->Details()->QtyFld);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("8"));
    ASSERT_EQ(w->StateLabel()->text(), QStringLiteral("浏览"));
    if (QString::fromUtf8(action) == QStringLiteral("Ctrl+S"))
      QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::Key_S));
    else
      trigger(w, action);
    // No action approves past the edit, and the 8 reaches the field. Ctrl+S stores it; the others
    // leave 修改 and are cancelled, so the next round opens the unchanged stored document.
    EXPECT_FALSE(w->Bill()->Checked());
    EXPECT_DOUBLE_EQ(w->Bill()->Details()->QtyFld->AsFloat(), 8);
    if (QString::fromUtf8(action) == QStringLiteral("Ctrl+S")) {
      EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("浏览"));
      EXPECT_EQ(dumpOf(QStringLiteral("select Qty from materialsindl")), QStringLiteral("8"));
    } else {
      EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("修改"));
      w->Bill()->CancelBill();
    }
    w->close();
  }
}

// The first key typed into a line's cell makes the document modified at once: "保存" is offered
// while the operator is still in the cell, and the typing goes on undisturbed.
TEST_P(BillFrmUiTest, TypingIntoACellOffersSaveAtOnce) {
  auto ctl = controller(TBillKindId::MaterialsIn);
  newDocument(*ctl, 1, {{1, 5}});
  TBillFrm* w = open(TBillKindId::MaterialsIn);
  focusCell(w, w->Bill()->Details()->QtyFld);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  // Selecting all makes the typed 7 replace the 5 already in the cell.
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("7"));
  EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("修改"));
  EXPECT_TRUE(w->Action(QStringLiteral("保存"))->isEnabled());
  ASSERT_EQ(QApplication::focusWidget(), editor);  // the editor stayed open
  QTest::keyClicks(editor, QStringLiteral("5"));
  // 75 shows the second key went into the same open editor after the state change.
  EXPECT_EQ(editor->text(), QStringLiteral("75"));
  trigger(w, "保存");
  EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("浏览"));
  EXPECT_EQ(dumpOf(QStringLiteral("select Qty from materialsindl")), QStringLiteral("75"));
  w->close();
}

// Enter on the last cell of the last line asks for the next line, as "添加明细" does.
TEST_P(BillFrmUiTest, EnterOnTheLastCellOpensThePickerForTheNextLine) {
  auto ctl = controller(TBillKindId::MaterialsIn);
  newDocument(*ctl, 1, {{1, 5}});
  TBillFrm* w = open(TBillKindId::MaterialsIn);
  // dlNote is the last cell of the only line, so Enter there must open the picker.
  QTableView* view = focusCell(w, w->Bill()->Details()->dlNoteFld);
  EXPECT_TRUE(TMaterialsPickFrm::Instance() == nullptr || !TMaterialsPickFrm::Instance()->isVisible());
  w->Grid()->EnterPressed();
  ASSERT_NE(TMaterialsPickFrm::Instance(), nullptr);
  EXPECT_TRUE(TMaterialsPickFrm::Instance()->isVisible());
  // Picking material 3 adds a second line and modifies the document.
  ASSERT_TRUE(TMaterialsPickFrm::Instance()->Grid()->ItemSet()->Query()->Locate(QStringLiteral("Id"), 3));
  TMaterialsPickFrm::Instance()->Pick();
  EXPECT_EQ(w->Bill()->Details()->Query()->RecordCount(), 2);
  EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("修改"));
}

TEST_P(BillFrmUiTest, F1AndTheHelpButtonOpenTheKindsPage) {
  QList<QUrl> opened;
  // URLs are recorded instead of opened; the previous opener is restored at the end.
  const UrlOpener previous = SetUrlOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  // An empty page is written for each kind so the kind's help file exists under the program
  // directory.
  QDir(ProgramDir()).mkpath(QStringLiteral("help"));
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    const QString page = QStringLiteral("help/%1.html").arg(BillKind(kind).HelpTopic);
    QFile file(QDir(ProgramDir()).filePath(page));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    opened.clear();
    TBillFrm* w = open(kind);
    QApplication::setActiveWindow(w);
    w->NotesEdit()->setFocus();
    // F1 in the notes box and the 帮助 action must each open the kind's page once, giving two URLs
    // ending in that path.
    QTest::keyClick(w->NotesEdit(), Qt::Key_F1);
    trigger(w, "帮助");
    ASSERT_EQ(opened.size(), 2);
    for (const QUrl& url : opened) EXPECT_TRUE(url.toLocalFile().endsWith(page)) << url.toString().toStdString();
    w->close();
  }
  SetUrlOpener(previous);
}

TEST_P(BillFrmUiTest, PickingAnotherOrderForAStoredIssueModifiesIt) {
  TMaterialsoutBill ctl;
  // The issue is stored with order 1, so the window first shows product P1.
  const int id = newDocument(ctl, 1, {{1, 5}}, 1);
  auto* w = qobject_cast<TMaterialsoutBillFrm*>(open(TBillKindId::MaterialsOut));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ProductCodeEdit()->text(), QStringLiteral("P1"));
  pickOrder(w, 2);
  EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("修改"));
  EXPECT_EQ(w->ProductCodeEdit()->text(), QStringLiteral("P2"));
  trigger(w, "保存");
  // count reads the stored TouchanId, which must be the newly picked 2.
  EXPECT_EQ(count(QStringLiteral("select TouchanId from materialsout where Id=:Id"), {DBParam(QStringLiteral("Id"), id)}), 2);
  w->close();
}

TEST_P(BillFrmUiTest, NewCopyAndApprovalNeedTheKindsRight) {
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    auto ctl = controller(kind);
    newDocument(*ctl, 1, {{1, 5}});
    TBillFrm* w = open(kind);
    CurrentOperator->SetLoginId(QStringLiteral("计划员"));
    // The operator gets rights 9, 10, 11 and 15 without the kind's own right, so only this kind is
    // refused.
    QList<int> rights = {9, 10, 11, 15};
    rights.removeOne(BillKind(kind).Right);
    CurrentOperator->SetRights(RightsText(rights));
    const QString refusal =
        QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(BillKind(kind).Right);
    // Each of 新建, 复制 and 审核 shows the refusal with the right's number and leaves the document
    // browsed and unapproved.
    for (const char* action : {"新建", "复制", "审核"}) {
      prompter.shown.clear();
      trigger(w, action);
      EXPECT_EQ(prompter.Texts(), QStringList{refusal}) << action;
      EXPECT_EQ(w->StateLabel()->text(), QStringLiteral("浏览")) << action;
      EXPECT_FALSE(w->Bill()->Checked()) << action;
    }
    CurrentOperator->SetLoginId(QStringLiteral("sa"));
    w->close();
  }
}

// Google Test also registers TEST_P cases defined after the instantiation, so the printing case
// below runs with each parameter too.
INSTANTIATE_DB_TEST(BillFrmUiTest);

// 打印 hands the shown document to the kind's printed forms: the ready template of its group is
// offered, and every name it uses is found in this kind's header and lines.
TEST_P(BillFrmUiTest, PrintingPreviewsTheDocumentWithTheReadyTemplateOfItsKind) {
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(kindName(kind).toStdString());
    auto ctl = controller(kind);
    newDocument(*ctl, 1, {{1, 5}, {2, 3}});
    TBillFrm* w = open(kind);
    ModalScript script;
    QStringList offered;
    QString warning = QStringLiteral("(no preview)");
    // In the chooser the offered templates are listed. Double-clicking the current one opens the
    // preview, and the chooser's own result is returned.
    script.Then([&](QDialog* chooser) {
      auto* list = chooser->findChild<QListWidget*>(QStringLiteral("ListBox1"));
      for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
      if (list->currentItem()) emit list->itemDoubleClicked(list->currentItem());
      return chooser->result();
    });
    script.Then([&](QDialog* preview) {
      // The preview's warning label is expected to be empty when every name the template uses is
      // found.
      warning = preview->findChild<QLabel*>(QStringLiteral("lblWarning1"))->text();
      return QDialog::Rejected;
    });
    trigger(w, "打印");
    EXPECT_TRUE(script.Done());
    // Exactly one ready template is offered for each kind.
    EXPECT_EQ(offered.size(), 1);
    EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
    w->close();
  }
}
