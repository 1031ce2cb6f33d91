// The material and product list windows, their editors and the material picker: commands, the
// tree and search strip narrowing the list, rights, the editor's OK path and the picks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QToolBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "admin/adminuifixture.h"
#include "admin/captions.h"
#include "admin/operator.h"
#include "admin/rights.h"
#include "data/sql/database.h"
#include "masterdata/forms/classtree.h"
#include "masterdata/forms/itemeditorfrm.h"
#include "masterdata/forms/itemgrid.h"
#include "masterdata/forms/itemsinfofrm.h"
#include "masterdata/forms/materialeditorfrm.h"
#include "masterdata/forms/materialspickfrm.h"
#include "masterdata/forms/prodetailsfra.h"
#include "masterdata/forms/productbomgrid.h"
#include "masterdata/forms/searchstrip.h"
#include "masterdata/materialset.h"
#include "masterdata/productbomset.h"
#include "masterdata/productset.h"
#include "schema/demodata.h"
#include "tabular/batchupdate.h"
#include "testsupport/shots.h"
#include "data/errors.h"
#include "ui/base/command.h"
#include "ui/base/qxedit.h"

namespace {

// Fixture for the material and product windows. Every test starts from the same rows: material
// classes 01, its subclass 0101 and 02; one product class; four materials; and one product.
// Material M-4 has no class, an empty look-up id and a null price, and its name holds an
// apostrophe so that search and pick tests cover quoting.
class ItemsUiTest : public AdminUiTest {
protected:
  void SetUp() override {
    AdminUiTest::SetUp();
    // If the base fixture skipped the test or failed fatally, there may be no database to insert
    // into, so the seeding is left out.
    if (IsSkipped() || HasFatalFailure()) return;
    exec("insert into materialclass(Code,Name) values('01','钢材'),('0101','板材'),('02','电料')");
    exec("insert into productclass(Code,Name) values('01','电机')");
    // The doubled quote inside the SQL literal stores the name 螺丝 O'Neil with a single apostrophe.
    // The search test and the receipt pick test below read it back that way.
    exec("insert into materials(Id,ClassId,LookId,Code,Name,S1,Price,Stock) values"
         "(1,'01','gb','M-1','钢板','2mm',10.5,0),(2,'0101','gg','M-2','钢管','DN20',3,0),"
         "(3,'02','dx','M-3','电线','2.5',1.25,0),(4,null,'','M-4','螺丝 O''Neil','M3',null,0)");
    exec("insert into products(Id,ClassId,Code,Name,F1) values(1,'01','P-1','小电机',99)");
    // The operator holds rights 1 to 6 and 15. Right 15 governs the price column (see
    // PricesFollowRight15). ShowPrices is a global flag, so it is set here and reset in TearDown
    // so that no test sees another test's value.
    CurrentOperator->SetLoginId(QStringLiteral("仓管员"));
    CurrentOperator->SetRights(RightsText({1, 2, 3, 4, 5, 6, 15}));
    ShowPrices = true;
  }
  void TearDown() override {
    // The picker is a single shared instance that outlives any one window. Deleting it here means
    // the next test starts with Instance() returning null.
    if (TMaterialsPickFrm* p = TMaterialsPickFrm::Instance()) delete p;
    ShowPrices = true;
    AdminUiTest::TearDown();
  }
  // The SQL passes through fromUtf8 because the literals hold Chinese text.
  static void exec(const char* sql) { Database->Execute(QString::fromUtf8(sql)); }

  // Walks every node of the tree and makes the first node whose NodeCode matches the current item.
  // An empty code picks the node with an empty code, which the tests use to see every class. If
  // nothing matches, it records a non-fatal failure and leaves the selection unchanged.
  static void selectClass(TClassTree* tree, const QString& code) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (TClassTree::NodeCode(*it) == code) return tree->setCurrentItem(*it);
    ADD_FAILURE() << "no class " << code.toStdString();
  }
  // Reads the code column of every record in the set's query. The list is sorted so that
  // comparisons do not depend on the order the server returns rows in.
  static QStringList codes(const TItemSet* set) {
    QStringList out;
    const TDataSet* ds = set->Query();
    // Walks the dataset rows by index, so the dataset's current record is left where it was.
    for (int r = 0; r < ds->RecordCount(); ++r) out << ds->ValueAt(r, set->CodeFld->Index()).toString();
    out.sort();
    return out;
  }
  // A modal step that types into the editor's boxes and presses OK.
  static ModalScript::Step fillAndOk(QList<QPair<const char*, QString>> values) {
    // The values are captured by copy because the step runs later, inside the modal dialog's exec,
    // after the caller's list is gone.
    return [values](QDialog* dlg) {
      for (const auto& [name, text] : values) {
        // Each name is looked up as a child of the dialog. A line edit gets setText and a combo
        // box gets setEditText; any other widget, or a missing one, fails the test.
        QWidget* box = dlg->findChild<QWidget*>(QLatin1String(name));
        if (auto* edit = qobject_cast<QLineEdit*>(box))
          edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(box))
          combo->setEditText(text);
        else
          ADD_FAILURE() << "no box " << name;
      }
      // Whatever pressOk returns becomes the step's result, so the dialog's outcome follows the OK
      // handling.
      return pressOk(dlg);
    };
  }
};

