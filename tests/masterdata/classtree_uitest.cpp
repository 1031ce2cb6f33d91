// The class tree: built from the class set, its context menu commands answered by a scripted
// prompter, and the rights that guard them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <memory>

#include "admin/adminfixture.h"
#include "admin/operator.h"
#include "admin/rights.h"
#include "data/sql/database.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "masterdata/classset.h"
#include "masterdata/forms/classtree.h"
#include "schema/demodata.h"
#include "testsupport/shots.h"
#include "ui/base/command.h"
#include "ui/base/qxpopupmenu.h"

namespace {

// Only this fixed start of the message is checked: the database's own description follows it and
// varies.
const QString kDeleteFailed = QStringLiteral(
    "删除类别失败，可能的原因是该类别下已有货品资料，这种情况是不能被删除的.\r\n"
    "如果是初始使用，请选择“文件”菜单里的初始数据功能来清除. 系统描述如下:\r\n");

class ClassTreeTest : public AdminDbTest {
protected:
  void SetUp() override {
    AdminDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Three levels of codes: 050012 lies under 0500, which lies under 05.
    for (const char* code : {"01", "0100", "0101", "05", "0500", "050012", "0501", "06"})
      Database->Execute(QStringLiteral("insert into materialclass(Code,Name) values(:Code,:Name)"),
                        {DBParam(QStringLiteral("Code"), QLatin1String(code)),
                         DBParam(QStringLiteral("Name"), QStringLiteral("类") + QLatin1String(code))});
    CurrentOperator->SetLoginId(QStringLiteral("仓管员"));
    // Right 1 is the one the material tree's commands check (see CommandsNeedTheTreesRight).
    CurrentOperator->SetRights(RightsText({1}));
    tree = std::make_unique<TMaterialclassTree>();
    // The tree is built from the eight stored classes before each test.
    tree->RebuildTree();
  }
  void TearDown() override {
    tree.reset();
    AdminDbTest::TearDown();
  }

  // Searches depth-first and skips any node without a parent, so the root is never returned here;
  // select with an empty code reaches it instead.
  QTreeWidgetItem* node(const QString& code) const {
    for (QTreeWidgetItemIterator it(tree.get()); *it; ++it)
      if (TClassTree::NodeCode(*it) == code && (*it)->parent()) return *it;
    return nullptr;
  }
  void select(const QString& code) {
    // An empty code selects the root.
    QTreeWidgetItem* n = code.isEmpty() ? tree->topLevelItem(0) : node(code);
    ASSERT_NE(n, nullptr) << code.toStdString();
    tree->setCurrentItem(n);
  }
  // Triggers the context menu action with this caption; a caption that is not in the menu fails
  // the test instead of doing nothing.
  void run(const QString& caption) {
    for (QAction* a : tree->PopupMenu()->actions())
      if (a->text() == caption) return a->trigger();
    ADD_FAILURE() << "no menu item " << caption.toStdString();
  }
  // Node texts in depth-first order, children indented by their depth.
  QStringList outline() const {
    QStringList out;
    for (QTreeWidgetItemIterator it(tree.get()); *it; ++it) {
      int depth = 0;
      for (auto* p = (*it)->parent(); p; p = p->parent()) ++depth;
      // One space per level below the root, so the outline shows the hierarchy.
      out << QString(depth, QLatin1Char(' ')) + (*it)->text(0);
    }
    return out;
  }
  QStringList storedCodes() {
    QStringList out;
    SharedRecordSet->Open(QStringLiteral("select Code from materialclass order by Code"));
    for (TDataSet* q = SharedRecordSet->DataSet(); !q->Eof(); q->Next()) out << q->Fields(0)->AsString();
    SharedRecordSet->DataSet()->Close();
    return out;
  }

