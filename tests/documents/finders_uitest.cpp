// The three document finders driven through their controls, with controllers standing in for
// the document windows: searching by typed criteria, opening into the controller that last
// pressed "查找", who owns the finder and what happens when controllers go away, a refused
// statement. MOCHUAN_SHOTS_DIR keeps pictures of each finder with results.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "admin/rights.h"
#include "data/programdir.h"
#include "data/sql/database.h"
#include "documents/billlist.h"
#include "documents/documentsfixture.h"
#include "documents/forms/billfinderfrm.h"
#include "documents/forms/finderdateedit.h"
#include "documents/forms/lookupcombobox.h"
#include "schema/demodata.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/shots.h"
#include "ui/base/qxedit.h"
#include "ui/grids/qxdbgrid.h"

namespace {

// Drives the document finder forms through their widgets, with controllers made by newController
// standing in for the document windows. On tear-down the fixture deletes the finder left for each
// kind and flushes deferred deletions before it resets the program path. The helpers clear and
// fill a line edit as a user would, pick a lookup entry and send the activation a user's choice
// sends, and read the ids the finder's list holds. ShowBillFinder hands back one finder per kind
// and retargets it, and the tests check its owner, its target, what opening does to each
// controller and how failures are reported.
std::unique_ptr<TBill> newController(TBillKindId kind) {
  switch (kind) {
    case TBillKindId::MaterialsIn: return std::make_unique<TMaterialsInBill>();
    case TBillKindId::MaterialsOut: return std::make_unique<TMaterialsoutBill>();
    case TBillKindId::ProductsIn: return std::make_unique<TProductsinBill>();
  }
  return nullptr;
}

const TBillKindId kKinds[] = {TBillKindId::MaterialsIn, TBillKindId::MaterialsOut, TBillKindId::ProductsIn};

class FindersUiTest : public DocumentsDbTest {
protected:
  void SetUp() override {
    DocumentsDbTest::SetUp();
    // A skipped or failed base set-up may leave dir unusable, so the path is not set.
    if (IsSkipped() || HasFatalFailure()) return;
    SetProgramPathForTests(dir->filePath(QStringLiteral("mochuan")));
  }
  void TearDown() override {
    // Existing returns the finder left for a kind, or null, and deleting a null pointer does
    // nothing.
    for (TBillKindId kind : kKinds) delete TBillFinderFrm::Existing(kind);
    // Finders closed during the test are freed through deferred deletion, and flushing it here
    // frees them before the database fixture tears down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetProgramPathForTests(QString());
    DocumentsDbTest::TearDown();
  }

  static void type(QWidget* box, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(box);
    // Select-all then Delete empties the box through the keyboard, so the edit's own change
    // handling runs as it does for a user.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    if (text.isEmpty()) return;
    bool ascii = true;
    // Any code unit at or above 128 sends the whole text through the input-method branch.
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) {
      QTest::keyClicks(edit, text);
      return;
    }
    QInputMethodEvent typed;  // Chinese comes through the input method
    typed.setCommitString(text);
    QApplication::sendEvent(edit, &typed);
  }
  static void choose(TLookupComboBox* box, const QString& name) {
    const int index = box->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand to reach the finder's handling.
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  static QList<int> shownIds(const TBillFinderFrm* finder) {
    QList<int> ids;
    const TDataSet* q = finder->List()->Query();
    // Before the first search, or after a refused statement, the query is closed and the finder
    // shows nothing.
    if (!q->Active()) return ids;
    for (int r = 0; r < q->RecordCount(); ++r) ids << q->ValueAt(r, finder->List()->IdFld->Index()).toInt();
    return ids;
  }
  static void headerRow(const QString& table, int id, const QString& code, const QDateTime& bizDate, int signId,
                        const QString& billman, const QString& checkman, const QString& notes) {
    exec(QStringLiteral("insert into %1(Id,Code,BizDate,SignId,Billman,Checkman,Notes) "
                        "values(:Id,:Code,:BizDate,:SignId,:Billman,:Checkman,:Notes)")
             .arg(table),
         {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), code), DBParam(QStringLiteral("BizDate"), bizDate),
          DBParam(QStringLiteral("SignId"), signId), DBParam(QStringLiteral("Billman"), billman),
          DBParam(QStringLiteral("Checkman"), checkman.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : checkman),
          DBParam(QStringLiteral("Notes"), notes)});
  }
  static QDateTime at(int month, int day, int hour = 0) { return QDateTime(QDate(2005, month, day), QTime(hour, 0)); }
};