// Class 01 shows M-1 and M-2, because 0101 sits below it. A name containing 管 leaves M-2 (钢管).
// Adding look-up id gb, which belongs to M-1, leaves nothing, so the look-up box and the value box
// narrow together.
TEST_P(ItemsUiTest, TreeAndSearchStripNarrowTheMaterials) {
  TMaterialsInfoFrm window;
  TMaterialSet* set = static_cast<TMaterialGrid*>(window.Grid())->MaterialSet();
  EXPECT_EQ(codes(set).size(), 4);
  selectClass(window.Tree(), QStringLiteral("01"));
  EXPECT_EQ(codes(set), (QStringList{"M-1", "M-2"}));  // the class and its subclass

  TSearchStrip* strip = window.Strip();
  strip->FieldList()->setCurrentIndex(1);  // 品名
  strip->ValueBox()->setText(QStringLiteral("管"));
  EXPECT_EQ(codes(set), QStringList{"M-2"});
  strip->LookIdBox()->setText(QStringLiteral("gb"));
  EXPECT_TRUE(codes(set).isEmpty());
  strip->LookIdBox()->clear();
  // A criterion typed under an earlier choice stays in force; the value box writes into the
  // criterion of the column chosen now.
  strip->FieldList()->setCurrentIndex(0);  // 货号
  // After switching to 货号, the value box's 管 now applies to the code column too, and the name
  // criterion 管 still holds. So nothing matches. Typing M- then gives code M- and name 管, which
  // matches M-2 only.
  EXPECT_TRUE(codes(set).isEmpty());        // no code contains 管
  strip->ValueBox()->setText(QStringLiteral("M-"));
  EXPECT_EQ(codes(set), QStringList{"M-2"});

  // Choosing the empty-code node drops the class filter, so M-4, which has no class, becomes
  // reachable. Searching for a name with an apostrophe then has to find it.
  selectClass(window.Tree(), QString());
  strip->FieldList()->setCurrentIndex(1);
  strip->ValueBox()->setText(QStringLiteral("O'Ne"));
  EXPECT_EQ(codes(set), QStringList{"M-4"});
}

// MaterialSearchIndex carries the search-column choice from one materials window to the next. -1
// means no choice.
TEST_P(ItemsUiTest, SearchFieldChoiceIsRememberedByTheNextWindow) {
  MaterialSearchIndex = -1;
  {
    auto* window = new TMaterialsInfoFrm;
    EXPECT_EQ(window->Strip()->FieldIndex(), -1);
    window->Strip()->FieldList()->setCurrentIndex(3);
    // Closing the window must store the choice. The global already reads 3 right after the close.
    window->close();  // frees itself
  }
  EXPECT_EQ(MaterialSearchIndex, 3);
  TMaterialsInfoFrm again;
  EXPECT_EQ(again.Strip()->FieldIndex(), 3);
  // Entry 0 of the column list is the caption of the Code column.
  EXPECT_EQ(again.Strip()->FieldList()->itemText(0), MaterialCaption(QStringLiteral("Code")));
  // An index past the end of the list is not restored; the strip shows no choice instead.
  MaterialSearchIndex = 99;  // not an entry: nothing chosen
  TMaterialsInfoFrm third;
  EXPECT_EQ(third.Strip()->FieldIndex(), -1);
}

// With class 0101 current, the new material is filed under 0101. The editor opens titled 原料, with
// focus in the code box and F3 as a number box. F3 2.5 is stored as 2 and F4 3.5 as 4, so ties go
// to the even integer. The emptied price is stored as 0.
TEST_P(ItemsUiTest, AddingAMaterialFilesItUnderTheChosenClassAndRounds) {
  TMaterialsInfoFrm window;
  selectClass(window.Tree(), QStringLiteral("0101"));
  ModalScript modal;
  modal.Then([](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("原料"));
    EXPECT_EQ(qobject_cast<TqxEdit*>(dlg->findChild<QWidget*>(QStringLiteral("edtF3")))->EditType(),
              TqxEdit::etNumber);
    EXPECT_EQ(dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString(), QStringLiteral("edtCode1"));
    return fillAndOk({{"edtCode1", "M-9"}, {"edtName1", "角钢"}, {"edtS4", "箱"}, {"edtF3", "2.5"},
                      {"edtF4", "3.5"}, {"edtPrice1", ""}})(dlg);
  });
  window.ToolAction(QStringLiteral("添加"))->trigger();
  ASSERT_TRUE(modal.Done());
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials where Code='M-9' and ClassId='0101' and "
                                 "S4='箱' and F3=2 and F4=4 and Price=0")),
            1);
  // After OK, the list's current record is the new row. Its Id is 5, the next one after the four
  // seeded materials.
  EXPECT_EQ(window.Grid()->ItemSet()->CodeFld->AsString(), QStringLiteral("M-9"));
  EXPECT_EQ(window.Grid()->ItemSet()->IdFld->AsInteger(), 5);
}

