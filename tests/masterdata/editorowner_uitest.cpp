// The editors opened from the material and product lists belong to the list they came from, so
// they stay above it and the list has the focus again once they close (owned by the main window,
// the main window came up over the list).
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QTreeWidget>

#include "admin/adminuifixture.h"
#include "admin/operator.h"
#include "data/sql/database.h"
#include "masterdata/forms/classtree.h"
#include "masterdata/forms/itemsinfofrm.h"
#include "ui/base/windowplacement.h"

namespace {

class EditorOwnerTest : public AdminUiTest {
protected:
  void SetUp() override {
    AdminUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Database->Execute(QStringLiteral("insert into materialclass(Code,Name) values('01','钢材')"));
    Database->Execute(QStringLiteral("insert into productclass(Code,Name) values('01','电机')"));
    Database->Execute(QStringLiteral("insert into materials(Id,ClassId,Code,Name,Stock) values(1,'01','M-1','钢板',0)"));
    Database->Execute(QStringLiteral("insert into products(Id,ClassId,Code,Name) values(1,'01','P-1','小电机')"));
    CurrentOperator->Load(QStringLiteral("sa"));
    SetMainWindow(&main);
  }
  void TearDown() override {
    SetMainWindow(nullptr);
    AdminUiTest::TearDown();
  }

  static void selectClass(TClassTree* tree, const QString& code) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (TClassTree::NodeCode(*it) == code) return tree->setCurrentItem(*it);
    ADD_FAILURE() << "no class " << code.toStdString();
  }

  QMainWindow main;
};

TEST_P(EditorOwnerTest, EditorsBelongToTheListTheyWereOpenedFrom) {
  const struct {
    bool products;
    const char* command;
    const char* editor;
  } cases[] = {
      {false, "添加", "MaterialEditorFrm"},
      {false, "修改", "MaterialEditorFrm"},
      {true, "添加", "ProductEditorFrm"},
      {true, "修改", "ProductEditorFrm"},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.editor) + " " + c.command;
    TItemsInfoFrm* list = c.products ? static_cast<TItemsInfoFrm*>(new TProductsInfoFrm)
                                     : static_cast<TItemsInfoFrm*>(new TMaterialsInfoFrm);
    EXPECT_EQ(list->parentWidget(), &main) << label;
    list->show();
    selectClass(list->Tree(), QStringLiteral("01"));  // products are added under a class only
    QWidget* owner = nullptr;
    ModalScript script;
    script.Then([&](QDialog* dlg) {
      owner = dlg->parentWidget();
      return int(QDialog::Rejected);
    });
    list->ToolAction(QString::fromUtf8(c.command))->trigger();
    EXPECT_EQ(script.Shown, QStringList{QString::fromUtf8(c.editor)}) << label;
    EXPECT_EQ(owner, list) << label;
    list->close();
  }
}

INSTANTIATE_DB_TEST(EditorOwnerTest);

}  // namespace