TEST_P(FindersUiTest, SearchesWithWhatIsTypedIntoTheControls) {
  for (TBillKindId kind : kKinds) {
    std::unique_ptr<TBill> bill = newController(kind);
    const TBillKind& k = bill->Kind();
    SCOPED_TRACE(k.HeaderTable.toStdString());
    // In 2005, id 4 is at 23:00 on 31 January, id 3 on 1 February, id 2 at 23:00 on 28 February
    // and id 1 on 1 March, so by date the list is 4, 3, 2, 1.
    headerRow(k.HeaderTable, 1, QStringLiteral("MI05030001"), at(3, 1), 1, QStringLiteral("sa"), QString(), QStringLiteral("三月"));
    headerRow(k.HeaderTable, 2, QStringLiteral("MI05020002"), at(2, 28, 23), -1, QStringLiteral("O'Brien"),
              QStringLiteral("D'Arcy"), QStringLiteral("it's 100%"));
    headerRow(k.HeaderTable, 3, QStringLiteral("MI05020001"), at(2, 1), 1, QStringLiteral("sa"), QStringLiteral("仓管员"),
              QStringLiteral("首单"));
    headerRow(k.HeaderTable, 4, QStringLiteral("MI0502'9"), at(1, 31, 23), -1, QStringLiteral("sa"), QString(), QStringLiteral("一月底"));

    TBillFinderFrm* finder = ShowBillFinder(bill.get(), {});
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->windowTitle(), QStringLiteral("入库查找"));
    EXPECT_EQ(finder->Grid()->Tag(), k.FinderLayoutKey);
    EXPECT_TRUE(finder->Grid()->ReadOnly());
    // The materials-in finder has a type box before its direction box and the others have the
    // direction box alone, so in both cases the direction box is the last one.
    EXPECT_EQ(finder->LookupBoxes().size(), kind == TBillKindId::MaterialsIn ? 2 : 1);
    EXPECT_FALSE(finder->List()->Query()->Active());  // nothing read before the first search
    TLookupComboBox* direction = finder->LookupBoxes().last();
    EXPECT_EQ(direction->count(), 3);  // the empty choice and the two directions

    QWidget* date1 = finder->DateEdit1();
    QWidget* date2 = finder->DateEdit2();
    QWidget* code = finder->CodeEdit1();
    // Each case lists the texts typed into boxes, in order, a direction chosen by name, and the
    // ids listed. The second date keeps id 2 at 23:00 on its last day, and the return direction
    // keeps ids 4 and 2, whose sign is -1.
    const struct {
      QList<std::pair<QWidget*, QString>> typed;
      QString directionName;  // empty: any direction
      QList<int> ids;
    } cases[] = {
        {{}, QString(), {4, 3, 2, 1}},
        {{{date1, "2005-02-01"}, {date2, "2005-02-28"}}, QString(), {3, 2}},  // both bounds inclusive
        {{{date1, "2005-02-01"}}, QString(), {3, 2, 1}},
        {{{date2, "2005-01-31"}}, QString(), {4}},
        {{{code, "0502"}}, QString(), {4, 3, 2}},
        {{}, k.ReturnName, {4, 2}},
        {{{date1, "2005-02-01"}}, k.ReceiptName, {3, 1}},
        // A quote in every text criterion at once.
        {{{code, "0502"},
          {finder->BillmanEdit1(), "O'Brien"},
          {finder->CheckmanEdit1(), "D'Arcy"},
          {finder->NotesEdit1(), "it's"}},
         QString(),
         {2}},
        {{{code, "'"}}, QString(), {4}},
    };
    for (const auto& c : cases) {
      // Reset empties every box before each case, so only this case's criteria are in force.
      finder->ResetBtn1()->click();
      QWidget* last = code;
      for (const auto& [box, text] : c.typed) {
        type(box, text);
        last = box;
      }
      if (!c.directionName.isEmpty()) choose(direction, c.directionName);
      QTest::keyClick(last, Qt::Key_Return);  // Enter in a criterion searches
      EXPECT_EQ(shownIds(finder), c.ids) << c.typed.size() << " " << c.directionName.toStdString();
    }
    // The status line counts the last case's result: one document, id 4.
    EXPECT_EQ(finder->StatusText(), QStringLiteral("共 1 张单据"));

    // "重置" empties every box; "查询" then lists the whole kind.
    finder->ResetBtn1()->click();
    for (QLineEdit* box : {static_cast<QLineEdit*>(finder->DateEdit1()), static_cast<QLineEdit*>(finder->CodeEdit1()),
                           static_cast<QLineEdit*>(finder->NotesEdit1())})
      EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_EQ(direction->currentText(), QString());
    finder->SearchBtn1()->click();
    EXPECT_EQ(shownIds(finder), (QList<int>{4, 3, 2, 1}));
  }
}