TEST_P(ItemsUiTest, EditorKeepsWhatWasTypedAfterABadNumber) {
  TMaterialsInfoFrm window;
  TItemSet* set = window.Grid()->ItemSet();
  // Locating Id 1 makes 修改 open the editor on M-1.
  ASSERT_TRUE(set->Query()->Locate(QStringLiteral("Id"), 1));
  ModalScript modal;
  QString textAfterRefusal;
  int closedAfterRefusal = -1;
  modal.Then([&](QDialog* dlg) {
    // The spy is created inside the step because the dialog exists only while the step runs. A
    // finished count of 0 after the first OK shows the dialog stayed open.
    QSignalSpy closed(dlg, &QDialog::finished);
    EXPECT_EQ(qobject_cast<QLineEdit*>(dlg->findChild<QWidget*>(QStringLiteral("edtCode1")))->text(),
              QStringLiteral("M-1"));
    // Free entry in edit mode: a letter in a number box fails the conversion.
    auto* price = qobject_cast<QLineEdit*>(dlg->findChild<QWidget*>(QStringLiteral("edtPrice1")));
    // 12x fails the number conversion. The dialog must keep the typed text and show the prompt
    // naming 价格. The second OK, with 12, then stores 12.
    price->setText(QStringLiteral("12x"));
    pressOk(dlg);
    closedAfterRefusal = closed.count();
    textAfterRefusal = price->text();
    price->setText(QStringLiteral("12"));
    return pressOk(dlg);
  });
  window.ToolAction(QStringLiteral("修改"))->trigger();
  ASSERT_TRUE(modal.Done());
  EXPECT_EQ(closedAfterRefusal, 0);
  EXPECT_EQ(textAfterRefusal, QStringLiteral("12x"));
  EXPECT_EQ(prompter.Texts(), QStringList{"价格: '12x' 不是有效的数值."});
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select Price from materials where Id=1")).toDouble(), 12.0);
  // After the refused OK and the accepted one, the query is back in Browse, so no edit is left
  // pending.
  EXPECT_EQ(set->Query()->State(), TDataSetState::Browse);
}

// The class chosen in the tree is deleted by another operator while the new material is typed:
// the database refuses the row, the dialog stays with every box as typed, nothing is stored and
// the list gains no row; once the class exists again the same OK stores exactly one row.
TEST_P(ItemsUiTest, EditorStaysWithWhatWasTypedWhenTheDatabaseRefuses) {
  // The tree loads class 03 when the window is built. The class is deleted only after that, so the
  // tree still offers it while the database no longer holds it.
  exec("insert into materialclass(Code,Name) values('03','五金')");
  TMaterialsInfoFrm window;
  selectClass(window.Tree(), QStringLiteral("03"));
  TItemSet* set = window.Grid()->ItemSet();
  const int rowsBefore = set->Query()->RecordCount();
  ModalScript modal;
  int closedAfterRefusal = -1;
  QStringList boxesAfterRefusal;
  int storedAfterRefusal = -1;
  modal.Then([&](QDialog* dlg) {
    QSignalSpy closed(dlg, &QDialog::finished);
    fillAndOk({{"edtCode1", "M-7"}, {"edtName1", "合页"}, {"edtPrice1", "4.5"}})(dlg);
    closedAfterRefusal = closed.count();
    for (const char* name : {"edtCode1", "edtName1", "edtPrice1"})
      boxesAfterRefusal << qobject_cast<QLineEdit*>(dlg->findChild<QWidget*>(QLatin1String(name)))->text();
    storedAfterRefusal = count(QStringLiteral("select count(*) from materials where Code='M-7'"));
    // The class is restored inside the step, after the refusal has been recorded. That lets the
    // second OK succeed with the same typed boxes.
    exec("insert into materialclass(Code,Name) values('03','五金')");
    return pressOk(dlg);
  });
  Database->Execute(QStringLiteral("delete from materialclass where Code='03'"));
  window.ToolAction(QStringLiteral("添加"))->trigger();
  ASSERT_TRUE(modal.Done());
  EXPECT_EQ(closedAfterRefusal, 0);
  EXPECT_EQ(boxesAfterRefusal, (QStringList{"M-7", "合页", "4.5"}));
  EXPECT_EQ(storedAfterRefusal, 0);
  // The caption of ClassId appears in the PostgreSQL form of the refusal message.
  const QString classCaption = MaterialCaption(QStringLiteral("ClassId"));
  // PostgreSQL names the column; SQLite says only that a foreign key failed.
  const QString refusal = IsPostgres()
                              ? QStringLiteral("“%1”所指的记录已不存在,它可能已被其他操作员删除.").arg(classCaption)
                              : QStringLiteral("所指的记录已不存在,它可能已被其他操作员删除.");
  EXPECT_EQ(prompter.Texts(), QStringList{refusal});
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials where Code='M-7' and ClassId='03'")), 1);
  // The refused OK added no row and the accepted one added one, so the list gains exactly one row.
  EXPECT_EQ(set->Query()->RecordCount(), rowsBefore + 1);
  EXPECT_EQ(set->Query()->State(), TDataSetState::Browse);
}

