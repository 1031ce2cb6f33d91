#pragma once
// The product picker through which production orders are made ("产品搜索"). Each use opens a new
// picker, so several can stand open; each stays open after an order was made, for the next one.
// "选择" (or Enter) asks for the order's quantity, date and notes and adds the order to the order
// list that opened the picker; products can be added and corrected from the list's context
// menu meanwhile. A double-click does nothing here. The picker closes with its order list.
#include <QPointer>

#include "production/touchanset.h"
#include "ui/base/twinfrm.h"

class QPushButton;
class TProductclassTree;
class TProductGrid;
class TSearchStrip;
class TTouchanEditorFrm;

class TProductsPickFrm : public TWinFrm {
  Q_OBJECT
public:
  // New orders go into `orders`.
  explicit TProductsPickFrm(TTouchanSet* orders, QWidget* owner = nullptr);

  TProductclassTree* Tree() const { return tree_; }
  TProductGrid* Grid() const { return grid_; }
  TSearchStrip* Strip() const { return strip_; }
  TTouchanSet* Orders() const { return orders_; }

  // "选择": an order for the current product (right 7).
  void Pick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void buildLayout();
  // Appends the order row for the current product, fills it from the dialog and saves it.
  void addOrder(const TTouchanEditorFrm& dlg);

  TProductclassTree* tree_;
  TProductGrid* grid_;
  TSearchStrip* strip_;
  QPushButton* pickBtn_;
  QPushButton* closeBtn_;
  QPointer<TTouchanSet> orders_;
};

// Opens a new product picker adding orders to `orders`; returns it.
TProductsPickFrm* PickForOrder(TTouchanSet* orders);