TEST_P(FindersUiTest, DatesCanBePickedAndTheReceiptTypeChosen) {
  TMaterialsInBill bill;
  headerRow(QStringLiteral("materialsin"), 1, QStringLiteral("A"), at(2, 1), 1, QStringLiteral("sa"), QString(), QString());
  headerRow(QStringLiteral("materialsin"), 2, QStringLiteral("B"), at(2, 2), 1, QStringLiteral("sa"), QString(), QString());
  exec(QStringLiteral("update materialsin set TypeId=1"), {});
  TBillFinderFrm* finder = ShowBillFinder(&bill, {});
  // For materials-in the first lookup box is the receipt type. More than one entry means it holds
  // a type as well as the empty choice.
  TLookupComboBox* type = finder->LookupBoxes().first();
  ASSERT_GT(type->count(), 1);
  // Picking from the calendar writes the date into the box in the yyyy-MM-dd form, and the second
  // bound of 1 February then drops id 2, dated 2 February.
  finder->DateEdit2()->PickDate(QDate(2005, 2, 1));
  EXPECT_EQ(finder->DateEdit2()->text(), QStringLiteral("2005-02-01"));
  finder->SearchBtn1()->click();
  EXPECT_EQ(shownIds(finder), QList<int>{1});
  choose(type, type->itemText(1));
  // Choosing the first entry that is not empty writes type 1 into the where-record at once, before
  // any search.
  EXPECT_EQ(finder->List()->Where()->DataSet()->FieldByName(QStringLiteral("TypeId"))->AsInteger(), 1);
  finder->SearchBtn1()->click();
  EXPECT_EQ(shownIds(finder), QList<int>{1});
  choose(type, QString());  // the empty choice drops the criterion again
  EXPECT_TRUE(finder->List()->Where()->DataSet()->FieldByName(QStringLiteral("TypeId"))->IsNull());
}