// One row of the rights table: the command label used as trace text, the right it needs, which
// window to open, and the action that triggers the command.
struct RightCase {
  const char* command;
  int right;
  bool products;  // the products window, else the materials window
  std::function<void(TItemsInfoFrm&)> run;
};

// Every command of the two lists that needs a right, run by an operator holding every other
// right: exactly the refusal naming that right, no dialog, no input box, no question, nothing
// written.
TEST_P(ItemsUiTest, EachCommandIsRefusedWithoutItsRight) {
  // Builds an action that selects class 01 and triggers a toolbar command. Without a class,
  // product 添加 would stop at its own message instead of the rights refusal.
  const auto tool = [this](const char* caption) {
    return [this, caption](TItemsInfoFrm& w) {
      selectClass(w.Tree(), QStringLiteral("01"));  // products are added only under a class
      w.ToolAction(QString::fromUtf8(caption))->trigger();
    };
  };
  // Builds an action that calls a TClassTree member through a member pointer on class 01. The call
  // runs inside RunCommand, so the refusal surfaces through the prompter like a command's.
  const auto tree = [this](void (TClassTree::*command)()) {
    return [this, command](TItemsInfoFrm& w) {
      selectClass(w.Tree(), QStringLiteral("01"));
      RunCommand([&] { (w.Tree()->*command)(); });
    };
  };
  const RightCase cases[] = {
      {"原料 添加", Right::MaterialAdd, false, tool("添加")},
      {"原料 修改", Right::MaterialEdit, false, tool("修改")},
      {"原料分类 添加子类", Right::MaterialClasses, false, tree(&TClassTree::AddSubclass)},
      {"原料分类 修改", Right::MaterialClasses, false, tree(&TClassTree::RenameClass)},
      {"原料分类 删除", Right::MaterialClasses, false, tree(&TClassTree::DeleteClass)},
      {"产品 添加", Right::ProductAdd, true, tool("添加")},
      {"产品 修改", Right::ProductEdit, true, tool("修改")},
      {"产品分类 添加子类", Right::ProductClasses, true, tree(&TClassTree::AddSubclass)},
      {"产品分类 修改", Right::ProductClasses, true, tree(&TClassTree::RenameClass)},
      {"产品分类 删除", Right::ProductClasses, true, tree(&TClassTree::DeleteClass)},
  };
  // Packs the four table counts into one number, weighted 1, 100, 10000 and 1000000. With the
  // seeded 4 materials, 1 product, 3 material classes and 1 product class it is
  // 4+100+30000+1000000 = 1030104. Any insert or delete in these tables changes the number while
  // each count stays below 100.
  const QString stored = QStringLiteral(
      "select (select count(*) from materials) + (select count(*) from products) * 100 + "
      "(select count(*) from materialclass) * 10000 + (select count(*) from productclass) * 1000000");
  const int before = count(stored);
  for (const RightCase& c : cases) {
    SCOPED_TRACE(c.command);
    QList<int> others;
    // The operator gets every right from 1 to 15 except the one under test, so only that right can
    // cause the refusal.
    for (int n = 1; n <= 15; ++n)
      if (n != c.right) others << n;
    CurrentOperator->SetRights(RightsText(others));
    // The prompter's records are cleared for each case so that only this case's prompts are
    // checked.
    prompter.shown.clear();
    prompter.inputPrompts.clear();
    std::unique_ptr<TItemsInfoFrm> window;
    if (c.products)
      window = std::make_unique<TProductsInfoFrm>();
    else
      window = std::make_unique<TMaterialsInfoFrm>();
    // Id 1 is made current so that 修改 has a record to edit.
    ASSERT_TRUE(window->Grid()->ItemSet()->Query()->Locate(QStringLiteral("Id"), 1));
    ModalScript modal;  // a dialog opening is a failure
    c.run(*window);
    EXPECT_TRUE(modal.Shown.isEmpty());
    EXPECT_TRUE(prompter.inputPrompts.isEmpty());
    // The refusal text carries the right's number, so each case also checks that the right refused
    // is the one expected.
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(c.right)});
    EXPECT_EQ(count(stored), before);
  }
}

