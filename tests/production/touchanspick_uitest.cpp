// The order pickers of the documents: which orders they offer, the search row and class tree,
// the keys, and what each variant writes into the document (a receipt line, the issue header),
// against stand-ins with the fields of the documents' line and header sets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "admin/captions.h"
#include "data/prompter.h"
#include "data/sql/queryset.h"
#include "masterdata/forms/classtree.h"
#include "production/forms/touchanpickgrid.h"
#include "production/forms/touchanspick4materialsoutfrm.h"
#include "production/forms/touchanspick4productsinfrm.h"
#include "production/forms/touchanspickfrm.h"
#include "production/productionuifixture.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"
#include "ui/grids/gridview.h"

namespace {

// The fields the receipt's line set and the issue's header set carry for an order.
void addProductFields(TQuerySet& set) {
  // The receipt and issue queries alias their product columns to exactly these names, so each
  // joined value lands in its field by name.
  set.AddField(TFieldType::Integer, QStringLiteral("TouchanId"), QStringLiteral("TouchanId"), true);
  set.AddField(TFieldType::Integer, QStringLiteral("ProductId"), QStringLiteral("ProductId"), true);
  for (const char* name : {"ProductCode", "ProductName", "ProductS1", "ProductS2", "ProductS3", "ProductS4", "ProductS5"})
    set.AddField(TFieldType::WideString, QLatin1String(name), QLatin1String(name), true, 50);
}

// Lines of a finished-product receipt, loaded as the receipt loads them.
class TReceiptLinesStandIn : public TQuerySet {
public:
  // Field order is DeleId, dlId, the product block, then Qty; the receipt test reads the first
  // eleven of these by name rather than by position.
  TReceiptLinesStandIn() {
    // The query fills DeleId from d.dlId, yet the receipt test expects DeleId 1 with dlId empty on
    // a freshly appended line, so the two fields are checked separately.
    AddField(TFieldType::Integer, QStringLiteral("DeleId"), QString(), false);
    AddField(TFieldType::Integer, QStringLiteral("dlId"), QStringLiteral("dlId"), true);
    addProductFields(*this);
    AddField(TFieldType::Float, QStringLiteral("Qty"), QStringLiteral("数量"), true);
  }
  // The tests pass master 0, and the fixture stores no receipt, so the set opens empty but with
  // the joined layout that the picker appends to.
  void OpenByMaster(int mastId) {
    Open(QStringLiteral("SELECT d.dlId AS DeleId, d.*, p.Id as ProductId, p.Code AS ProductCode, p.Name AS ProductName, "
                        "p.S1 AS ProductS1, p.S2 AS ProductS2, p.S3 AS ProductS3, p.S4 AS ProductS4, p.S5 AS ProductS5 "
                        "FROM productsindl d, touchans t, products p where d.TouchanId=t.Id and t.ProductId=p.Id and "
                        "MastId=:MastId order by d.dlId"),
         {DBParam(QStringLiteral("MastId"), mastId)});
  }
  // Reads a cell by row and field name straight from the query without moving the cursor; the
  // field must exist, because its lookup result is dereferenced unchecked.
  QVariant at(int row, const char* field) const { return Query()->ValueAt(row, Query()->FieldByName(QLatin1String(field))->Index()); }
};

// The header of a material issue, loaded as the issue loads it.
class TIssueHeaderStandIn : public TQuerySet {
public:
  // Carries the same product block as the receipt lines, placed between Code and Notes, so the
  // issue picker can fill it the same way.
  TIssueHeaderStandIn() {
    AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("ID"), true);
    AddField(TFieldType::WideString, QStringLiteral("Code"), QStringLiteral("单号"), true, 30);
    addProductFields(*this);
    AddField(TFieldType::WideString, QStringLiteral("Notes"), QStringLiteral("备注"), true, 50);
  }
  // Id 0 opens an empty header that the issue test appends to; id 1 loads the issue that test
  // inserts itself.
  void OpenById(int id) {
    Open(QStringLiteral("select o.*, t.ProductId, p.Id as ProductId, p.Code as ProductCode, p.Name as ProductName, "
                        "p.S1 as ProductS1, p.S2 as ProductS2, p.S3 as ProductS3, p.S4 as ProductS4, p.S5 as ProductS5 "
                        "from materialsout o, touchans t, products p where o.TouchanId=t.Id and t.ProductId=p.Id and o.Id=:Id"),
         {DBParam(QStringLiteral("Id"), id)});
  }
  // Reads the current record's value as text, so it also sees values written but not yet posted
  // while the header is in Insert or Edit state.
  QString text(const char* field) const { return Query()->FieldByName(QLatin1String(field))->AsString(); }
};