TEST_P(FindersUiTest, OpensIntoTheControllerThatLastAsked) {
  insertMasterData();
  for (TBillKindId kind : kKinds) {
    SCOPED_TRACE(int(kind));
    // Two controllers of the same kind. The first makes the documents and owns the finder, and the
    // second asks for it later.
    std::unique_ptr<TBill> first = newController(kind), second = newController(kind);
    const QList<int> ids = {newDocument(*first, 1, {{1, 5}}), newDocument(*first, 1, {{2, 6}}),
                            newDocument(*first, -1, {{1, 2}})};
    // The controller is closed, so its state shows whether an open reached it.
    first->CloseBill();
    int firstOpened = 0, secondOpened = 0;

    TBillFinderFrm* finder = ShowBillFinder(first.get(), [&] { ++firstOpened; });
    EXPECT_TRUE(finder->isVisible());
    EXPECT_EQ(finder->Owner(), first.get());
    // Nothing listed yet: "打开" does nothing.
    finder->OpenBtn1()->click();
    EXPECT_EQ(first->State(), TBillState::bsClose);
    EXPECT_TRUE(finder->isVisible());

    finder->SearchBtn1()->click();
    ASSERT_EQ(shownIds(finder), ids);
    // Opening acts on the current row of the list query, so Locate chooses the document.
    ASSERT_TRUE(finder->List()->Query()->Locate(QStringLiteral("Id"), ids[1]));
    finder->OpenBtn1()->click();
    EXPECT_EQ(first->Master()->CurrentId(), ids[1]);
    EXPECT_EQ(first->Details()->Query()->RecordCount(), 1);
    // A successful open hides the finder and runs the callback given with the last ShowBillFinder,
    // here once.
    EXPECT_FALSE(finder->isVisible());
    EXPECT_EQ(firstOpened, 1);

    // "查找" in another window points the same finder there; criteria and result stay.
    EXPECT_EQ(ShowBillFinder(second.get(), [&] { ++secondOpened; }), finder);
    // The finder keeps its owner but now opens into the second controller, while the first keeps
    // the document it opened.
    EXPECT_EQ(finder->Target(), second.get());
    EXPECT_EQ(shownIds(finder), ids);
    ASSERT_TRUE(finder->List()->Query()->Locate(QStringLiteral("Id"), ids[2]));
    QTest::keyClick(finder->Grid()->View(), Qt::Key_Return);  // Enter in the list opens
    EXPECT_EQ(second->Master()->CurrentId(), ids[2]);
    EXPECT_EQ(first->Master()->CurrentId(), ids[1]);
    EXPECT_EQ((std::pair{firstOpened, secondOpened}), (std::pair{1, 1}));

    // A search that finds nothing: "打开" leaves the document where it was.
    ShowBillFinder(second.get(), [&] { ++secondOpened; });
    type(finder->CodeEdit1(), QStringLiteral("no such number"));
    finder->SearchBtn1()->click();
    EXPECT_TRUE(shownIds(finder).isEmpty());
    finder->OpenBtn1()->click();
    // With the list empty there is no row to open, so the second controller keeps ids[2], the
    // finder stays up and no callback runs.
    EXPECT_EQ(second->Master()->CurrentId(), ids[2]);
    EXPECT_TRUE(finder->isVisible());
    EXPECT_EQ(secondOpened, 1);

    // "取消" hides; the next "查找" shows it again with its criteria.
    finder->CancelBtn1()->click();
    EXPECT_FALSE(finder->isVisible());
    EXPECT_EQ(ShowBillFinder(first.get(), {}), finder);
    // Hiding kept the typed number, and asking from the owner shows it unchanged.
    EXPECT_EQ(finder->CodeEdit1()->text(), QStringLiteral("no such number"));
    delete finder;
  }
}

TEST_P(FindersUiTest, AFinderGoesWithItsOwnerAndOutlivesOtherTargets) {
  insertMasterData();
  TMaterialsInBill maker;
  const int id = newDocument(maker, 1, {{1, 5}});
  maker.CloseBill();

  auto owner = std::make_unique<TMaterialsInBill>();
  auto other = std::make_unique<TMaterialsInBill>();
  int ownerOpened = 0, otherOpened = 0;
  // QPointer turns null when the finder is destroyed, which the checks below rely on.
  QPointer<TBillFinderFrm> finder = ShowBillFinder(owner.get(), [&] { ++ownerOpened; });
  EXPECT_EQ(ShowBillFinder(other.get(), [&] { ++otherOpened; }), finder.data());
  EXPECT_EQ(TBillFinderFrm::Existing(TBillKindId::MaterialsIn), finder.data());

  // The window that asked last is closed: the finder stays and opens in its owner.
  other.reset();
  // Destroying a target that is not the owner leaves the finder alive and moves its target back to
  // the owner.
  ASSERT_FALSE(finder.isNull());
  EXPECT_EQ(finder->Target(), owner.get());
  finder->SearchBtn1()->click();
  QTableView* view = finder->Grid()->View();
  // A double-click on a cell of the first row opens that row, which here is the only document, id.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
  EXPECT_EQ(owner->Master()->CurrentId(), id);
  EXPECT_EQ((std::pair{ownerOpened, otherOpened}), (std::pair{1, 0}));

  // One finder per kind; the other kinds have their own.
  TMaterialsoutBill issue;
  TBillFinderFrm* issueFinder = ShowBillFinder(&issue, {});
  EXPECT_NE(issueFinder, finder.data());
  EXPECT_EQ(issueFinder->objectName(), QStringLiteral("MaterialsoutFinderFrm"));
  EXPECT_EQ(finder->objectName(), QStringLiteral("MaterialsinFinderFrm"));

  // The owner goes: its finder goes with it, and the next "查找" makes a new one.
  owner.reset();
  // Destroying the owner destroys its finder at once, without waiting for deferred deletion, and
  // the kind has no finder until the next request.
  EXPECT_TRUE(finder.isNull());
  EXPECT_EQ(TBillFinderFrm::Existing(TBillKindId::MaterialsIn), nullptr);
  EXPECT_EQ(TBillFinderFrm::Existing(TBillKindId::MaterialsOut), issueFinder);
  TMaterialsInBill next;
  TBillFinderFrm* fresh = ShowBillFinder(&next, {});
  EXPECT_EQ(fresh->Owner(), &next);

  // Closing a finder frees it.
  QPointer<TBillFinderFrm> closing = fresh;
  fresh->close();
  // close() ends in a deferred deletion, so the posted events are flushed before the pointer is
  // checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull());
  EXPECT_EQ(TBillFinderFrm::Existing(TBillKindId::MaterialsIn), nullptr);
}