// Without right 15 and with ShowPrices false, the price field and its column are hidden. The
// second window is built after ShowPrices is set back to true and does show 价格, so the flag is
// read when a window is built.
TEST_P(ItemsUiTest, PricesFollowRight15) {
  CurrentOperator->SetRights(RightsText({1, 2, 3}));
  ShowPrices = false;
  TMaterialsInfoFrm window;
  EXPECT_FALSE(window.Grid()->ItemSet()->FirstNumberFld()->Visible());
  EXPECT_FALSE(window.Grid()->VisibleCaptions().contains(QStringLiteral("价格")));
  ShowPrices = true;
  TMaterialsInfoFrm seeing;
  EXPECT_TRUE(seeing.Grid()->VisibleCaptions().contains(QStringLiteral("价格")));
}

// Without the right to see prices the price box is hidden; saving the record writes the stored
// price back to the last digit: not 0, and not the rounded text a box would have held.
TEST_P(ItemsUiTest, HiddenPriceIsWrittenBackAsLoaded) {
  const double price = 0.1 + 0.2;  // 0.30000000000000004; shown with fifteen digits it is 0.3
  Database->Execute(QStringLiteral("update materials set Price=:Price where Id=1"),
                    {DBParam(QStringLiteral("Price"), price)});
  // The exact comparison first confirms that the database returns the stored double unchanged.
  // Only then can the final check tell an exact write-back from a rounded one.
  ASSERT_EQ(scalar(QStringLiteral("select Price from materials where Id=1")).toDouble(), price);
  // The operator holds only right 3 and ShowPrices is false, so the price box is hidden.
  CurrentOperator->SetRights(RightsText({3}));
  ShowPrices = false;
  TMaterialsInfoFrm window;
  ASSERT_TRUE(window.Grid()->ItemSet()->Query()->Locate(QStringLiteral("Id"), 1));
  ModalScript modal;
  modal.Then([](QDialog* dlg) {
    // isVisibleTo checks the box against the dialog, so the result does not depend on whether the
    // dialog itself is on screen yet.
    EXPECT_FALSE(dlg->findChild<QWidget*>(QStringLiteral("edtPrice1"))->isVisibleTo(dlg));
    return fillAndOk({{"edtName1", QStringLiteral("冷轧钢板")}})(dlg);
  });
  window.ToolAction(QStringLiteral("修改"))->trigger();
  ASSERT_TRUE(modal.Done());
  // No prompt may appear. If one does, its texts are printed with the failure.
  EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(scalar(QStringLiteral("select Name from materials where Id=1")).toString(), QStringLiteral("冷轧钢板"));
  EXPECT_EQ(scalar(QStringLiteral("select Price from materials where Id=1")).toDouble(), price);
}

// The productbom line ties material 1 to product 1, so material 1 is in use.
TEST_P(ItemsUiTest, DeletingAskesFirstAndKeepsMaterialsInUse) {
  exec("insert into productbom(Id,ProductId,MaterialId,Qty) values(1,1,1,2)");
  TMaterialsInfoFrm window;
  TItemSet* set = window.Grid()->ItemSet();
  ASSERT_TRUE(set->Query()->Locate(QStringLiteral("Id"), 1));
  // The first question is answered with Cancel, so nothing is deleted. The second delete finds no
  // queued answer and goes ahead, but the material is in use and stays.
  prompter.answers.enqueue(Prompter::Cancel);
  window.ToolAction(QStringLiteral("删除"))->trigger();
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials")), 4);
  window.ToolAction(QStringLiteral("删除"))->trigger();  // OK, but in use
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials")), 4);
  // Three prompts in all: the two questions and the in-use refusal.
  EXPECT_EQ(prompter.shown.size(), 3);
  // Material 3 is not used by any bill of materials, so deleting it removes the row from the table
  // and from the list.
  ASSERT_TRUE(set->Query()->Locate(QStringLiteral("Id"), 3));
  window.ToolAction(QStringLiteral("删除"))->trigger();
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials")), 3);
  EXPECT_EQ(set->Query()->RecordCount(), 3);
}

// Bookmarks are taken for Ids 1 to 3 so the batch change writes those three rows.
TEST_P(ItemsUiTest, BatchChangeWritesEachRowAndStopsAtARefusal) {
  TMaterialsInfoFrm window;
  TItemGrid* grid = window.Grid();
  TDataSet* ds = grid->ItemSet()->Query();
  QList<TBookmark> rows;
  for (int id : {1, 2, 3}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), id));
    rows << ds->GetBookmark();
  }
  // Every row gets S3 = 宝钢, which the count of three confirms.
  BatchUpdateRecords(*ds, QStringLiteral("S3"), QStringLiteral("宝钢"), rows, grid->BatchProc(), true);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials where S3='宝钢'")), 3);

  // No such class: the database refuses the first row; the list shows what is stored.
  EXPECT_THROW(BatchUpdateRecords(*ds, QStringLiteral("ClassId"), QStringLiteral("99"), rows, grid->BatchProc(), true),
               EError);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials where ClassId='99'")), 0);
  ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 1));
  EXPECT_EQ(grid->ItemSet()->ClassIdFld->AsString(), QStringLiteral("01"));
}

