/*
 * Shows a class set as a one-column tree under a single root node, with each node's class code and
 * image index kept in item data roles. RebuildTree reads every record of the set and hangs each
 * one under the node its FatherIdx field points at. The context menu's commands write through the
 * set first, then change only the one node concerned instead of rebuilding. Every change of the
 * current node is passed on as ClassChanged with that node's code, which is the empty string for
 * the root.
 */
#include "masterdata/forms/classtree.h"

#include <QApplication>
#include <QStyle>

#include <QHeaderView>
#include <QStyle>
#include <vector>

#include "admin/operator.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "masterdata/classset.h"
#include "ui/base/qxpopupmenu.h"

namespace {

// Builds a node's caption as code, dash, name: "01" and "Steel" make "01-Steel". RebuildTree,
// AddSubclass and RenameClass all build captions this way.
QString nodeText(const QString& code, const QString& name) { return code + QLatin1Char('-') + name; }
}  // namespace

TClassTree::TClassTree(TClassSet* classSet, int right, QWidget* parent)
    : QTreeWidget(parent), set_(classSet), right_(right), menu_(new TqxPopupMenu(this)) {
  // Parenting the set to the tree makes Qt delete it along with the tree; this is how the
  // constructor takes ownership of classSet.
  set_->setParent(this);
  setHeaderHidden(true);
  setColumnCount(1);
  // Deep classes get long texts in a narrow tree: scroll sideways instead of cutting them off.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // Names change only through the rename command, which saves through the set; editing the text in
  // place would bypass the set.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The chosen class stays visible while the operator works in the list beside the tree.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);

  menu_->AddMenuItem(QStringLiteral("刷新"), [this] { RebuildTree(); });
  menu_->AddMenuItem(QStringLiteral("-"));
  menu_->AddMenuItem(QStringLiteral("添加子级"), [this] { AddSubclass(); });
  menu_->AddMenuItem(QStringLiteral("-"));
  menu_->AddMenuItem(QStringLiteral("重命名"), [this] { RenameClass(); });
  menu_->AddMenuItem(QStringLiteral("-"));
  menu_->AddMenuItem(QStringLiteral("删除..."), [this] { DeleteClass(); });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &TClassTree::showMenu);
  // This also fires when RebuildTree or DeleteClass moves the current node, so the host's list
  // follows those changes too. With no current node the code sent is empty, the same as the
  // root's.
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { emit ClassChanged(NodeCode(current)); });
}

// A fixed width of 180 pixels, with the height the base class asks for.
QSize TClassTree::sizeHint() const { return QSize(180, QTreeWidget::sizeHint().height()); }

void TClassTree::SetImages(const QList<QIcon>& images) {
  images_ = images;
  // Every node gets its stored image index applied again, so nodes built before this list arrived
  // pick up the new pictures.
  for (QTreeWidgetItemIterator it(this); *it; ++it) setImage(*it, (*it)->data(0, ImageIndexRole).toInt());
}

void TClassTree::setImage(QTreeWidgetItem* node, int image) {
  // The index is stored even when the list has no picture for it, so a later SetImages can still
  // resolve it.
  node->setData(0, ImageIndexRole, image);
  if (image >= 0 && image < images_.size()) {
    node->setIcon(0, images_[image]);
    return;
  }
  // Without the host's pictures, folders still tell the root from the classes.
  const QStyle* st = style();
  node->setIcon(0, st->standardIcon(image == RootImage ? QStyle::SP_DriveHDIcon : QStyle::SP_DirIcon));
}

QTreeWidgetItem* TClassTree::addNode(QTreeWidgetItem* parent, const QString& code, const QString& text, int image) {
  auto* node = new QTreeWidgetItem(parent, QStringList{text});
  node->setData(0, CodeRole, code);
  setImage(node, image);
  return node;
}

QString TClassTree::NodeCode(const QTreeWidgetItem* node) {
  return node ? node->data(0, CodeRole).toString() : QString();
}

QString TClassTree::SelectedCode() const { return NodeCode(currentItem()); }

void TClassTree::RebuildTree() {
  clear();
  auto* root = new QTreeWidgetItem(this, QStringList{QStringLiteral("所有")});
  // The root carries the empty code, which locateSelected refuses, so the root can be neither
  // renamed nor deleted.
  root->setData(0, CodeRole, QString());
  setImage(root, RootImage);
  // clear() left no current node, so making the root current makes ClassChanged report the empty
  // code after every rebuild.
  setCurrentItem(root);
  set_->OpenAll();
  // Records come in code order, so a class's position in the list equals its node's position in
  // the tree (the root being 0) and FatherIdx names the parent's node.
  std::vector<QTreeWidgetItem*> inOrder{root};
  TDataSet* q = set_->Query();
  q->DisableControls();
  for (q->First(); !q->Eof(); q->Next()) {
    const int father = set_->FatherIdxFld->AsInteger();
    // A father index outside the nodes built so far, negative ones included, hangs the class under
    // the root. For example, records 01 (FatherIdx 0) and then 0101 (FatherIdx 1) become node 1
    // under the root and node 2 under node 1.
    QTreeWidgetItem* parent = father >= 0 && father < int(inOrder.size()) ? inOrder[father] : root;
    const QString code = set_->CodeFld->AsString();
    inOrder.push_back(addNode(parent, code, nodeText(code, set_->NameFld->AsString()), ClassImage));
  }
  q->EnableControls();
  // Only the first level is shown open; deeper classes stay collapsed.
  root->setExpanded(true);
}