// Products 1 to 3 in classes 01, 0101 and 02 (lookup codes dj, fs, dx); orders 1 (not started),
// 2 and 5 (running; products 2 and 3), 3 (paused), 4 (completed).
class TouchansPickUiTest : public ProductionUiTest {
protected:
  void SetUp() override {
    ProductionUiTest::SetUp();
    // Stops when the base setup skipped this database or failed, so no rows are inserted against
    // an unusable connection.
    if (IsSkipped() || HasFatalFailure()) return;
    // The classes are inserted before the products filed under them.
    for (const char* code : {"01", "0101", "02"}) insertProductClass(QLatin1String(code));
    insertProduct(1, QStringLiteral("01"), QStringLiteral("dj"));
    // Product 2's name contains an apostrophe, so the name search for O'Ne must match the typed
    // quote literally.
    insertProduct(2, QStringLiteral("0101"), QStringLiteral("fs"), QStringLiteral("风扇 O'Neil"));
    insertProduct(3, QStringLiteral("02"), QStringLiteral("dx"));
    // Only orders 2 and 5 are Running, and those are the only ones the document pickers offer.
    insertOrder(1, 1, 10, TouchanStatus::NotStarted);
    insertOrder(2, 2, 20, TouchanStatus::Running);
    insertOrder(3, 1, 30, TouchanStatus::Paused);
    insertOrder(4, 2, 40, TouchanStatus::Completed);
    insertOrder(5, 3, 50, TouchanStatus::Running);
  }
  // Walks every tree item and makes the first one with a matching node code current. An empty code
  // selects the node whose code is empty, which the test uses to lift the class filter.
  static void selectClass(QTreeWidget* tree, const QString& code) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (TClassTree::NodeCode(*it) == code) return tree->setCurrentItem(*it);
    // Reached only when no node matched; it records a non-fatal failure, so the test goes on.
    ADD_FAILURE() << "no class " << code.toStdString();
  }
  // The ids of the orders the picker's set currently shows, in the order it shows them.
  static QList<int> offered(const TTouchansPickFrm& picker) { return shownIds(picker.TouchanSet()->Query()); }
};