TEST_P(ItemsUiTest, ListKeysAddEditDeleteAndPick) {
  TMaterialsInfoFrm window;
  // The window is shown and made active so that key presses reach the table view through normal
  // focus handling.
  window.show();
  QApplication::setActiveWindow(&window);
  QTableView* view = window.Grid()->View();
  view->setFocus();
  // The list comes in the server's order (PostgreSQL's need not be the order of insertion).
  ASSERT_TRUE(window.Grid()->ItemSet()->Query()->Locate(QStringLiteral("Id"), 1));
  // Two steps in order: Insert opens an empty editor for a new material, and Return opens the
  // editor on the current record M-1. Each is rejected.
  ModalScript modal;
  modal.Then([](QDialog* dlg) {
    EXPECT_EQ(qobject_cast<QLineEdit*>(dlg->findChild<QWidget*>(QStringLiteral("edtCode1")))->text(), QString());
    return int(QDialog::Rejected);
  });
  modal.Then([](QDialog* dlg) {
    EXPECT_EQ(qobject_cast<QLineEdit*>(dlg->findChild<QWidget*>(QStringLiteral("edtCode1")))->text(),
              QStringLiteral("M-1"));
    return int(QDialog::Rejected);
  });
  QTest::keyClick(view, Qt::Key_Insert);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(modal.Done());
  // Delete on the list asks first. The queued Cancel declines, so exactly one prompt is shown.
  prompter.answers.enqueue(Prompter::Cancel);
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(prompter.shown.size(), 1);  // asked, declined
  // Delete typed in the search box stays there.
  window.Strip()->LookIdBox()->setFocus();
  // Delete pressed inside the look-up box edits the text and does not start the delete command, so
  // no second prompt appears.
  QTest::keyClick(window.Strip()->LookIdBox(), Qt::Key_Delete);
  EXPECT_EQ(prompter.shown.size(), 1);

  // Opens the picker for a bill of materials on product 1. Enter on the picker's list picks the
  // current material and appends one line.
  TProductBomSet bom;
  bom.SetProductId2(1);
  PickForBom(&bom);
  TMaterialsPickFrm* picker = TMaterialsPickFrm::Instance();
  QApplication::setActiveWindow(picker);
  picker->Grid()->View()->setFocus();
  QTest::keyClick(picker->Grid()->View(), Qt::Key_Enter);
  EXPECT_EQ(bom.Query()->RecordCount(), 1);
}

TEST_P(ItemsUiTest, ProductsAreAddedOnlyUnderAClass) {
  TProductsInfoFrm window;
  ModalScript modal;
  // No class is selected here, so adding is refused with a message and no editor opens. The empty
  // modal script would fail if a dialog appeared.
  window.ToolAction(QStringLiteral("添加"))->trigger();  // root chosen
  EXPECT_EQ(prompter.LastText(), QStringLiteral("请选择分类后再添加."));
  selectClass(window.Tree(), QStringLiteral("01"));
  // The product editor is titled 新建. It has an F1 box and no price box, and the values typed are
  // stored under class 01.
  modal.Then([](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("新建"));
    EXPECT_NE(dlg->findChild<QWidget*>(QStringLiteral("edtF1")), nullptr);
    EXPECT_EQ(dlg->findChild<QWidget*>(QStringLiteral("edtPrice1")), nullptr);
    return fillAndOk({{"edtCode1", "P-2"}, {"edtName1", "大电机"}, {"edtF1", "150"}})(dlg);
  });
  window.ToolAction(QStringLiteral("添加"))->trigger();
  ASSERT_TRUE(modal.Done());
  EXPECT_EQ(count(QStringLiteral("select count(*) from products where ClassId='01' and F1=150")), 1);
}

