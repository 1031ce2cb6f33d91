// The material requirement list window: its columns and titles, the colours of short materials
// and of those falling below their lower limit (also after a sort and a filter), the whole-row
// highlight, "查询", and the main menu's entries that open it and the progress window.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "app/mainfrm.h"
#include "production/forms/mrlgrid.h"
#include "production/forms/mrlreportfrm.h"
#include "production/forms/toureportfrm.h"
#include "production/mrlset.h"
#include "production/reportsuifixture.h"
#include "support/productinfo.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/gridheader.h"
#include "ui/uitestkeys.h"

namespace {

class MRLReportTest : public ReportsUiTest {
protected:
  // The material code of each row as the grid shows it.
  static QStringList codes(const TMRLGrid* grid) {
    const TMRLSet* set = grid->MRLSet();
    QStringList out;
    for (int r = 0; r < set->DataSet()->RecordCount(); ++r)
      out << set->DataSet()->ValueAt(r, set->MaterialCodeFld->Index()).toString();
    return out;
  }
  // What each row shows in its first and last visible column: "red", "amber", "" (white) or
  // "current" (the highlighted current row).
  static QStringList colours(const QImage& picture, const QWidget* window, const TMRLGrid* grid) {
    QStringList out;
    const int last = grid->VisibleCaptions().size() - 1;
    const QColor highlight = grid->View()->palette().color(QPalette::Highlight);
    for (int r = 0; r < grid->View()->model()->rowCount(); ++r) {
      QStringList seen;
      for (int column : {0, last}) {
        const QColor c = cellColour(picture, window, grid, r, column);
        seen << (NearColour(c, TMRLGrid::kShortage)     ? QStringLiteral("red")
                 : NearColour(c, TMRLGrid::kBelowLimit) ? QStringLiteral("amber")
                 : NearColour(c, Qt::white)             ? QString()
                 : NearColour(c, highlight)             ? QStringLiteral("current")
                                                        : c.name());
      }
      EXPECT_EQ(seen[0], seen[1]) << "row " << r << " is not one colour";
      out << seen[0];
    }
    return out;
  }
};

TEST_P(MRLReportTest, ShortAndLowMaterialsAreColouredWhereverTheyAreSortedOrFiltered) {
  TMRLreportFrm* window = ShowMRLReport();
  TMRLGrid* grid = window->Grid();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("物料需求"));
  EXPECT_EQ(grid->LayoutId(), 6);
  auto* header = static_cast<TGridHeader*>(grid->View()->horizontalHeader());
  EXPECT_TRUE(header->MultiTitle());
  EXPECT_EQ(grid->VisibleCaptions(), (QStringList{"货号", "品名", "规格", "型号", "单位", "物料|需求", "物料|库存",
                                                 "物料|短缺", "物料|低于下限"}));
  EXPECT_EQ(codes(grid), (QStringList{"M1", "M2", "M3", "M4"}));
  const TMRLSet* set = grid->MRLSet();
  const auto shown = [&](int row, const TField* f) { return set->DataSet()->DisplayTextAt(row, f->Index()); };
  EXPECT_EQ(shown(1, set->DuanQtyFld), QStringLiteral("-5"));        // needs 10, has 5
  EXPECT_EQ(shown(2, set->BelowLimitQtyFld), QStringLiteral("-5"));  // 50 - 10 is 5 under 45
  EXPECT_EQ(shown(2, set->DuanQtyFld), QString());
  EXPECT_EQ(window->StatusText(), QStringLiteral("共 4 种物料, 短缺 1 种, 低于库存下限 1 种"));

  set->DataSet()->Last();  // a covered material is current: every colour shows
  EXPECT_EQ(colours(shoot(window, QStringLiteral("mrl_report")), window, grid),
            (QStringList{"", "red", "amber", "current"}));

  // The colour follows its material when a title click sorts by stock (5, 50, 100, 1000) ...
  emit header->sectionClicked(grid->ColumnOfField(set->StockQtyFld));
  EXPECT_EQ(codes(grid), (QStringList{"M2", "M3", "M1", "M4"}));
  EXPECT_EQ(colours(shoot(window, QStringLiteral("mrl_report_sorted")), window, grid),
            (QStringList{"red", "amber", "", "current"}));
  // ... and when a filter leaves some rows out.
  set->DataSet()->SetFilter(QStringLiteral("MaterialCode <> 'M2'"));
  set->DataSet()->SetFiltered(true);
  EXPECT_EQ(codes(grid), (QStringList{"M3", "M1", "M4"}));
  set->DataSet()->Last();
  EXPECT_EQ(colours(shoot(window, QStringLiteral("mrl_report_filtered")), window, grid),
            (QStringList{"amber", "", "current"}));
  EXPECT_EQ(window->StatusText(), QStringLiteral("共 3 种物料, 短缺 0 种, 低于库存下限 1 种"));
}

