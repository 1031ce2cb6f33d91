#pragma once
// Window tests of the document windows: the documents fixture with cfg.ini in a temporary
// program folder, the three windows by kind, and clean-up of every window and picker a test
// leaves open (unsaved documents are dropped, so closing asks nothing).
#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <memory>

#include "testsupport/windows_ui.h"
#include "data/programdir.h"
#include "documents/forms/billfrm.h"
#include "documents/forms/materialsinbillfrm.h"
#include "documents/forms/materialsoutbillfrm.h"
#include "documents/forms/productsinbillfrm.h"
#include "documents/documentsfixture.h"
#include "masterdata/forms/materialspickfrm.h"
#include "testsupport/modalscript.h"
#include "testsupport/shots.h"

class DocumentsUiTest : public DocumentsDbTest {
protected:
  void SetUp() override {
    DocumentsDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetProgramPathForTests(dir->filePath(QStringLiteral("mochuan")));
  }
  void TearDown() override {
    for (TBillFrm* w : openWindows<TBillFrm>()) {
      if (w->Bill()->Actions().Save) w->Bill()->CloseBill();
      w->close();
    }
    CloseSelfFreeingWindows();
    delete TMaterialsPickFrm::Instance();
    freeClosed();
    SetProgramPathForTests(QString());
    DocumentsDbTest::TearDown();
  }
  static void freeClosed() { FreeClosedWindows(); }

  template <typename W>
  static QList<W*> openWindows() {
    return OpenWindows<W>();
  }

  // Opens the window of the kind as the main menu does.
  static TBillFrm* open(TBillKindId kind) {
    switch (kind) {
      case TBillKindId::MaterialsIn: return ShowMaterialsinBill();
      case TBillKindId::MaterialsOut: return ShowMaterialsoutBill();
      case TBillKindId::ProductsIn: return ShowProductsinBill();
    }
    return nullptr;
  }
  // A controller of the kind without a window, to put documents on file.
  static std::unique_ptr<TBill> controller(TBillKindId kind) {
    switch (kind) {
      case TBillKindId::MaterialsIn: return std::make_unique<TMaterialsInBill>();
      case TBillKindId::MaterialsOut: return std::make_unique<TMaterialsoutBill>();
      case TBillKindId::ProductsIn: return std::make_unique<TProductsinBill>();
    }
    return nullptr;
  }
  static QString kindName(TBillKindId kind) { return BillKind(kind).Caption; }

  // The enabled tool bar commands, in tool bar order ("帮助", "设置" and "退出" always are).
  static QStringList enabledActions(TBillFrm* w) {
    QStringList out;
    for (QAction* a : w->ToolBar()->actions())
      if (!a->isSeparator() && a->isEnabled()) out << (a->text().isEmpty() ? QStringLiteral("设置") : a->text());
    return out;
  }
  static int rows(const QString& table) { return count(QStringLiteral("select count(*) from %1").arg(table)); }
};
