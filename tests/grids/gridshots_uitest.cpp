// The grids as they are painted: each kind over a hundred thousand rows, the lines grid while
// editing, a grid with two-level titles and sort markers, and a list opened with its saved layout.
// Each test checks what its picture shows (markers, sums, the current row and its colour, the
// open editor, the shaded read-only cells); the pictures are written only when MOCHUAN_SHOTS_DIR
// names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "gridtestdata.h"
#include "testsupport/testdb.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/griddelegate.h"
#include "ui/grids/gridfooter.h"
#include "ui/grids/gridheader.h"
#include "ui/grids/qxbillgrid.h"
#include "ui/grids/qxdbgrid.h"
#include "ui/grids/qxgridcx.h"
#include "ui/uitestkeys.h"
#include "testsupport/shots.h"

namespace {

constexpr int kRows = 100000;

// The window as painted now, for the checks; kept as a picture too when MOCHUAN_SHOTS_DIR is set.
QImage shoot(QWidget* w, const char* name) {
  QApplication::processEvents();
  if (!qEnvironmentVariable("MOCHUAN_SHOTS_DIR").isEmpty()) EXPECT_TRUE(KeepShot(w, QString::fromLatin1(name)));
  return w->grab().toImage();
}

// The colour a cell shows in `picture`, a grab of `window`.
QColor cellColour(const QImage& picture, const QWidget* window, const TqxGridBase* grid, int row, int column) {
  const QTableView* view = grid->View();
  return ShownColour(picture, window, view->viewport(), view->visualRect(view->model()->index(row, column)));
}

QColor highlight(const TqxGridBase* grid) { return grid->View()->palette().color(QPalette::Highlight); }

// What the title of each visible column shows as sort marker: "" none, else "asc" or "desc" with
// the rank among the marked columns, as "desc 1".
QStringList markers(const TqxGridBase* grid) {
  const auto* header = static_cast<const TGridHeader*>(grid->View()->horizontalHeader());
  QStringList out;
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    const TGridHeader::Marker m = header->MarkerOf ? header->MarkerOf(c) : TGridHeader::Marker();
    out << (m.Direction == 0 ? QString()
                             : QStringLiteral("%1 %2").arg(m.Direction == 1 ? "asc" : "desc").arg(m.Rank));
  }
  return out;
}

// The sort arrow each visible title shows in `picture`, found by its dark pixels at the title's
// right end: "asc" when they widen downwards (the tip up), "desc" when they narrow, "" for none.
QStringList arrows(const QImage& picture, const QWidget* window, const TqxGridBase* grid) {
  const auto* header = static_cast<const TGridHeader*>(grid->View()->horizontalHeader());
  QStringList out;
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    const int right = header->sectionViewportPosition(c) + header->sectionSize(c) - 1 - 4;
    const int mid = header->MultiTitle() ? header->height() * 3 / 4 : header->height() / 2;
    int above = 0, below = 0;
    for (int y = mid - 4; y <= mid + 4; ++y)
      for (int x = right - 8; x <= right + 1; ++x)
        if (y != mid && qGray(picture.pixel(header->mapTo(window, QPoint(x, y)))) < 110)
          ++(y < mid ? above : below);
    out << (above + below < 4 ? QString() : below > above ? QStringLiteral("asc") : QStringLiteral("desc"));
  }
  return out;
}