  std::unique_ptr<TClassTree> tree;
};

TEST_P(ClassTreeTest, BuildsTheHierarchyFromTheCodes) {
  // The root "所有" comes first; each class shows as code, dash and name, under the class whose code
  // is its prefix.
  EXPECT_EQ(outline(), (QStringList{"所有", " 01-类01", "  0100-类0100", "  0101-类0101", " 05-类05", "  0500-类0500",
                                    "   050012-类050012", "  0501-类0501", " 06-类06"}));
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(tree->currentItem(), root);
  EXPECT_TRUE(root->isExpanded());
  // The root's picture index differs from the one the classes use.
  EXPECT_EQ(root->data(0, TClassTree::ImageIndexRole).toInt(), TClassTree::RootImage);
  EXPECT_EQ(node("0500")->data(0, TClassTree::ImageIndexRole).toInt(), TClassTree::ClassImage);
  // With no edit triggers, names change only through the menu commands.
  EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);

  QStringList captions;
  for (QAction* a : tree->PopupMenu()->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(captions, (QStringList{"刷新", "-", "添加子级", "-", "重命名", "-", "删除..."}));
}

TEST_P(ClassTreeTest, ReportsEveryNodeChangeWithTheCode) {
  QSignalSpy spy(tree.get(), &TClassTree::ClassChanged);
  select(QStringLiteral("0500"));
  select(QString());
  // Each change of the current node is reported once; the root reports an empty code.
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy[0][0].toString(), "0500");
  EXPECT_EQ(spy[1][0].toString(), "");

  // "刷新" shows what others stored meanwhile and starts again at the root.
  Database->Execute(QStringLiteral("insert into materialclass(Code,Name) values('07','新')"));
  select(QStringLiteral("0500"));
  // "刷新" rebuilds from the database, which is why 07 appears, and goes back to the root, which is
  // why the last report is empty.
  run(QStringLiteral("刷新"));
  EXPECT_EQ(outline().last(), " 07-新");
  EXPECT_EQ(spy.last()[0].toString(), "");
}

TEST_P(ClassTreeTest, AddsASubclassUnderTheSelectedNode) {
  select(QStringLiteral("05"));
  run(QStringLiteral("添加子级"));  // cancelled
  // The prompt text is checked exactly, tabs included.
  EXPECT_EQ(prompter.inputPrompts, QStringList{"子类名称\t\t"});
  EXPECT_EQ(storedCodes().size(), 8);

  prompter.inputs.enqueue(QStringLiteral("钢材"));
  run(QStringLiteral("添加子级"));
  // 0500 and 0501 exist under 05, so the new class gets 0502.
  QTreeWidgetItem* added = node(QStringLiteral("0502"));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->text(0), "0502-钢材");
  EXPECT_EQ(added->parent(), node(QStringLiteral("05")));
  // The new node is appended as the last child of its parent.
  EXPECT_EQ(added->parent()->indexOfChild(added), added->parent()->childCount() - 1);
  EXPECT_EQ(added->data(0, TClassTree::ImageIndexRole).toInt(), TClassTree::ClassImage);
  EXPECT_TRUE(node(QStringLiteral("0500"))->isExpanded());
  EXPECT_TRUE(storedCodes().contains(QStringLiteral("0502")));

  // Under the root: a top-level class.
  select(QString());
  prompter.inputs.enqueue(QStringLiteral("外购件"));
  run(QStringLiteral("添加子级"));
  // Under the root the new class follows 06 as 07 and appears last in the outline.
  EXPECT_EQ(outline().last(), " 07-外购件");
}

TEST_P(ClassTreeTest, AnEmptyNameChangesNothing) {
  select(QStringLiteral("05"));
  // An empty answer is taken like a cancel: nothing is stored and the outline keeps its 9 nodes,
  // the root and the eight classes.
  prompter.inputs.enqueue(QString());
  run(QStringLiteral("添加子级"));
  EXPECT_EQ(storedCodes().size(), 8);
  EXPECT_EQ(outline().size(), 9);
}