TEST_P(ItemsUiTest, PicksAppendLinesCopiedFromTheMaterial) {
  TProductBomSet bom;
  bom.SetProductId2(1);
  int focused = 0;
  // The callback counts how often the picker hands focus back after a pick; one pick should count
  // once.
  PickForBom(&bom, [&] { ++focused; });
  TMaterialsPickFrm* picker = TMaterialsPickFrm::Instance();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  ASSERT_TRUE(picker->Grid()->ItemSet()->Query()->Locate(QStringLiteral("Id"), 1));
  // Picking hides the picker and appends one line copied from M-1. The line has Id 0, the
  // material's code, S1 and price 10.5, and the set is back in Browse.
  picker->Pick();
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(focused, 1);
  ASSERT_EQ(bom.Query()->RecordCount(), 1);
  EXPECT_EQ(bom.DeleIdFld->AsInteger(), 1);
  EXPECT_EQ(bom.IdFld->AsInteger(), 0);
  EXPECT_EQ(bom.MaterialIdFld->AsInteger(), 1);
  EXPECT_EQ(bom.MaterialCodeFld->AsString(), QStringLiteral("M-1"));
  EXPECT_EQ(bom.MaterialS1Fld->AsString(), QStringLiteral("2mm"));
  EXPECT_DOUBLE_EQ(bom.MaterialPriceFld->AsFloat(), 10.5);
  EXPECT_EQ(bom.Query()->State(), TDataSetState::Browse);

  // The same picker serves a receipt, without the price.
  TProductBomSet receiptLike;
  receiptLike.SetProductId2(1);
  // A receipt pick reuses the same picker instance. Material 4 has a null price, so the line's
  // price stays null, and its name keeps the apostrophe.
  PickForReceipt(receiptLike.Query());
  EXPECT_EQ(TMaterialsPickFrm::Instance(), picker);
  picker->Grid()->ItemSet()->Query()->Locate(QStringLiteral("Id"), 4);
  picker->Pick();
  EXPECT_TRUE(receiptLike.MaterialPriceFld->IsNull());
  EXPECT_EQ(receiptLike.MaterialNameFld->AsString(), QStringLiteral("螺丝 O'Neil"));

  // Nothing to pick: refused, nothing appended.
  PickForBom(&bom);
  // The look-up filter leaves nothing to pick. The pick is refused with one prompt, the picker
  // stays open and no line is appended.
  picker->Strip()->LookIdBox()->setText(QStringLiteral("no such"));
  picker->Pick();
  EXPECT_EQ(bom.Query()->RecordCount(), 1);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(prompter.shown.size(), 1);

  // Closing only schedules the deletion. Processing events and sending the posted DeferredDelete
  // events carries it out, and only then does Instance() return null.
  picker->close();  // frees the single picker
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TMaterialsPickFrm::Instance(), nullptr);
}

TEST_P(ItemsUiTest, ProductsWindowShowsTheBomOfTheCurrentProduct) {
  exec("insert into products(Id,ClassId,Code,Name) values(2,'01','P-2','风扇')");
  exec("insert into productbom(Id,ProductId,MaterialId,Qty) values(1,1,1,2),(2,2,2,1),(3,2,3,4)");
  TProductsInfoFrm window;
  TItemSet* set = window.Grid()->ItemSet();
  ASSERT_TRUE(set->Query()->Locate(QStringLiteral("Id"), 2));
  // The events are processed so that the details pane can follow the change of current record
  // before its labels are read.
  QApplication::processEvents();
  auto labels = window.Details()->findChildren<QLabel*>();
  bool titled = false;
  for (QLabel* l : labels) titled = titled || l->text().contains(QStringLiteral("P-2"));
  EXPECT_TRUE(titled);
}