// A sum as the footer shows it: the whole part, then the cents without trailing zeros.
QString centsText(qint64 cents) {
  QString text = QString::number(cents / 100);
  if (cents % 100 == 0) return text;
  text += QStringLiteral(".%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
  return text.endsWith(QLatin1Char('0')) ? text.chopped(1) : text;
}

// Sums of a number column counted apart from the grid: whole numbers, or cents.
qint64 columnSum(const TDataSet* ds, const QString& fieldName, int scale = 1) {
  const int f = ds->FieldByName(fieldName)->Index();
  qint64 sum = 0;
  for (int r = 0; r < ds->RecordCount(); ++r) sum += qRound64(ds->ValueAt(r, f).toDouble() * scale);
  return sum;
}

// A window as the list windows hold their grid.
template <typename Grid>
struct Window {
  explicit Window(const QString& title) {
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(4, 4, 4, 4);
    grid = new Grid(&window);
    layout->addWidget(grid);
    window.resize(760, 420);
  }
  QWidget window;
  Grid* grid;
};

TEST(GridShots, FirstKindWithAHundredThousandRows) {
  gridtest::OperatorScope sa(QStringLiteral("sa"));
  auto ds = gridtest::synthetic(kRows);
  Window<TqxDBGrid> w(QStringLiteral("收料单查询"));
  w.grid->SetDataSet(ds.get());
  uitest::showActive(&w.window);
  EXPECT_EQ(w.grid->View()->model()->rowCount(), kRows);
  // Two title clicks on the name, one on the quantity: name descending, then quantity.
  QHeaderView* header = w.grid->View()->horizontalHeader();
  emit header->sectionClicked(2);
  emit header->sectionClicked(2);
  emit header->sectionClicked(4);
  EXPECT_EQ(ds->Sort(), QStringLiteral("Name DESC , Qty"));
  w.grid->SetColumnSum(QStringLiteral("Qty"));
  ds->SetRecNo(kRows / 2);
  uitest::focus(w.grid->View());
  const QImage picture = shoot(&w.window, "dbgrid_100k");

  EXPECT_EQ(markers(w.grid), (QStringList{"", "", "desc 1", "", "asc 2", "", "", ""}));
  EXPECT_EQ(arrows(picture, &w.window, w.grid), (QStringList{"", "", "desc", "", "asc", "", "", ""}));
  EXPECT_TRUE(w.grid->findChild<TGridFooter*>()->isVisible());
  EXPECT_EQ(w.grid->FooterText(4), QString::number(columnSum(ds.get(), QStringLiteral("Qty"))));
  EXPECT_EQ(w.grid->FooterText(3), QString());
  // The current record is scrolled into sight, and only its current cell shows highlighted.
  const QModelIndex current = w.grid->View()->currentIndex();
  EXPECT_EQ(current.row(), kRows / 2 - 1);
  EXPECT_TRUE(w.grid->View()->viewport()->rect().contains(w.grid->View()->visualRect(current)));
  const auto shown = [&](int column) { return cellColour(picture, &w.window, w.grid, current.row(), column); };
  EXPECT_TRUE(LooksLike(shown(current.column()), highlight(w.grid)));
  EXPECT_TRUE(Differs(shown(current.column() + 1), highlight(w.grid)));
}

TEST(GridShots, LinesGridWhileEditing) {
  auto ds = gridtest::synthetic(kRows);
  Window<TqxBillGrid> w(QStringLiteral("原材料入库单"));
  w.grid->SetDataSet(ds.get());
  for (const char* f : {"Id", "Code", "Name", "Spec"}) w.grid->SetColumnReadOnly(QString::fromLatin1(f), true);
  w.grid->SetColumnSum(QStringLiteral("Qty"));
  w.grid->SetColumnSum(QStringLiteral("Price"));
  uitest::showActive(&w.window);
  uitest::focus(w.grid->View());
  ds->SetRecNo(3);
  w.grid->View()->setCurrentIndex(w.grid->View()->model()->index(2, 4));  // editor opens on Qty
  const QImage picture = shoot(&w.window, "billgrid_100k");

  QTableView* view = w.grid->View();
  const auto* delegate = qobject_cast<TGridDelegate*>(view->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  QWidget* editor = delegate->OpenEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(view->visualRect(view->model()->index(2, 4)).contains(editor->geometry().center()));
  EXPECT_EQ(editor->property("text").toString(), view->model()->index(2, 4).data().toString());
  // Read-only cells cream and light green by line; editable ones keep the plain background.
  const QColor plain = view->palette().color(QPalette::Base);
  for (int column : {0, 1, 3}) {
    EXPECT_TRUE(LooksLike(cellColour(picture, &w.window, w.grid, 0, column), TqxBillGrid::kOddReadOnly)) << column;
    EXPECT_TRUE(LooksLike(cellColour(picture, &w.window, w.grid, 1, column), TqxBillGrid::kEvenReadOnly)) << column;
  }
  for (int row : {0, 1}) EXPECT_TRUE(LooksLike(cellColour(picture, &w.window, w.grid, row, 5), plain)) << row;
  EXPECT_EQ(w.grid->FooterText(4), QString::number(columnSum(ds.get(), QStringLiteral("Qty"))));
  EXPECT_EQ(w.grid->FooterText(5), centsText(columnSum(ds.get(), QStringLiteral("Price"), 100)));
}

TEST(GridShots, TwoLevelTitlesAndWholeRowSelection) {
  auto ds = gridtest::synthetic(200);
  ds->FieldByName(QStringLiteral("Code"))->SetDisplayLabel(QStringLiteral("物料|编码"));
  ds->FieldByName(QStringLiteral("Name"))->SetDisplayLabel(QStringLiteral("物料|名称"));
  ds->FieldByName(QStringLiteral("Spec"))->SetDisplayLabel(QStringLiteral("物料|规格"));
  ds->FieldByName(QStringLiteral("Qty"))->SetDisplayLabel(QStringLiteral("数量|需求"));
  ds->FieldByName(QStringLiteral("Price"))->SetDisplayLabel(QStringLiteral("数量|库存"));
  Window<TqxDBGrid> w(QStringLiteral("物料需求表"));
  w.grid->SetMultiTitle(true);
  w.grid->SetRowSelect(true);
  w.grid->SetReadOnly(true);
  w.grid->SetDataSet(ds.get());
  emit w.grid->View()->horizontalHeader()->sectionClicked(1);
  uitest::showActive(&w.window);
  uitest::focus(w.grid->View());
  ds->SetRecNo(4);
  EXPECT_EQ(w.grid->View()->currentIndex().row(), 3);
  const QImage picture = shoot(&w.window, "dbgrid_multititle");

  auto* header = static_cast<TGridHeader*>(w.grid->View()->horizontalHeader());
  EXPECT_TRUE(header->MultiTitle());
  EXPECT_EQ(w.grid->VisibleCaptions(), (QStringList{"序号", "物料|编码", "物料|名称", "物料|规格", "数量|需求",
                                                   "数量|库存", "日期", "备注"}));
  EXPECT_EQ(markers(w.grid), (QStringList{"", "asc 1", "", "", "", "", "", ""}));
  EXPECT_EQ(arrows(picture, &w.window, w.grid), (QStringList{"", "asc", "", "", "", "", "", ""}));
  // The group's title stands over its columns in one piece: in the upper half of the title row no
  // line parts 名称 from 规格, in the lower half one does; between 规格 and 需求 (two groups) both do.
  const auto parted = [&](int column, double depth) {
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column);
    const int y = int(header->height() * depth);
    const int face = qGray(picture.pixel(header->mapTo(&w.window, QPoint(edge - 8, y))));
    for (int x = edge - 2; x <= edge + 1; ++x)
      if (qGray(picture.pixel(header->mapTo(&w.window, QPoint(x, y)))) < face - 20) return true;
    return false;
  };
  EXPECT_FALSE(parted(2, 0.25));
  EXPECT_TRUE(parted(2, 0.75));
  EXPECT_TRUE(parted(3, 0.25));
  EXPECT_TRUE(parted(3, 0.75));
  // Whole-row selection: every cell of the current row shows highlighted, of the row below none.
  for (int column = 0; column < 8; ++column) {
    EXPECT_TRUE(LooksLike(cellColour(picture, &w.window, w.grid, 3, column), highlight(w.grid))) << column;
    EXPECT_TRUE(Differs(cellColour(picture, &w.window, w.grid, 4, column), highlight(w.grid))) << column;
  }

  w.grid->PopupMenuQx()->AddMenuItem(QStringLiteral("-"), {}, true);
  w.grid->PopupMenuQx()->AddMenuItem(QStringLiteral("刷新"), {}, true);
  w.grid->PopupButtonClick(w.grid);
  shoot(w.grid->PopupMenuQx(), "grid_popupmenu");
  EXPECT_TRUE(w.grid->PopupMenuQx()->isVisible());
  QStringList entries;
  for (const QAction* a : w.grid->PopupMenuQx()->actions())
    if (a->isVisible()) entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(entries, (QStringList{"刷新", "-", "排序", "-", "列选择", "保存表格样式", "-", "导出到Excel文档",
                                  "导出到Html网页文件"}));
  w.grid->PopupMenuQx()->close();
}

class GridShotsDb : public DbTest {};

// The materials list: nothing shows until a layout exists; the saved one shows on reopening.
TEST_P(GridShotsDb, SecondKindWithItsSavedLayout) {
  gridtest::OperatorScope sa(QStringLiteral("sa"));
  auto ds = gridtest::synthetic(kRows);
  {
    Window<TqxGridcx> w(QStringLiteral("原材料列表"));
    w.grid->SetDataSet(ds.get());
    w.grid->SetTag(990);
    w.grid->LoadLayout(990);
    uitest::showActive(&w.window);
    const QImage picture = shoot(&w.window, "gridcx_without_layout");
    EXPECT_TRUE(w.grid->VisibleCaptions().isEmpty());
    // Nothing at all is drawn over the list's background.
    QWidget* cells = w.grid->View()->viewport();
    const QRgb base = w.grid->View()->palette().color(QPalette::Base).rgb();
    int drawn = 0;
    for (int y = 1; y < cells->height() - 1; ++y)
      for (int x = 1; x < cells->width() - 1; ++x)
        drawn += picture.pixel(cells->mapTo(&w.window, QPoint(x, y))) != base;
    EXPECT_EQ(drawn, 0);
    w.grid->SetLayout(QStringLiteral("Code=True80\r\nName=True90\r\nSpec=True90\r\nQty=True60\r\nPrice=True70\r\nStamp=False88\r\nNotes=True140\r\n"));
    w.grid->SaveLayoutClick();
  }
  Window<TqxGridcx> w(QStringLiteral("原材料列表"));
  w.grid->SetDataSet(ds.get());
  w.grid->LoadLayout(990);
  uitest::showActive(&w.window);
  ds->SetRecNo(12);
  uitest::focus(w.grid->View());
  EXPECT_EQ(w.grid->RowCount(), kRows);
  EXPECT_EQ(w.grid->SelectedCount(), 1);
  const QImage picture = shoot(&w.window, "gridcx_saved_layout");

  EXPECT_EQ(w.grid->VisibleCaptions(), (QStringList{"编码", "名称", "规格", "数量", "单价", "备注"}));
  QHeaderView* header = w.grid->View()->horizontalHeader();
  QList<int> widths;
  for (int v = 0; v < header->count(); ++v)
    if (!header->isSectionHidden(header->logicalIndex(v))) widths << header->sectionSize(header->logicalIndex(v));
  EXPECT_EQ(widths, (QList<int>{80, 90, 90, 60, 70, 140}));
  // The twelfth record's whole row is selected and shows so; the row above it does not.
  EXPECT_TRUE(w.grid->IsRowSelected(11));
  for (int v = 0; v < header->count(); ++v) {
    const int column = header->logicalIndex(v);
    if (header->isSectionHidden(column)) continue;
    EXPECT_TRUE(LooksLike(cellColour(picture, &w.window, w.grid, 11, column), highlight(w.grid))) << column;
    EXPECT_TRUE(Differs(cellColour(picture, &w.window, w.grid, 10, column), highlight(w.grid))) << column;
  }
}

INSTANTIATE_DB_TEST(GridShotsDb);

}  // namespace
