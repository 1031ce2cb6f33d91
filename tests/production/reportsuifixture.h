#pragma once
// Window tests of the requirement list, the progress list, the two windows about one order and
// the history: a small factory whose numbers make every state show (a short material, one below
// its lower limit, an order issued more than it needs, orders of every status and class).
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTableView>

#include "data/programdir.h"
#include "production/productionfixture.h"
#include "production/touchanstatus.h"
#include "testsupport/modalscript.h"
#include "testsupport/shots.h"
#include "ui/base/twinfrm.h"
#include "ui/grids/qxgridbase.h"

class ReportsUiTest : public ProductionDbTest {
protected:
  void SetUp() override {
    ProductionDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetProgramPathForTests(dir->filePath(QStringLiteral("mochuan")));
    insertFactory();
  }
  void TearDown() override {
    closeWindows();
    SetProgramPathForTests(QString());
    ProductionDbTest::TearDown();
  }

  // Product classes 01 > 0101 and 02; products 1 (0101), 2 (02), 3 (01).
  // Materials: 1 plenty; 2 short; 3 covered but below its lower limit 45; 4 plenty.
  // BOMs: product 1 = 2 × M1 + 1 × M2 + 1 × M3; product 2 = 3 × M4; product 3 = 1 × M1.
  // Orders: 1 (product 1, 10, in execution), 2 (product 2, 4, in execution), 3 (product 1, 5,
  // completed), 4 (product 2, 8, completed), 5 (product 3, 2, completed), 6 (product 1, 0, not
  // started), 7 (product 3, 20, suspended).
  // Order 1 has an approved receipt of 4 (its ComQty), an unapproved one of 2 and a return of 1,
  // and an approved issue of 25 × M1 (it needs 20).
  static void insertFactory() {
    for (const char* code : {"01", "0101", "02"}) insertProductClass(QLatin1String(code));
    insertProduct(1, QStringLiteral("0101"));
    insertProduct(2, QStringLiteral("02"));
    insertProduct(3, QStringLiteral("01"));
    insertMaterial(1, 100.0);
    insertMaterial(2, 5.0);
    insertMaterial(3, 50.0, 45.0);
    insertMaterial(4, 1000.0);
    insertBomLine(1, 1, 1, 2);
    insertBomLine(2, 1, 2, 1);
    insertBomLine(3, 1, 3, 1);
    insertBomLine(4, 2, 4, 3);
    insertBomLine(5, 3, 1, 1);
    insertOrder(1, 1, 10, TouchanStatus::Running, 4);
    insertOrder(2, 2, 4, TouchanStatus::Running);
    insertOrder(3, 1, 5, TouchanStatus::Completed, 5, QDateTime(QDate(2024, 3, 20), QTime(0, 0)), QStringLiteral("按期"));
    insertOrder(4, 2, 8, TouchanStatus::Completed, 8);
    insertOrder(5, 3, 2, TouchanStatus::Completed, 2);
    insertOrder(6, 1, 0, TouchanStatus::NotStarted);
    insertOrder(7, 3, 20, TouchanStatus::Paused);
    insertProductsIn(1, 1, true, QDate(2024, 3, 10), QStringLiteral("第一批"));
    insertProductsInLine(1, 1, 1, 4, QStringLiteral("合格"));
    insertProductsIn(2, 1, false, QDate(2024, 3, 12));
    insertProductsInLine(2, 2, 1, 2);
    insertProductsIn(3, -1, false, QDate(2024, 3, 11));
    insertProductsInLine(3, 3, 1, 1, QStringLiteral("返修"));
    insertMaterialsOut(1, 1, true, 1);
    insertMaterialsOutLine(1, 1, 1, 25);
  }

  // The windows the tests opened (each frees itself when closed; a test may leave some open).
  template <typename W>
  static QList<W*> windows() {
    QList<W*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<W*>(w)) out << window;
    return out;
  }
  static void closeWindows() {
    for (TWinFrm* w : windows<TWinFrm>()) delete w;
  }

  // The captions of a menu's entries, "-" for a separator.
  static QStringList entries(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }
  static QAction* entry(const QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
      if (a->text() == caption) return a;
    ADD_FAILURE() << "no entry " << caption.toStdString();
    return nullptr;
  }

  // The window as painted now, kept as a picture too when MOCHUAN_SHOTS_DIR is set.
  static QImage shoot(QWidget* window, const QString& name) {
    window->show();
    QApplication::processEvents();
    KeepShot(window, name);
    return window->grab().toImage();
  }
  // The colour a cell shows in `picture`, a grab of `window`.
  static QColor cellColour(const QImage& picture, const QWidget* window, const TqxGridBase* grid, int row, int column) {
    const QTableView* view = grid->View();
    return ShownColour(picture, window, view->viewport(), view->visualRect(view->model()->index(row, column)));
  }
  // Part of a cell: `from` and `to` are fractions of its width.
  static QColor cellPartColour(const QImage& picture, const QWidget* window, const TqxGridBase* grid, int row,
                               int column, double from, double to) {
    const QTableView* view = grid->View();
    const QRect r = view->visualRect(view->model()->index(row, column));
    const QRect part(r.left() + int(r.width() * from), r.top(), int(r.width() * (to - from)), r.height());
    return ShownColour(picture, window, view->viewport(), part);
  }
};
