#pragma once
// TProdetailsFra: the bill of materials of the product chosen in the products window, shown
// read-only under the product list. The lines change only through "修改", which opens the BOM
// editor and shows the stored lines again after OK.
#include <QWidget>

class QAction;
class QLabel;
class QToolBar;
class QToolButton;
class TProductBomGrid;
class TProductSet;

class TProdetailsFra : public QWidget {
  Q_OBJECT
public:
  explicit TProdetailsFra(QWidget* parent = nullptr);

  // Remembers the product, shows its lines and its code in the tool bar's label.
  void ShowProduct(int productId);
  int ProductId() const { return productId_; }

  TProductBomGrid* Grid() const { return grid_; }
  QLabel* Label() const { return label_; }
  QToolBar* ToolBar() const { return toolBar_; }
  QAction* ActionEdit() const { return actionEdit_; }      // "修改"
  QToolButton* MenuButton() const { return menuButton_; }  // "扩展  "

private:
  void EditClick();

  int productId_ = 0;
  TProductSet* products_;
  QToolBar* toolBar_;
  QLabel* label_;
  QAction* actionEdit_;
  QToolButton* menuButton_;
  TProductBomGrid* grid_;
};
