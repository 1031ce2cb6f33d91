/*
 * Sets up a table view for large datasets and offers key and mouse presses to the owner's handlers
 * first; a handler that returns true consumes the event, otherwise the standard handling runs. It
 * also signals current-cell changes, left double clicks on cells and focus entry.
 */
#include "ui/grids/gridview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

TGridView::TGridView(QWidget* parent) : QTableView(parent) {
  // Fixed mode with a default size means every row is the text height plus 6 pixels, and rows are
  // never measured.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
  verticalHeader()->hide();
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

void TGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);  // commits and closes the editor of `previous`
  // The delegate may paint the whole current row, so a row change repaints the viewport and not
  // just the two cells.
  if (current.row() != previous.row()) viewport()->update();  // whole-row highlights move
  emit CurrentCellChanged(current, previous);
}

void TGridView::keyPressEvent(QKeyEvent* event) {
  if (KeyHandler && KeyHandler(event)) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TGridView::mousePressEvent(QMouseEvent* event) {
  if (PressHandler && PressHandler(event)) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void TGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  // Signals only left double clicks on a cell, not on the empty space below the rows.
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) emit DoubleClicked();
}

void TGridView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();  // the current cell's highlight depends on the focus
  emit FocusEntered();
}

void TGridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  // Repaints so that highlights shown only while the view has focus disappear.
  viewport()->update();
}
