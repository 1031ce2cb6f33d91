#pragma once
// The grid of the order list. It owns the order set and offers, above the grid's own commands,
// the order commands: add (through the product picker), edit (one order in its dialog, several
// by a batch change of a column), delete, and the status actions "执行", "暂停", "完工", each
// enabled as the status of the current order allows. A batch change writes each order in turn.
//
// While the list has the focus, Insert adds, Enter edits and Delete deletes; a double-click edits.
#include "production/touchanstatus.h"
#include "ui/grids/qxgridcx.h"

class QAction;
class TTouchanSet;

class TTouchanGrid : public TqxGridcx {
  Q_OBJECT
public:
  explicit TTouchanGrid(QWidget* parent = nullptr);
  ~TTouchanGrid() override;

  TTouchanSet* TouchanSet() const { return set_; }

  void AddClick();
  void EditClick();
  void DropClick();
  void StartClick();
  void PauseClick();
  void FinishClick();
  // Enables the status actions for the current order; runs before the popup menu shows.
  void MenuPopup();

  // The batch change of a column over the selected orders, written all or none: a failure
  // leaves the database as it was and the list read again.
  void BatchUpdateClick() override;

  // The popup's item of that caption (the first one), for the window's tool bar and the tests.
  QAction* MenuItem(const QString& caption) const;

private:
  void installCommands();
  void editCurrent();
  void saveBatchRow();
  bool hasCurrentOrder() const;
  // Ids of the selected rows, or of the current row when none is selected.
  QList<int> chosenIds() const;
  // False (with the reason shown) when the order no longer exists.
  bool setStatus(const QString& status);
  // The status actions open to the current order; none without one.
  TTouchanActions enabledActions() const;

  TTouchanSet* set_;
};
