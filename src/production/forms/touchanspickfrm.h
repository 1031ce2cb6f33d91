#pragma once
// The order picker of the documents ("投产搜索"): the orders in execution, narrowed by the product
// class tree and a search row (lookup code, one more product column and its value). "选择", a
// double-click or Enter picks the current order; what a pick does is the variant's (a line of a
// finished-product receipt, or the order of a material issue). Each opening makes a new picker,
// which goes away after its pick.
//
// A criterion typed under an earlier column choice stays in force after another column is
// chosen; searching works on the orders loaded when the picker opened.
#include <QPointer>
#include <functional>

#include "data/sql/queryset.h"
#include "ui/base/twinfrm.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TDataSet;
class TProductclassTree;
class TTouchanPickGrid;
class TTouchanSet;

// Moves the input focus in the document window to where typing goes on after a pick.
using TFocusAfterPick = std::function<void()>;

class TTouchansPickFrm : public TWinFrm {
  Q_OBJECT
public:
  static constexpr int LayoutKey = 13;

  explicit TTouchansPickFrm(QWidget* owner = nullptr);

  TProductclassTree* Tree() const { return tree_; }
  TTouchanPickGrid* Grid() const { return grid_; }
  TTouchanSet* TouchanSet() const;
  QLineEdit* Edit1() const { return edit1_; }
  QComboBox* ComboBox1() const { return comboBox1_; }
  QLineEdit* Edit2() const { return edit2_; }
  QPushButton* Button1() const { return button1_; }
  QPushButton* Button2() const { return button2_; }

  // Runs on every change of the search row.
  void Edit1Change();
  // "选择", double-click and Enter: checks there is an order to pick, then PickTouchan.
  void Pick();

protected:
  // What picking the current order of TouchanSet does; nothing here.
  virtual void PickTouchan() {}
  void showEvent(QShowEvent* event) override;
  // Writes the current order into `target`'s fields TouchanId, ProductId, ProductCode,
  // ProductName and ProductS1 .. ProductS5 (a record the caller has put into insert or edit).
  void writeOrderInto(TDataSet* target) const;
  // After a pick: the picker goes away and typing goes on in the window that asked.
  void finishPick(const TFocusAfterPick& focus);

private:
  void buildLayout();
  void fillCriteriaList();
  void classChanged(const QString& code);

  QGroupBox* groupBox1_;
  TProductclassTree* tree_;
  QWidget* panel1_;
  QLineEdit* edit1_;
  QComboBox* comboBox1_;
  QLineEdit* edit2_;
  TTouchanPickGrid* grid_;
  QPushButton* button1_;
  QPushButton* button2_;
  QPointer<QWidget> asking_;  // the window active when the picker was opened
};

// The window that asks: the modal window in front (its children are the only windows that take
// clicks), else the main window.
QWidget* TouchanPickOwner();
// Brings a new picker up, centred on the main window, with the lookup box focused.
void ShowTouchanPicker(TTouchansPickFrm* picker);