// "打开" that does not go through: the operator keeps his unsaved changes, or the document was
// deleted after the search. The finder stays up for another choice.
TEST_P(FindersUiTest, AnOpenThatDoesNotGoThroughLeavesTheFinderUp) {
  insertMasterData();
  TMaterialsInBill bill;
  const int kept = newDocument(bill, 1, {{1, 5}});
  const int gone = newDocument(bill, 1, {{2, 5}});
  int opened = 0;
  TBillFinderFrm* finder = ShowBillFinder(&bill, [&] { ++opened; });
  finder->SearchBtn1()->click();
  // Loading kept and editing its notes leaves the controller with unsaved changes when the open is
  // asked for.
  ASSERT_TRUE(bill.LoadBill(kept));
  bill.Master()->Query()->Edit();
  bill.Master()->NotesFld->SetAsString(QStringLiteral("改了"));
  ASSERT_EQ(bill.State(), TBillState::bsEdit);

  ScriptedPrompter prompter;
  // The one queued answer cancels the save question, so the open is abandoned and the edit stays
  // in place.
  prompter.answers.enqueue(Prompter::Cancel);
  ASSERT_TRUE(finder->List()->Query()->Locate(QStringLiteral("Id"), gone));
  finder->OpenBtn1()->click();
  EXPECT_TRUE(prompter.LastText().contains(QStringLiteral("单据已修改,是否保存?")));
  EXPECT_EQ(bill.Master()->CurrentId(), kept);
  EXPECT_EQ(bill.Master()->NotesFld->AsString(), QStringLiteral("改了"));
  EXPECT_TRUE(finder->isVisible());
  EXPECT_EQ(opened, 0);

  bill.CancelBill();
  // The lines go before their header. The finder's list still shows the deleted row.
  exec(QStringLiteral("delete from materialsindl where MastId=:Id"), {DBParam(QStringLiteral("Id"), gone)});
  exec(QStringLiteral("delete from materialsin where Id=:Id"), {DBParam(QStringLiteral("Id"), gone)});
  // The list is not refreshed, so its current row is still gone, and the open fails on the missing
  // document.
  finder->OpenBtn1()->click();
  EXPECT_EQ(prompter.LastText(), QStringLiteral("对不起,找不到单据(%1),请刷新检查.").arg(gone));
  // After the failed open the controller is left closed.
  EXPECT_EQ(bill.State(), TBillState::bsClose);
  EXPECT_TRUE(finder->isVisible());
  EXPECT_EQ(opened, 0);
}

TEST_P(FindersUiTest, ARefusedStatementIsShownAndTheListStaysClosed) {
  headerRow(QStringLiteral("productsin"), 1, QStringLiteral("MI05030001"), at(3, 1), 1, QStringLiteral("sa"), QString(), QString());
  TProductsinBill bill;
  TBillFinderFrm* finder = ShowBillFinder(&bill, {});
  finder->SearchBtn1()->click();
  ASSERT_EQ(shownIds(finder), QList<int>{1});
  ScriptedPrompter prompter;
  // A date that is none: the operator is told which box, the text stays for correction and the
  // last result stays listed.
  type(finder->DateEdit1(), QStringLiteral("2005-02-30"));
  QTest::keyClick(finder->DateEdit1(), Qt::Key_Return);
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_TRUE(prompter.LastText().startsWith(QStringLiteral("日期:"))) << prompter.LastText().toStdString();
  EXPECT_EQ(finder->DateEdit1()->text(), QStringLiteral("2005-02-30"));
  EXPECT_EQ(shownIds(finder), QList<int>{1});
  // The bad date is cleared and the messages forgotten, so the next check counts only the refused
  // statement's message.
  type(finder->DateEdit1(), QString());
  prompter.shown.clear();

  // FailStatementAt makes the database refuse a statement. The message quotes the refused text,
  // which contains the finder's select from productsin.
  Database->FailStatementAt(1);
  finder->SearchBtn1()->click();
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_TRUE(prompter.LastText().startsWith(QStringLiteral("SQL语句错误,原文如下:"))) << prompter.LastText().toStdString();
  EXPECT_TRUE(prompter.LastText().contains(QStringLiteral("from productsin"))) << prompter.LastText().toStdString();
  // After a refused select the list is closed and the status line is empty; the earlier result is
  // not kept.
  EXPECT_FALSE(finder->List()->Query()->Active());
  EXPECT_EQ(finder->StatusText(), QString());
  // "打开" on the closed list does nothing.
  finder->OpenBtn1()->click();
  EXPECT_EQ(bill.State(), TBillState::bsClose);
}