TEST_P(TouchansPickUiTest, OffersTheRunningOrdersNarrowedByClassAndSearchRow) {
  TTouchansPickFrm picker;
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("投产搜索"));
  EXPECT_EQ(picker.Grid()->Tag(), 13);
  // Orders 1 (not started), 3 (paused) and 4 (completed) are left out.
  EXPECT_EQ(offered(picker), (QList<int>{2, 5}));
  QStringList items;
  // The column list must equal the product captions for Code, Name and S1 to S5, in that order.
  for (int i = 0; i < picker.ComboBox1()->count(); ++i) items << picker.ComboBox1()->itemText(i);
  QStringList expected;
  for (const char* f : {"Code", "Name", "S1", "S2", "S3", "S4", "S5"}) expected << ProductCaption(QLatin1String(f));
  EXPECT_EQ(items, expected);
  // No search column is chosen at the start, and both edits are empty.
  EXPECT_EQ(picker.ComboBox1()->currentIndex(), -1);
  EXPECT_TRUE(picker.Edit1()->text().isEmpty() && picker.Edit2()->text().isEmpty());

  // Selecting a tree node refilters at once, without any button.
  selectClass(picker.Tree(), QStringLiteral("01"));  // with its subclass 0101
  EXPECT_EQ(offered(picker), QList<int>{2});
  selectClass(picker.Tree(), QStringLiteral("02"));
  EXPECT_EQ(offered(picker), QList<int>{5});
  selectClass(picker.Tree(), QString());
  EXPECT_EQ(offered(picker), (QList<int>{2, 5}));

  // The lookup code dx belongs to product 3, so only order 5 remains.
  picker.Edit1()->setText(QStringLiteral("DX"));  // the lookup code, letter case aside
  EXPECT_EQ(offered(picker), QList<int>{5});
  picker.Edit1()->clear();
  // Index 1 is Name because the items follow the caption order checked above.
  picker.ComboBox1()->setCurrentIndex(1);  // 品名
  // Only product 2's name contains O'Ne, so only order 2 passes.
  picker.Edit2()->setText(QStringLiteral("O'Ne"));
  EXPECT_EQ(offered(picker), QList<int>{2});
  // Choosing another column writes the value into that column's criterion at once; the name
  // criterion typed before stays in force.
  picker.ComboBox1()->setCurrentIndex(0);  // 货号
  EXPECT_TRUE(offered(picker).isEmpty());  // no code contains O'Ne
  // Code now holds P2 while the name criterion O'Ne is still in force; product 2 meets both.
  picker.Edit2()->setText(QStringLiteral("P2"));
  EXPECT_EQ(offered(picker), QList<int>{2});
  picker.Edit2()->setText(QStringLiteral("P3"));
  EXPECT_TRUE(offered(picker).isEmpty());  // P3 is no fan
  // None of the filtering above raised a prompt.
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_P(TouchansPickUiTest, ReceiptPickAppendsALineForTheOrderEachTime) {
  TReceiptLinesStandIn lines;
  // Opens an empty line set for the pick to append to.
  lines.OpenByMaster(0);
  int focused = 0;
  // The lambda counts calls of the callback handed to the picker; one pick should make exactly one
  // call.
  TTouchanspick4ProductsinFrm* picker = ShowTouchanPickForProductsIn(&lines, [&] { ++focused; });
  // The QPointer turns null once the picker is deleted, which shows after freeClosed whether the
  // pick closed the window.
  QPointer<TTouchanspick4ProductsinFrm> alive(picker);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->focusWidget(), picker->Edit1());
  // Puts the picker's set on order 2 before Button1 picks it.
  go(picker->TouchanSet()->Query(), 2);
  picker->Button1()->click();
  freeClosed();
  EXPECT_TRUE(alive.isNull());  // gone after its pick
  EXPECT_EQ(focused, 1);
  // The pick appends exactly one line and posts it, leaving the set in Browse state.
  ASSERT_EQ(lines.Query()->RecordCount(), 1);
  EXPECT_EQ(lines.Query()->State(), TDataSetState::Browse);
  // Expected values line up with the field names below. Null entries accept either null or empty
  // text, and S1 and S5 hold product 2's fixture values.
  const QVariantList expected = {1, QVariant(), 2, 2, "P2", "风扇 O'Neil", "规格2", QVariant(), QVariant(), QVariant(), "台"};
  const char* fields[] = {"DeleId", "dlId", "TouchanId", "ProductId", "ProductCode", "ProductName",
                          "ProductS1", "ProductS2", "ProductS3", "ProductS4", "ProductS5"};
  // 11 is the length of both arrays.
  for (int i = 0; i < 11; ++i) {
    const QVariant v = lines.at(0, fields[i]);
    if (expected[i].isNull())
      EXPECT_TRUE(v.isNull() || v.toString().isEmpty()) << fields[i];
    else
      EXPECT_EQ(v.toString(), expected[i].toString()) << fields[i];
  }

  // The same order again, by a double-click this time: a second line.
  picker = ShowTouchanPickForProductsIn(&lines);
  go(picker->TouchanSet()->Query(), 2);
  // A double-click on the grid view makes the same pick as Button1.
  emit static_cast<TGridView*>(picker->Grid()->View())->DoubleClicked();
  // Picking an order that is already on the receipt still adds a second line.
  ASSERT_EQ(lines.Query()->RecordCount(), 2);
  EXPECT_EQ(lines.at(1, "TouchanId").toInt(), 2);
  // This picker was shown without a callback, so the count stays at 1.
  EXPECT_EQ(focused, 1);
}

