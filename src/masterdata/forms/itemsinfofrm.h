#pragma once
// The list windows of materials and products: the class tree on the left, the search strip and
// the list on the right, a tool bar with the list's commands and the import, and a status bar
// with the number of records shown. Every menu use opens a new window.
#include "ui/base/twinfrm.h"

class QLabel;
class QSplitter;
class QToolBar;
class QToolButton;
class TClassTree;
class TItemGrid;
class TSearchStrip;

class TItemsInfoFrm : public TWinFrm {
  Q_OBJECT
public:
  TClassTree* Tree() const { return tree_; }
  TItemGrid* Grid() const { return grid_; }
  TSearchStrip* Strip() const { return strip_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // The tool bar's command of that caption (for the desktop and the tests).
  QAction* ToolAction(const QString& caption) const;

  void ImportClick();

protected:
  // `rememberedField` is the program-wide search-field position of this kind of list.
  TItemsInfoFrm(TClassTree* tree, TItemGrid* grid, int& rememberedField, QWidget* owner);
  // Puts the grid (and `belowGrid` under it, behind a splitter) into the window.
  void buildLayout(QWidget* belowGrid = nullptr);
  // Runs the import wizard of this kind of record; true when it ended with OK.
  virtual bool runImporter() = 0;
  void closeEvent(QCloseEvent* event) override;

private:
  void buildToolBar();
  void showCount();

  TClassTree* tree_;
  TItemGrid* grid_;
  TSearchStrip* strip_;
  QToolBar* toolBar_ = nullptr;
  QToolButton* moreBtn_ = nullptr;
  QLabel* countLabel_ = nullptr;
  int& rememberedField_;
};

class TMaterialsInfoFrm : public TItemsInfoFrm {
  Q_OBJECT
public:
  explicit TMaterialsInfoFrm(QWidget* owner = nullptr);

protected:
  bool runImporter() override;
};

class TProdetailsFra;

class TProductsInfoFrm : public TItemsInfoFrm {
  Q_OBJECT
public:
  explicit TProductsInfoFrm(QWidget* owner = nullptr);
  TProdetailsFra* Details() const { return details_; }

protected:
  bool runImporter() override;

private:
  void showCurrentBom();
  TProdetailsFra* details_;
  QString shownCode_;
};

// The main menu's "原材料" and "产品资料(BOM)".
void ShowMaterials();
void ShowProducts();