// Each finder over the demonstration data, with a month of documents listed.
TEST_P(FindersUiTest, PicturesOverTheDemonstrationData) {
  InstallDemoData(*Database);
  for (TBillKindId kind : kKinds) {
    std::unique_ptr<TBill> bill = newController(kind);
    TBillFinderFrm* finder = ShowBillFinder(bill.get(), {});
    finder->SearchBtn1()->click();
    const int all = finder->List()->Query()->RecordCount();
    ASSERT_GT(all, 0);
    EXPECT_EQ(finder->Grid()->VisibleCaptions(),
              (kind == TBillKindId::MaterialsIn
                   ? QStringList{"单号", "日期", "方向", "类别", "制单人", "审核人", "审核时间", "备注"}
                   : QStringList{"单号", "日期", "方向", "制单人", "审核人", "审核时间", "备注"}));
    // Pending layout and paint events are handled before the picture is taken.
    QApplication::processEvents();
    KeepShot(finder, QStringLiteral("finder_%1").arg(bill->Kind().HeaderTable));
    if (kind == TBillKindId::MaterialsIn) {
      // Criteria in every box, and the calendar dropped down from the second date.
      const TDataSet* q = finder->List()->Query();
      // The list is in date order, so its last row holds the latest date. The criteria span the
      // twenty days up to it, and the result must shrink without emptying.
      const QDate last = q->ValueAt(q->RecordCount() - 1, finder->List()->BizDateFld->Index()).toDate();
      type(finder->DateEdit1(), last.addDays(-20).toString(QStringLiteral("yyyy-MM-dd")));
      type(finder->DateEdit2(), last.toString(QStringLiteral("yyyy-MM-dd")));
      type(finder->CodeEdit1(), QStringLiteral("MI"));
      choose(finder->LookupBoxes().last(), bill->Kind().ReceiptName);
      type(finder->BillmanEdit1(), QStringLiteral("仓管员"));
      finder->SearchBtn1()->click();
      EXPECT_GT(finder->List()->Query()->RecordCount(), 0);
      EXPECT_LT(finder->List()->Query()->RecordCount(), all);
      KeepShot(finder, QStringLiteral("finder_materialsin_criteria"));
      bool dropped = false;
      // dropped is checked right after trigger(), so this zero-delay timer must fire from the
      // events processed while the drop-down is open. The popup is closed there once it has been
      // inspected.
      QTimer::singleShot(0, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        dropped = popup && popup->findChild<QCalendarWidget*>();
        if (!popup) return;
        if (!qEnvironmentVariableIsEmpty("MOCHUAN_SHOTS_DIR")) {
          QImage picture = finder->grab().toImage();
          QPainter painter(&picture);
          // Grabbing the finder does not include the popup's window, so the popup is drawn onto
          // the picture at its global position mapped into finder coordinates.
          painter.drawPixmap(finder->mapFromGlobal(popup->pos()), popup->grab());
          painter.end();
          picture.save(QDir(qEnvironmentVariable("MOCHUAN_SHOTS_DIR")).filePath(QStringLiteral("finder_calendar.png")));
        }
        popup->close();
      });
      finder->DateEdit2()->DropDownAction()->trigger();
      EXPECT_TRUE(dropped);
    }
    delete finder;
  }
}

INSTANTIATE_DB_TEST(FindersUiTest);

}  // namespace