// The windows over the demonstration data as the operator meets them: the materials of the chosen
// class and those below it with their count, the editors filled from the current record, the
// products with the current one's bill of materials (read-only lines shaded by line, the total
// under the amounts), and the picker over every material. MOCHUAN_SHOTS_DIR keeps the pictures.
TEST_P(ItemsUiTest, WindowsOverTheDemonstrationData) {
  // Rows are deleted children-first, bill lines before products and materials before their
  // classes, so foreign keys accept each delete before the demo data is installed.
  exec("delete from productbom");
  exec("delete from products");
  exec("delete from materials");
  exec("delete from materialclass");
  exec("delete from productclass");
  InstallDemoData(*Database);
  CurrentOperator->SetRights(RightsText({1, 2, 3, 4, 5, 6, 13, 15}));
  // Returns the text of the first label starting with 共, which is the record-count label, or an
  // empty string if there is none.
  const auto countText = [](QWidget* window) {
    for (QLabel* l : window->findChildren<QLabel*>())
      if (l->text().startsWith(QStringLiteral("共"))) return l->text();
    return QString();
  };
  // The boxes of an editor as the current record of `set` fills them.
  const auto showsRecord = [](QDialog* dlg, TItemSet* set) {
    auto* editor = static_cast<TItemEditorFrm*>(dlg);
    EXPECT_EQ(editor->EditMode(), TItemEditorFrm::Mode::Edit);
    for (const TField* f : {set->CodeFld, set->NameFld, set->LookIdFld}) {
      const auto* box = qobject_cast<QLineEdit*>(editor->Box(f->FieldName()));
      EXPECT_TRUE(box && box->isVisible() && box->text() == f->AsString()) << f->FieldName().toStdString();
    }
  };

  TMaterialsInfoFrm materials;
  materials.resize(1100, 640);
  materials.Tree()->expandAll();
  selectClass(materials.Tree(), QStringLiteral("01"));
  materials.Strip()->FieldList()->setCurrentIndex(1);
  materials.show();
  KeepShot(&materials, QStringLiteral("materials_window"));
  TItemGrid* grid = materials.Grid();
  // Every material whose class code starts with 01 counts, because the chosen class 01 includes
  // the classes below it. There are more than 20, and each of their codes starts with 01 as well.
  const int metals = count(QStringLiteral("select count(*) from materials where ClassId like '01%'"));
  EXPECT_GT(metals, 20);
  EXPECT_EQ(grid->RowCount(), metals);
  EXPECT_EQ(codes(grid->ItemSet()).filter(QRegularExpression(QStringLiteral("^01"))).size(), metals);
  EXPECT_EQ(countText(&materials), QStringLiteral("共 %1 条记录").arg(metals));
  EXPECT_EQ(materials.Strip()->FieldList()->currentText(), MaterialCaption(QStringLiteral("Name")));
  EXPECT_EQ(grid->VisibleCaptions(),
            (QStringList{"货号", "品名", "规格", "型号", "品牌", "单位", "库存", "助查码", "备注", "价格"}));

  ModalScript modal;
  // The step shows the dialog itself so that the picture and the visibility checks in showsRecord
  // see it on screen.
  modal.Then([&](QDialog* dlg) {
    dlg->show();
    KeepShot(dlg, QStringLiteral("material_editor"));
    showsRecord(dlg, grid->ItemSet());
    return int(QDialog::Rejected);
  });
  materials.ToolAction(QStringLiteral("修改"))->trigger();

  TProductsInfoFrm products;
  products.resize(1200, 760);
  products.Tree()->expandAll();
  products.show();
  // Events are processed before the window is grabbed so that layout and painting are done. The
  // captured picture is then used for the colour checks below.
  QApplication::processEvents();
  const QImage picture = products.grab().toImage();
  KeepShot(&products, QStringLiteral("products_window"));
  TItemSet* productSet = products.Grid()->ItemSet();
  const int productId = productSet->IdFld->AsInteger();
  TProductBomGrid* bom = products.Details()->Grid();
  // The details label reads the current product's code followed by 产品 BOM 表.
  EXPECT_EQ(products.Details()->Label()->text(),
            QStringLiteral(" %1 产品 BOM 表    ").arg(productSet->CodeFld->AsString()));
  EXPECT_EQ(bom->VisibleCaptions(), (QStringList{"货号", "品名", "规格", "型号", "单位", "数量", "备注", "价格", "金额"}));
  const QString ofProduct =
      QStringLiteral(" from productbom b join materials m on m.Id=b.MaterialId where b.ProductId=%1").arg(productId);
  EXPECT_EQ(bom->BomSet()->Query()->RecordCount(), count("select count(*)" + ofProduct));
  // Each line's amount is shown to the cent, so the total may differ from the exact one by a cent.
  EXPECT_NEAR(bom->FooterText(bom->ColumnOfField(bom->BomSet()->FundFld)).toDouble(),
              scalar("select sum(m.Price*b.Qty)" + ofProduct).toDouble(), 0.01);
  QTableView* lines = bom->View();
  const int code = bom->ColumnOfField(QStringLiteral("MaterialCode"));
  // Rows 0 and 1 must carry the two read-only line shades: row 0 the odd one and row 1 the even
  // one.
  for (int row : {0, 1}) {
    const QRect cell = lines->visualRect(lines->model()->index(row, code));
    EXPECT_TRUE(LooksLike(ShownColour(picture, &products, lines->viewport(), cell),
                          row == 0 ? TqxBillGrid::kOddReadOnly : TqxBillGrid::kEvenReadOnly)) << row;
  }
  modal.Then([&](QDialog* dlg) {
    dlg->show();
    KeepShot(dlg, QStringLiteral("product_editor"));
    showsRecord(dlg, productSet);
    return int(QDialog::Rejected);
  });
  products.ToolAction(QStringLiteral("修改"))->trigger();
  // Done confirms that both queued steps ran, the materials editor step and the product editor
  // step.
  EXPECT_TRUE(modal.Done());

  TProductBomSet lineSet;
  PickForBom(&lineSet);
  TMaterialsPickFrm* picker = TMaterialsPickFrm::Instance();
  ASSERT_NE(picker, nullptr);
  picker->Tree()->expandAll();
  KeepShot(picker, QStringLiteral("material_picker"));
  EXPECT_TRUE(picker->isVisible());
  // With no class chosen in its tree, the picker lists every material in the table.
  EXPECT_EQ(picker->Grid()->RowCount(), count(QStringLiteral("select count(*) from materials")));
  EXPECT_EQ(picker->Tree()->SelectedCode(), QString());
}

// Instantiates every TEST_P of the fixture through the project's macro. The IsPostgres branch
// above shows the tests run against more than one kind of database.
INSTANTIATE_DB_TEST(ItemsUiTest);

}  // namespace