TEST_P(MRLReportTest, TheCurrentMaterialShowsAsOneHighlightedRow) {
  TMRLreportFrm* window = ShowMRLReport();
  TMRLGrid* grid = window->Grid();
  uitest::showActive(window);
  uitest::focus(grid->View());
  grid->MRLSet()->DataSet()->SetRecNo(4);
  const QImage picture = shoot(window, QStringLiteral("mrl_report_current"));
  const QColor highlight = grid->View()->palette().color(QPalette::Highlight);
  for (int column = 0; column < grid->VisibleCaptions().size(); ++column) {
    EXPECT_TRUE(LooksLike(cellColour(picture, window, grid, 3, column), highlight)) << column;
    EXPECT_TRUE(Differs(cellColour(picture, window, grid, 0, column), highlight)) << column;
  }
  // The short material keeps its red while another row is current.
  EXPECT_TRUE(LooksLike(cellColour(picture, window, grid, 1, 0), TMRLGrid::kShortage));
}

TEST_P(MRLReportTest, ToolBarQueriesAgainAndCloses) {
  QPointer<TMRLreportFrm> window = ShowMRLReport();
  QToolBar* bar = ChildNamed<QToolBar>(window, "ToolBar1");
  QStringList captions;
  for (QAction* a : bar->actions()) {
    // "操作" is a button put into the bar, whose action carries no text of its own.
    const auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    captions << (a->isSeparator() ? QStringLiteral("-") : a->text().isEmpty() && button ? button->text() : a->text());
  }
  EXPECT_EQ(captions, (QStringList{"查询", "-", "操作", "-", "  退出  "}));
  // "操作" drops the grid's own menu, which the window leaves as it is.
  EXPECT_EQ(window->OperationsButton()->menu(), window->Grid()->PopupMenuQx());
  EXPECT_EQ(window->OperationsButton()->popupMode(), QToolButton::InstantPopup);
  EXPECT_EQ(entries(window->Grid()->PopupMenuQx()),
            (QStringList{"排序", "-", "列选择", "保存表格样式", "-", "导出到Excel文档", "导出到Html网页文件"}));

  // Nothing changes on screen until "查询": order 2 suspended, material 2 restocked to 9.7.
  exec(QStringLiteral("update touchans set Status=:Status where Id=2"), {DBParam(QStringLiteral("Status"), TouchanStatus::Paused)});
  exec(QStringLiteral("update materials set Stock=9.7 where Id=2"), {});
  EXPECT_EQ(codes(window->Grid()), (QStringList{"M1", "M2", "M3", "M4"}));
  bar->actions().at(0)->trigger();
  EXPECT_EQ(codes(window->Grid()), (QStringList{"M1", "M2", "M3"}));
  EXPECT_EQ(window->StatusText(), QStringLiteral("共 3 种物料, 短缺 1 种, 低于库存下限 1 种"));
  // 9.7 - 10 shows as the quantity it is, not with the binary rest of 9.7.
  const TMRLSet* set = window->Grid()->MRLSet();
  EXPECT_EQ(set->DataSet()->DisplayTextAt(1, set->DuanQtyFld->Index()), QStringLiteral("-0.3"));

  bar->actions().last()->trigger();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

// The main menu's entries and tool buttons each open a new window of their own.
TEST_P(MRLReportTest, MainMenuEntriesAndToolButtonsOpenTheWindows) {
  SetProductStrings();
  auto frm = std::make_unique<TmainFrm>();
  const auto toolButton = [&](const QString& caption) -> QAction* {
    for (QAction* a : frm->ToolBar()->actions())
      if (a->text() == caption) return a;
    return nullptr;
  };
  for (const auto& [menu, button, title] :
       {std::tuple{"物料需求清单", "需求", "物料需求"}, std::tuple{"生产进度查询", "进度", "生产进度"}}) {
    SCOPED_TRACE(menu);
    const QString wanted = QString::fromUtf8(title);
    const auto opened = [&] {
      int n = 0;
      for (TWinFrm* w : windows<TWinFrm>()) n += w->windowTitle() == wanted;
      return n;
    };
    EXPECT_TRUE(frm->RunMenuCommand(QString::fromUtf8(menu)));
    EXPECT_EQ(opened(), 1);
    QAction* tool = toolButton(QString::fromUtf8(button));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isEnabled());
    tool->trigger();
    EXPECT_EQ(opened(), 2);
  }
  EXPECT_EQ(windows<TMRLreportFrm>().size(), 2);
  EXPECT_EQ(windows<TToureportFrm>().size(), 2);
  closeWindows();
}

INSTANTIATE_DB_TEST(MRLReportTest);

}  // namespace