// An empty name is the operator's to correct, not a fault of the program: it is told so with the
// information box and asked again with what was typed; the defect report hears nothing.
TEST_P(ClassTreeTest, AnEmptyNameIsToldAndAskedAgain) {
  struct Case {
    const char* command;
    const char* selected;
    const char* code;  // of the class named in the end
  };
  const Case cases[] = {{"添加子级", "05", "0502"}, {"重命名", "0500", "0500"}};
  QStringList defects;
  const ErrorHandler previous = SetErrorHandler([&](const QString&, const QString& m) { defects << m; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    prompter.shown.clear();
    prompter.inputDefaults.clear();
    select(QLatin1String(c.selected));
    // The blank answer comes first and is refused; the second answer names the class.
    prompter.inputs.enqueue(QStringLiteral("  "));
    prompter.inputs.enqueue(QStringLiteral("型材"));
    run(QString::fromUtf8(c.command));
    EXPECT_EQ(prompter.Texts(), QStringList{"分类名称不能为空."});
    EXPECT_EQ(prompter.shown.value(0).icon, Prompter::Icon::Information);
    // Asked twice; the second ask starts from the blank text the operator typed.
    ASSERT_EQ(prompter.inputDefaults.size(), 2);
    EXPECT_EQ(prompter.inputDefaults[1], QStringLiteral("  "));
    ASSERT_NE(node(QLatin1String(c.code)), nullptr);
    EXPECT_EQ(node(QLatin1String(c.code))->text(0), QLatin1String(c.code) + QStringLiteral("-型材"));
  }
  SetErrorHandler(previous);
  EXPECT_TRUE(defects.isEmpty()) << defects.join(QLatin1Char('\n')).toStdString();
  // The added subclass 0502 makes nine; the rename adds no row.
  EXPECT_EQ(storedCodes().size(), 9);
}

TEST_P(ClassTreeTest, RenamesTheSelectedClass) {
  select(QStringLiteral("0500"));
  prompter.inputs.enqueue(QStringLiteral("型材"));
  run(QStringLiteral("重命名"));
  EXPECT_EQ(prompter.inputPrompts, QStringList{"类别名称\t\t"});
  EXPECT_EQ(node(QStringLiteral("0500"))->text(0), "0500-型材");
  // Rebuilt from the database, the new name shows that it was stored.
  tree->RebuildTree();
  EXPECT_EQ(node(QStringLiteral("0500"))->text(0), "0500-型材");

  // The root has no record: nothing is asked.
  select(QString());
  run(QStringLiteral("重命名"));
  run(QStringLiteral("删除..."));
  // The only prompt is the one from the rename of 0500; nothing was asked for the root.
  EXPECT_EQ(prompter.inputPrompts.size(), 1);
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_P(ClassTreeTest, DeleteAsksTwiceAndRemovesTheSubtree) {
  struct Answer {
    int first, second;
    bool deleted;
  };
  // Three rounds: Cancel at the first question, OK then Cancel at the second, and OK twice, which
  // is the only round that deletes.
  for (const Answer& a : {Answer{Prompter::Cancel, 0, false}, Answer{Prompter::Ok, Prompter::Cancel, false},
                          Answer{Prompter::Ok, Prompter::Ok, true}}) {
    prompter.shown.clear();
    select(QStringLiteral("05"));
    prompter.answers.enqueue(a.first);
    // A second answer is queued only where a second question is expected; 0 means none.
    if (a.second) prompter.answers.enqueue(a.second);
    run(QStringLiteral("删除..."));
    ASSERT_GE(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("05-类05")));
    // The second question names the class by its name alone, set apart by spaces.
    if (a.second) EXPECT_TRUE(prompter.shown[1].text.contains(QStringLiteral(" 类05 ")));
    EXPECT_EQ(node(QStringLiteral("05")) == nullptr, a.deleted);
    EXPECT_EQ(storedCodes().contains(QStringLiteral("050012")), !a.deleted);
  }
  EXPECT_EQ(storedCodes(), (QStringList{"01", "0100", "0101", "06"}));
  EXPECT_EQ(outline(), (QStringList{"所有", " 01-类01", "  0100-类0100", "  0101-类0101", " 06-类06"}));
  // The node before the deleted one in depth-first order takes the selection.
  EXPECT_EQ(tree->SelectedCode(), "0101");

  // Deleting 01 takes its children 0100 and 0101 with it.
  select(QStringLiteral("01"));
  prompter.answers.enqueue(Prompter::Ok);
  prompter.answers.enqueue(Prompter::Ok);
  run(QStringLiteral("删除..."));
  EXPECT_EQ(tree->SelectedCode(), "");  // the first child falls back to its parent
}

TEST_P(ClassTreeTest, DeleteRefusedWhileMaterialsAreFiledBelow) {
  Database->Execute(QStringLiteral("insert into materials(Id,ClassId,Code,Name) values(1,'050012','M1','螺栓')"));
  select(QStringLiteral("05"));
  run(QStringLiteral("删除..."));
  // Three prompts: the two questions, answered with no queued answers, and then the failure.
  ASSERT_EQ(prompter.shown.size(), 3);
  EXPECT_TRUE(prompter.LastText().startsWith(kDeleteFailed)) << prompter.LastText().toStdString();
  EXPECT_GT(prompter.LastText().size(), kDeleteFailed.size());  // the database's own description follows
  EXPECT_NE(node(QStringLiteral("050012")), nullptr);
  // The refused delete leaves both the subtree and the selection on 05.
  EXPECT_EQ(tree->SelectedCode(), "05");
  EXPECT_EQ(storedCodes().size(), 8);
}

TEST_P(ClassTreeTest, CommandsNeedTheTreesRight) {
  struct Case {
    std::function<TClassTree*()> make;
    int right;
  };
  const Case cases[] = {{[] { return new TMaterialclassTree; }, 1}, {[] { return new TProductclassTree; }, 4}};
  Database->Execute(QStringLiteral("insert into productclass(Code,Name) values('05','类05')"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    // The other tree's right only, so every command of this tree is refused.
    CurrentOperator->SetRights(RightsText({c.right == 1 ? 4 : 1}));  // the other tree's right only
    tree.reset(c.make());
    tree->RebuildTree();
    select(QStringLiteral("05"));
    for (const char* caption : {"添加子级", "重命名", "删除..."}) {
      prompter.shown.clear();
      prompter.inputs.clear();
      // A name is queued so that a command that did ask would have something to write; none asks.
      prompter.inputs.enqueue(QStringLiteral("不该写入"));
      run(QString::fromUtf8(caption));
      ASSERT_EQ(prompter.shown.size(), 1);
      // The refusal names the right the tree needs.
      EXPECT_EQ(prompter.LastText(),
                QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(c.right));
      EXPECT_TRUE(prompter.inputPrompts.isEmpty());
    }
    EXPECT_NE(node(QStringLiteral("05")), nullptr);
    EXPECT_EQ(node(QStringLiteral("05"))->text(0), "05-类05");
  }
  // The material classes are still the eight from SetUp; productclass holds its own 05.
  EXPECT_EQ(storedCodes().size(), 8);
}

// Both trees over the demonstration classes, every branch open and the first class current: the
// hierarchy three levels deep in code order, the root's picture apart from the classes', and the
// current class shown selected also while another window is active (the operator works in the list
// beside the tree). MOCHUAN_SHOTS_DIR keeps the pictures.
TEST_P(ClassTreeTest, ShowTheDemonstrationClassesWithTheirPictures) {
  // The tree is released before its classes are deleted and the demonstration data goes in.
  tree.reset();
  Database->Execute(QStringLiteral("delete from materialclass"));
  InstallDemoData(*Database);
  struct Case {
    std::function<TClassTree*()> make;
    QStringList firstLines;  // of the outline
    QStringList topLevel;
    int nodes;
  };
  const Case cases[] = {
      {[] { return new TMaterialclassTree; },
       {"所有", " 01-金属材料", "  0101-钢材", "   010101-冷轧钢板", "   010102-圆钢", "   010103-钢管",
        "   010104-硅钢片", "  0102-有色金属", "   010201-漆包线", "   010202-铝材", "   010203-铜材", " 02-标准件"},
       {"01-金属材料", "02-标准件", "03-电气元件", "04-轴承密封件", "05-铸件及冲压件", "06-包装材料", "07-化工辅料"},
       41},
      {[] { return new TProductclassTree; },
       {"所有", " 01-电动机", "  0101-三相异步电动机", "  0102-单相电动机", " 02-水泵", "  0201-自吸泵",
        "  0202-潜水泵", "  0203-管道泵", " 03-风机", "  0301-轴流风机", "  0302-离心风机"},
       {"01-电动机", "02-水泵", "03-风机"},
       11},
  };
  // Desktops commonly grey the selection of inactive windows; the trees keep theirs.
  struct GreyInactiveSelection {
    // Greys the inactive selection for the whole application; the destructor puts the old palette
    // back so later tests do not see the grey.
    GreyInactiveSelection() : before(QApplication::palette()) {
      QPalette grey = before;
      grey.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
      QApplication::setPalette(grey);
    }
    ~GreyInactiveSelection() { QApplication::setPalette(before); }
    QPalette before;
  } greyInactive;
  QWidget elsewhere;  // the window the operator works in meanwhile
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++n);
    tree.reset(c.make());
    // As wide as the tree asks to be and 420 pixels high, for the kept picture.
    tree->resize(tree->sizeHint().width(), 420);
    tree->RebuildTree();
    tree->expandAll();
    tree->show();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_GT(root->childCount(), 0);
    tree->setCurrentItem(root->child(0));
    QApplication::processEvents();  // the new window's own activation first
    elsewhere.show();
    // Another window becomes active, so the tree is drawn as an inactive window.
    QApplication::setActiveWindow(&elsewhere);
    QApplication::processEvents();
    EXPECT_FALSE(tree->isActiveWindow());
    KeepShot(tree.get(), QStringLiteral("classtree%1").arg(n));
    // The grabbed picture is what the colour checks below read.
    const QImage picture = tree->grab().toImage();

    const QStringList lines = outline();
    EXPECT_EQ(lines.size(), c.nodes);
    EXPECT_EQ(lines.mid(0, c.firstLines.size()), c.firstLines);
    QStringList topLevel;
    for (int i = 0; i < root->childCount(); ++i) topLevel << root->child(i)->text(0);
    EXPECT_EQ(topLevel, c.topLevel);

    const QImage rootPicture = root->icon(0).pixmap(16).toImage();
    EXPECT_FALSE(rootPicture.isNull());
    for (QTreeWidgetItemIterator it(tree.get()); *it; ++it) {
      if (*it == root) continue;
      const QImage own = (*it)->icon(0).pixmap(16).toImage();
      EXPECT_FALSE(own.isNull()) << (*it)->text(0).toStdString();
      // Every class picture must differ from the root's.
      EXPECT_NE(own, rootPicture) << (*it)->text(0).toStdString();
    }
    const QColor selected = tree->palette().color(QPalette::Active, QPalette::Highlight);
    QWidget* rows = tree->viewport();
    // The current first class must look like the active highlight although the window is inactive;
    // the second class must not.
    EXPECT_TRUE(LooksLike(ShownColour(picture, tree.get(), rows, tree->visualItemRect(root->child(0))), selected));
    EXPECT_TRUE(Differs(ShownColour(picture, tree.get(), rows, tree->visualItemRect(root->child(1))), selected));
  }
}

INSTANTIATE_DB_TEST(ClassTreeTest);

}  // namespace
