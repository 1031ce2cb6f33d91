// Pictures of the document windows for a look (only with MOCHUAN_SHOTS_DIR set): each kind with
// lines, approved, new, and with its pickers open.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

#include "documents/documentsuifixture.h"
#include "production/forms/touchanspick4materialsoutfrm.h"
#include "production/forms/touchanspick4productsinfrm.h"

// No members of its own: it uses the documents window fixture as it is, whose TearDown closes
// every window and picker left open.
class BillShotsUiTest : public DocumentsUiTest {};

TEST_P(BillShotsUiTest, EachWindowInEachState) {
  // Only when a folder for the pictures is given, and not on the Postgres run, so each picture is
  // taken once.
  if (qEnvironmentVariable("MOCHUAN_SHOTS_DIR").isEmpty() || IsPostgres()) GTEST_SKIP() << "pictures only on request";
  // Four materials, so that the fourth line of the non-order kinds has an item.
  insertMasterData(4);
  const struct {
    TBillKindId kind;
    const char* name;
  } kinds[] = {{TBillKindId::MaterialsIn, "materialsin"},
               {TBillKindId::MaterialsOut, "materialsout"},
               {TBillKindId::ProductsIn, "productsin"}};
  for (const auto& k : kinds) {
    const QString name = QString::fromUtf8(k.name);
    auto ctl = controller(k.kind);
    const bool orders = k.kind == TBillKindId::ProductsIn;
    // For product receipts the items are the orders 1 and 2 from insertMasterData; for the other
    // kinds they are material ids 1 to 4.
    newDocument(*ctl, 1, orders ? QList<TLine>{{1, 20}, {2, 5}} : QList<TLine>{{1, 5}, {2, 3}, {3, 12.5}, {4, 1}});
    TBillFrm* w = open(k.kind);
    KeepShot(w, name + QStringLiteral("-browse"));
    w->Action(QStringLiteral("审核"))->trigger();
    KeepShot(w, name + QStringLiteral("-approved"));
    w->Action(QStringLiteral("审核"))->trigger();
    w->Action(QStringLiteral("新建"))->trigger();
    KeepShot(w, name + QStringLiteral("-new"));
    // For product receipts the add button opens the order pickers, found among the open windows;
    // the materials picker is the single Instance().
    w->AddButton()->click();
    if (orders) {
      for (auto* p : openWindows<TTouchanspick4ProductsinFrm>()) {
        KeepShot(p, name + QStringLiteral("-picker"));
        p->Button1()->click();
      }
    } else {
      TMaterialsPickFrm* p = TMaterialsPickFrm::Instance();
      KeepShot(p, name + QStringLiteral("-picker"));
      p->Pick();
    }
    // Only the issue window is a TMaterialsoutBillFrm, so only issues also get a picture of the
    // order picker.
    if (auto* issue = qobject_cast<TMaterialsoutBillFrm*>(w)) {
      issue->TouchanButton()->click();
      for (auto* p : openWindows<TTouchanspick4MaterialsoutFrm>()) {
        KeepShot(p, name + QStringLiteral("-orderpicker"));
        p->Button1()->click();
      }
    }
    // Frees the pickers closed above before the window's picture with the new line.
    freeClosed();
    KeepShot(w, name + QStringLiteral("-newline"));
    // Drops the unsaved new document first, so closing the window asks nothing.
    w->Bill()->CloseBill();
    w->close();
    freeClosed();
  }
}

INSTANTIATE_DB_TEST(BillShotsUiTest);
