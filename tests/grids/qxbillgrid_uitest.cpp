// The lines grid: Enter navigation and OnLastCellEnter, editing by column (post on leaving),
// the colours of read-only cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include "gridtestdata.h"
#include "testsupport/scriptedprompter.h"
#include "ui/base/command.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"
#include "ui/grids/qxbillgrid.h"
#include "ui/uitestkeys.h"

namespace {

// Columns: 0 dlId, 1 MaterialCode (read-only field), 2 Qty, 3 Price, 4 Fund (read-only column),
// 5 dlNote, 6 Remark (hidden column).
std::unique_ptr<TDataSet> lines(int count) {
  auto ds = std::make_unique<TDataSet>();
  ds->AddField(TFieldType::Integer, QStringLiteral("dlId"));
  ds->AddField(TFieldType::String, QStringLiteral("MaterialCode"), QStringLiteral("编码"), true, 10)->SetReadOnly(true);
  ds->AddField(TFieldType::Float, QStringLiteral("Qty"), QStringLiteral("数量"));
  ds->AddField(TFieldType::Float, QStringLiteral("Price"), QStringLiteral("单价"));
  ds->AddField(TFieldType::Float, QStringLiteral("Fund"), QStringLiteral("金额"));
  ds->AddField(TFieldType::String, QStringLiteral("dlNote"), QStringLiteral("备注"), true, 20);
  ds->AddField(TFieldType::String, QStringLiteral("Remark"), QStringLiteral("说明"), true, 20);
  ds->BeginLoad();
  for (int i = 0; i < count; ++i) {
    const qint64 r = ds->NewLoadRow();
    ds->LoadInt(r, 0, i + 1);
    ds->LoadText(r, 1, QStringLiteral("M%1").arg(i + 1));
    ds->LoadFloat(r, 2, i + 1);
  }
  ds->EndLoad();
  return ds;
}

class BillGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    grid.SetDataSet(ds.get());
    grid.SetColumnReadOnly(QStringLiteral("Fund"), true);
    grid.Columns()[6].Visible = false;
    grid.ColumnsChanged();
    grid.SetOnLastCellEnter([this] { ++lastCellCalls; });
  }
  void at(int row, int column) { grid.View()->setCurrentIndex(grid.View()->model()->index(row, column)); }
  QPair<int, int> cell() const { return {grid.View()->currentIndex().row(), grid.View()->currentIndex().column()}; }

  ScriptedPrompter prompter;
  std::unique_ptr<TDataSet> ds = lines(3);
  TqxBillGrid grid;
  int lastCellCalls = 0;
};

struct EnterCase {
  int row, column;       // where Enter is pressed
  int toRow, toColumn;   // where the cursor ends
  int lastCellCalls;
};

class EnterTest : public BillGridTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, MovesToTheNextEditableCell) {
  const EnterCase& c = GetParam();
  at(c.row, c.column);
  grid.EnterPressed();
  EXPECT_EQ(cell(), qMakePair(c.toRow, c.toColumn));
  EXPECT_EQ(ds->RecNo(), c.toRow + 1);
  EXPECT_EQ(lastCellCalls, c.lastCellCalls);
}

INSTANTIATE_TEST_SUITE_P(Cells, EnterTest,
                         ::testing::Values(EnterCase{0, 0, 0, 2, 0},    // past the read-only field's column
                                           EnterCase{0, 2, 0, 3, 0},
                                           EnterCase{0, 3, 0, 5, 0},    // past the read-only column
                                           EnterCase{0, 5, 1, 2, 0},    // hidden column skipped: next line
                                           EnterCase{1, 1, 1, 2, 0},
                                           EnterCase{2, 5, 2, 5, 1},    // last cell of the last line
                                           EnterCase{2, 2, 2, 3, 0}));

TEST_F(BillGridTest, EnterOnTheLastCellWithoutHandlerDoesNothing) {
  grid.SetOnLastCellEnter({});
  at(2, 5);
  grid.EnterPressed();
  EXPECT_EQ(cell(), qMakePair(2, 5));
  EXPECT_EQ(ds->RecordCount(), 3);
}

// The usual handler appends a line; the new line shows at once and Enter goes on there.
TEST_F(BillGridTest, LastCellHandlerAppendsALine) {
  grid.SetOnLastCellEnter([this] { ds->Append(); });
  at(2, 5);
  grid.EnterPressed();
  EXPECT_EQ(ds->State(), TDataSetState::Insert);
  EXPECT_EQ(grid.View()->model()->rowCount(), 4);
  EXPECT_EQ(cell().first, 3);
}

TEST_F(BillGridTest, EnterKeyIsTheGridsOwnAndTheOwnerStillSeesIt) {
  QList<int> keys;
  grid.SetOnKeyDown([&](QKeyEvent* e) { keys << e->key(); });
  at(0, 2);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(grid.View(), &enter);
  EXPECT_EQ(cell(), qMakePair(0, 3));
  EXPECT_EQ(keys, QList<int>{Qt::Key_Return});
}

