// The column chooser of both grid kinds: one row per column with the visibility mark, a click
// toggling it, OK applying the marks, cancel leaving the columns alone.
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "dialogtest.h"
#include "ui/grids/griddialogs.h"

namespace {

// Five columns, shown and hidden in turn, named F0 to F4.
class VisibleFrmTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    const char* captions[] = {"货号", "品名", "规格", "单价", "备注"};
    const bool visible[] = {true, false, true, false, true};
    for (int i = 0; i < 5; ++i) {
      TGridColumn c;
      c.FieldName = QStringLiteral("F%1").arg(i);
      c.FieldIndex = i;
      c.Caption = QString::fromUtf8(captions[i]);
      c.Visible = visible[i];
      columns << c;
    }
  }
  // Each row is read as "caption|mark". √ marks a visible column.
  static QStringList rows(QDialog* dlg) {
    QStringList out;
    auto* g = child<QTableWidget>(dlg, "StringGrid1");
    for (int r = 0; r < g->rowCount(); ++r) out << g->item(r, 0)->text() + u'|' + g->item(r, 1)->text();
    return out;
  }
  // The signal is emitted directly; each click turns the row's mark over.
  static void clickRow(QDialog* dlg, int row) {
    auto* g = child<QTableWidget>(dlg, "StringGrid1");
    emit g->cellClicked(row, 0);
  }
  QList<bool> visibility() const {
    QList<bool> out;
    for (const TGridColumn& c : columns) out << c.Visible;
    return out;
  }

  GridColumns columns;
  QTableView view;
};

TEST_F(VisibleFrmTest, MarksShowTheColumnsAndOkAppliesThem) {
  struct Case {
    bool gridcx;
    const char* objectName;
    const char* caption;
  };
  // Two kinds of chooser. The second shows a caption that trims to empty.
  const Case cases[] = {{false, "ehVisibleFrm", "列选择"}, {true, "cxVisibleFrm", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objectName);
    // OK writes into columns, so a copy puts them back before the next case.
    GridColumns before = columns;
    ModalScript script;
    script.Then([&](QDialog* dlg) {
      EXPECT_EQ(dlg->objectName(), QLatin1String(c.objectName));
      // What the title bar shows; an empty title would show the program's name instead.
      EXPECT_FALSE(dlg->windowTitle().isEmpty());
      EXPECT_EQ(dlg->windowTitle().trimmed(), QString::fromUtf8(c.caption));
      EXPECT_EQ(rows(dlg), (QStringList{"货号|√", "品名|", "规格|√", "单价|", "备注|√"}));
      EXPECT_FALSE(child<QWidget>(dlg, "upBtn1")->isVisibleTo(dlg));
      clickRow(dlg, 0);  // hide 货号
      clickRow(dlg, 1);  // show 品名
      clickRow(dlg, 3);
      clickRow(dlg, 3);  // twice: back as it was
      EXPECT_EQ(rows(dlg).mid(0, 2), (QStringList{"货号|", "品名|√"}));
      if (!c.gridcx) shot(dlg, QStringLiteral("ehvisiblefrm"));
      child<QPushButton>(dlg, "Button3")->click();
      return dlg->result();
    });
    EXPECT_TRUE(RunColumnChooser(&view, columns, c.gridcx));
    // 货号 is now hidden and 品名 shown. 单价, clicked twice, stays hidden.
    EXPECT_EQ(visibility(), (QList<bool>{false, true, true, false, true}));
    columns = before;
  }
}

TEST_F(VisibleFrmTest, CancelLeavesTheColumnsAlone) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    clickRow(dlg, 0);
    clickRow(dlg, 1);
    child<QPushButton>(dlg, "Button4")->click();
    return dlg->result();
  });
  // Cancel gives false, and every column keeps its first mark.
  EXPECT_FALSE(RunColumnChooser(&view, columns, false));
  EXPECT_EQ(visibility(), (QList<bool>{true, false, true, false, true}));
}

}  // namespace
