#pragma once
// TqxBillGrid: the lines grid of documents and bills of materials. Cells are edited in place
// only in columns whose field can be modified: entering such a column opens the editor, leaving
// it posts the changed line (a new line is posted by its owner). Enter moves to the next
// editable column, then to the first one of the next line; on the last line's last editable
// cell it calls OnLastCellEnter, where owners append a line. The first key typed into a cell
// puts the line into edit. Read-only cells (every cell of a
// read-only grid) are shaded cream and light green by odd and even line; a footer row shows
// column sums.
#include <QColor>
#include <functional>

#include "ui/grids/qxdbgrid.h"

class TqxBillGrid : public TqxDBGrid {
  Q_OBJECT
public:
  explicit TqxBillGrid(QWidget* parent = nullptr);

  void SetOnLastCellEnter(std::function<void()> handler) { onLastCellEnter_ = std::move(handler); }

  void SetReadOnly(bool readOnly) override;

  static inline const QColor kOddReadOnly{255, 251, 240};   // cream
  static inline const QColor kEvenReadOnly{192, 220, 192};  // light green

  // Enter: the grid's own navigation (also when an editor is open). True when it was handled.
  bool EnterPressed();

protected:
  bool keyPressed(QKeyEvent* event) override;
  void currentCellChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
  void enterColumn(int column);
  void leaveColumn(int column);
  void openEditorIfFocused();
  bool navigable(int column) const;  // visible and not read-only
  QColor cellBackground(const QModelIndex& index) const;

  std::function<void()> onLastCellEnter_;
};