// Leaving a changed column posts the line; a new line is left to its owner.
TEST_F(BillGridTest, LeavingAnEditedColumnPostsTheLine) {
  at(1, 2);
  QAbstractItemModel* model = grid.View()->model();
  ASSERT_TRUE(model->setData(model->index(1, 2), QStringLiteral("9.5")));
  EXPECT_EQ(ds->State(), TDataSetState::Edit);
  at(1, 3);
  EXPECT_EQ(ds->State(), TDataSetState::Browse);
  EXPECT_EQ(ds->ValueAt(1, 2).toDouble(), 9.5);

  ds->Append();
  at(3, 2);
  ASSERT_TRUE(model->setData(model->index(3, 2), QStringLiteral("4")));
  at(3, 3);
  EXPECT_EQ(ds->State(), TDataSetState::Insert);
}

TEST_F(BillGridTest, ReadOnlyCellsAreCreamAndLightGreenByLine) {
  auto* delegate = qobject_cast<TGridDelegate*>(grid.View()->itemDelegate());
  ASSERT_TRUE(delegate && delegate->BackgroundOf);
  QAbstractItemModel* model = grid.View()->model();
  const QColor cream(255, 251, 240), green(192, 220, 192), white(Qt::white);
  EXPECT_EQ(delegate->BackgroundOf(model->index(0, 1)), cream);  // record 1: read-only field
  EXPECT_EQ(delegate->BackgroundOf(model->index(1, 1)), green);  // record 2
  EXPECT_EQ(delegate->BackgroundOf(model->index(2, 4)), cream);  // read-only column
  EXPECT_EQ(delegate->BackgroundOf(model->index(1, 2)), white);
  grid.SetColumnReadOnly(QStringLiteral("Qty"), true);
  EXPECT_EQ(delegate->BackgroundOf(model->index(1, 2)), green);
}

// With the focus in the grid an editable cell has its editor open; typing and Enter store the
// value, post the line and open the editor of the next editable cell.
TEST_F(BillGridTest, TypingIntoTheAlwaysShownEditor) {
  grid.resize(600, 300);
  uitest::showActive(&grid);
  uitest::focus(grid.View());
  at(0, 0);
  at(0, 2);
  auto* editor = qobject_cast<QLineEdit*>(uitest::focused());
  ASSERT_TRUE(editor);
  editor->selectAll();
  uitest::type(QStringLiteral("12"));
  uitest::enter();
  EXPECT_EQ(ds->ValueAt(0, 2).toDouble(), 12.0);
  EXPECT_EQ(ds->State(), TDataSetState::Browse);
  EXPECT_EQ(cell(), qMakePair(0, 3));
  EXPECT_TRUE(qobject_cast<QLineEdit*>(uitest::focused()));

  at(0, 1);  // read-only: no editor
  EXPECT_FALSE(qobject_cast<QLineEdit*>(uitest::focused()));
}

struct TypingCase {
  const char* name;
  int column;
  const char* typed;
  const char* shown;  // the editor's text after typing
  QVariant stored;    // invalid: the cell keeps its value
};

// Number cells take what a number box takes: letters, blanks, a second point and digits past
// what the field holds are refused as they are typed; a lone sign is dropped when the cell is
// left. Text cells take anything. Nothing is ever reported.
TEST_F(BillGridTest, NumberCellsTakeOnlyNumbers) {
  const TypingCase cases[] = {
      {"letters in a decimal", 2, "1x2.5abc", "12.5", 12.5},
      {"a sign and a second point", 2, "-3.2.5", "-3.25", -3.25},
      {"a point in a whole number", 0, "4.5", "45", qlonglong(45)},
      {"a whole number past the range", 0, "99999999999999999999", "999999999999999999",
       qlonglong(999999999999999999)},
      {"a lone sign", 2, "-", "-", QVariant()},
      {"a text cell", 5, "a 1.x", "a 1.x", QStringLiteral("a 1.x")},
  };
  QStringList defects;
  const ErrorHandler previous = SetErrorHandler([&](const QString&, const QString& m) { defects << m; });
  grid.resize(600, 300);
  uitest::showActive(&grid);
  uitest::focus(grid.View());
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QVariant before = ds->ValueAt(0, c.column);
    at(0, 1);  // a read-only cell first, so that entering the column opens its editor
    at(0, c.column);
    auto* editor = qobject_cast<QLineEdit*>(uitest::focused());
    ASSERT_TRUE(editor);
    editor->selectAll();
    uitest::type(QString::fromUtf8(c.typed));
    EXPECT_EQ(editor->text(), QString::fromUtf8(c.shown));
    uitest::enter();
    EXPECT_EQ(ds->State(), TDataSetState::Browse);
    EXPECT_EQ(ds->ValueAt(0, c.column), c.stored.isValid() ? c.stored : before);
  }
  SetErrorHandler(previous);
  EXPECT_TRUE(defects.isEmpty()) << defects.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(BillGridTest, ReadOnlyGridOpensNoEditor) {
  grid.resize(600, 300);
  uitest::showActive(&grid);
  uitest::focus(grid.View());
  grid.SetReadOnly(true);
  at(0, 2);
  EXPECT_FALSE(qobject_cast<QLineEdit*>(uitest::focused()));
  EXPECT_FALSE(grid.View()->model()->flags(grid.View()->model()->index(0, 2)) & Qt::ItemIsEditable);
}

}  // namespace