TEST_P(TouchansPickUiTest, IssuePickNamesTheOrderInTheHeaderAndLeavesItUnsaved) {
  TIssueHeaderStandIn header;
  header.OpenById(0);
  header.Query()->Append();  // a new issue, as the document window starts one
  // A value set before the pick must survive it, as the Notes check at the end shows.
  header.Query()->FieldByName(QStringLiteral("Notes"))->SetAsString(QStringLiteral("车间一"));
  int focused = 0;
  TTouchanspick4MaterialsoutFrm* picker = ShowTouchanPickForMaterialsOut(&header, [&] { ++focused; });
  // QTest only reaches the focused widget when its window is active, hence the activation first.
  QApplication::setActiveWindow(picker);
  go(picker->TouchanSet()->Query(), 5);
  picker->Grid()->View()->setFocus();
  // Return on the grid picks the current order, order 5, which names product 3.
  QTest::keyClick(picker->Grid()->View(), Qt::Key_Return);
  EXPECT_EQ(focused, 1);
  // The header stays in Insert state, because the pick writes the fields without posting them.
  EXPECT_EQ(header.Query()->State(), TDataSetState::Insert);
  EXPECT_EQ(header.text("TouchanId"), QStringLiteral("5"));
  EXPECT_EQ(header.text("ProductId"), QStringLiteral("3"));
  EXPECT_EQ(header.text("ProductCode"), QStringLiteral("P3"));
  EXPECT_EQ(header.text("ProductName"), QStringLiteral("产品3"));
  EXPECT_EQ(header.text("ProductS1"), QStringLiteral("规格3"));
  EXPECT_EQ(header.text("Notes"), QStringLiteral("车间一"));

  // A stored issue: its header goes into edit and takes the order chosen now.
  insertMaterialsOut(1, 1, false, 2);
  TIssueHeaderStandIn stored;
  stored.OpenById(1);
  ASSERT_EQ(stored.text("ProductCode"), QStringLiteral("P2"));
  picker = ShowTouchanPickForMaterialsOut(&stored);
  go(picker->TouchanSet()->Query(), 5);
  picker->Button1()->click();
  // The picker puts the stored record into Edit state before writing order 5's fields.
  EXPECT_EQ(stored.Query()->State(), TDataSetState::Edit);
  EXPECT_EQ(stored.text("TouchanId"), QStringLiteral("5"));
  EXPECT_EQ(stored.text("ProductCode"), QStringLiteral("P3"));
  EXPECT_EQ(count(QStringLiteral("select TouchanId from materialsout where Id=1")), 2);  // the window saves it
}

TEST_P(TouchansPickUiTest, NothingToPickOrNoDocumentLeftIsSaid) {
  // Held in a unique_ptr so the lines can be destroyed while the picker stays open.
  auto lines = std::make_unique<TReceiptLinesStandIn>();
  lines->OpenByMaster(0);
  TTouchanspick4ProductsinFrm* picker = ShowTouchanPickForProductsIn(lines.get());
  QPointer<TTouchanspick4ProductsinFrm> alive(picker);
  // No order matches, so Button1 reports that there is nothing to pick and keeps the window open.
  picker->Edit1()->setText(QStringLiteral("no such"));
  picker->Button1()->click();
  EXPECT_EQ(prompter.Texts(), QStringList{"列表中没有投产可供选择."});
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(lines->Query()->RecordCount(), 0);

  picker->Edit1()->clear();
  lines.reset();  // the receipt was closed meanwhile
  // Clears the earlier prompt, so the next check sees only the new message.
  prompter.shown.clear();
  // Orders are listed again, but the target set is gone, so the picker reports the closed receipt
  // instead.
  picker->Button1()->click();
  EXPECT_EQ(prompter.Texts(), QStringList{"要加入投产的成品入库单已经关闭."});

  // Escape and "关闭" close.
  QApplication::setActiveWindow(picker);
  // Escape pressed in the search edit closes the picker, and freeClosed then frees it.
  QTest::keyClick(picker->Edit1(), Qt::Key_Escape);
  freeClosed();
  EXPECT_TRUE(alive.isNull());
  TReceiptLinesStandIn other;
  other.OpenByMaster(0);
  // Reuses the QPointer to watch a second picker, this one closed by Button2.
  alive = ShowTouchanPickForProductsIn(&other);
  alive->Button2()->click();
  freeClosed();
  EXPECT_TRUE(alive.isNull());
}

INSTANTIATE_DB_TEST(TouchansPickUiTest);

}  // namespace