QTreeWidgetItem* TClassTree::lastDescendant(QTreeWidgetItem* node) {
  while (node->childCount() > 0) node = node->child(node->childCount() - 1);
  return node;
}

QTreeWidgetItem* TClassTree::previousInOrder(QTreeWidgetItem* node) {
  QTreeWidgetItem* parent = node->parent();
  if (!parent) return nullptr;
  const int i = parent->indexOfChild(node);
  // Gives the node just above this one in reading order: the deepest last node under the previous
  // sibling, or the parent for a first child. The root has no parent and gets nullptr.
  return i > 0 ? lastDescendant(parent->child(i - 1)) : parent;
}

bool TClassTree::saveName(const std::function<void()>& startRecord, const QString& name) {
  try {
    startRecord();
    set_->NameFld->SetAsString(name);
    set_->SaveClass();
    return true;
  } catch (const EInputError& e) {
    set_->CancelEdits();
    // The operator's to correct: the input box comes again with what was typed.
    ShowInfo(e);
    return false;
  }
}

bool TClassTree::locateSelected() const {
  const QString code = SelectedCode();
  return !code.isEmpty() && set_->Query()->Locate(QStringLiteral("Code"), code);
}

void TClassTree::AddSubclass() {
  CheckRight(right_, true);
  QTreeWidgetItem* selected = currentItem();
  if (!selected) return;
  QString name;
  // The set is told the parent's code before the record is appended; for the root this is the
  // empty code.
  set_->ParentCode = NodeCode(selected);
  // Loops until a save succeeds or the operator cancels. name keeps what was typed, so a refused
  // name comes back for correction.
  for (;;) {
    if (!CurrentPrompter().InputQuery(QStringLiteral("添加 %1 的子类").arg(selected->text(0)),
                                      QStringLiteral("子类名称\t\t"), name))
      return;
    if (saveName([this] { set_->Query()->Append(); }, name)) break;
  }
  // The new node copies the image index of the last node under the selected one, or the selected
  // node's own index when it has no children yet.
  const int image = lastDescendant(selected)->data(0, ImageIndexRole).toInt();
  // Code and name are read back from the saved record, so the node shows the code the set gave it.
  const QString code = set_->CodeFld->AsString();
  addNode(selected, code, nodeText(code, set_->NameFld->AsString()), image);
  expandRecursively(indexFromItem(selected));
}

void TClassTree::RenameClass() {
  CheckRight(right_, true);
  // Returns without doing anything for the root or when no record has the selected code. Otherwise
  // Locate has made the selected class the query's current record, which Edit then changes.
  if (!locateSelected()) return;
  QTreeWidgetItem* selected = currentItem();
  QString name = selected->text(0);
  for (;;) {
    if (!CurrentPrompter().InputQuery(QStringLiteral("修改"), QStringLiteral("类别名称\t\t"), name)) return;
    if (saveName([this] { set_->Query()->Edit(); }, name)) break;
  }
  selected->setText(0, nodeText(set_->CodeFld->AsString(), set_->NameFld->AsString()));
}

void TClassTree::DeleteClass() {
  CheckRight(right_, true);
  if (!locateSelected()) return;
  QTreeWidgetItem* selected = currentItem();
  if (!ConfirmDelete(selected->text(0))) return;
  try {
    // A false result leaves the node in place, with no message.
    if (!set_->DeleteSubtree()) return;
  } catch (const EError& e) {
    ShowInfo(QStringLiteral("删除类别失败，可能的原因是该类别下已有货品资料，这种情况是不能被删除的.\r\n"
                            "如果是初始使用，请选择“文件”菜单里的初始数据功能来清除. 系统描述如下:\r\n") +
             e.Message());
    Abort();
  }
  // The current node moves before the item is deleted, so ClassChanged sends the neighbour's code
  // and not the code of a class that is gone. Deleting the item also removes every node below it.
  setCurrentItem(previousInOrder(selected));
  delete selected;
}

void TClassTree::showMenu(const QPoint& pos) {
  // A right click acts on the node under the mouse, as the commands name the selected node.
  if (QTreeWidgetItem* node = itemAt(pos)) setCurrentItem(node);
  // A click on empty space keeps the current node. The menu opens at the mouse, mapped to screen
  // coordinates.
  menu_->popup(viewport()->mapToGlobal(pos));
}

TMaterialclassTree::TMaterialclassTree(QWidget* parent)
    : TClassTree(new TMaterialclassSet, Right::MaterialClasses, parent) {
  setObjectName(QStringLiteral("MaterialclassTree"));
}

TProductclassTree::TProductclassTree(QWidget* parent)
    : TClassTree(new TProductclassSet, Right::ProductClasses, parent) {
  setObjectName(QStringLiteral("ProductclassTree"));
}

QList<QIcon> StandardClassImages() {
  QList<QIcon> images;
  // Fills ClassImage + 1 slots (19) with empty icons, so both constants are valid indices; only
  // the root's slot and the class slot get pictures.
  for (int i = 0; i <= TClassTree::ClassImage; ++i) images << QIcon();
  QStyle* style = QApplication::style();
  images[TClassTree::RootImage] = style->standardIcon(QStyle::SP_DirHomeIcon);
  images[TClassTree::ClassImage] = style->standardIcon(QStyle::SP_DirIcon);
  return images;
}
