#pragma once
// TGridView: the table view inside every grid. It reports current-cell changes after the view
// has committed any open editor, and lets the grid take key presses, mouse presses and double
// clicks before the standard handling. Rows have one fixed height: with a hundred thousand rows
// the view must never measure them.
#include <QTableView>
#include <functional>

class TGridView : public QTableView {
  Q_OBJECT
public:
  explicit TGridView(QWidget* parent = nullptr);

  std::function<bool(QKeyEvent*)> KeyHandler;    // true: the key was handled
  std::function<bool(QMouseEvent*)> PressHandler;  // true: the press was handled

  // Closes an open in-place editor without writing it (write it first when that is wanted).
  void CloseEditor(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }

signals:
  void CurrentCellChanged(const QModelIndex& current, const QModelIndex& previous);
  void DoubleClicked();
  void FocusEntered();

protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
