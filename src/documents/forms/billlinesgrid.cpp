/*
 * Wires the grid's keys to the window's handlers and gives the window two helpers: one moves the
 * focus to a field of the current line, the other writes a typed cell's text into its line.
 */
#include "documents/forms/billlinesgrid.h"

#include <QShortcut>
#include <QTableView>

#include "data/workcopy/dataset.h"
#include "ui/base/command.h"

TBillLinesGrid::TBillLinesGrid(QWidget* parent) : TqxBillGrid(parent) {
  setObjectName(QStringLiteral("BillGrid1"));
  // WidgetWithChildrenShortcut lets Insert fire also while a cell editor, a child of the view,
  // holds the focus.
  auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), View(), nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(insert, &QShortcut::activated, this, Cmd([this] {
            if (onInsert_) onInsert_();
          }));
  for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Delete), QKeySequence(Qt::Key_Delete)}) {
    // WidgetShortcut fires only while the view itself has the focus, so Delete typed inside a cell
    // editor stays with the editor.
    auto* remove = new QShortcut(key, View(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, Cmd([this] {
              if (onDelete_) onDelete_();
            }));
  }
}

void TBillLinesGrid::FocusField(const TField* field) {
  const int column = ColumnOfField(field);
  syncViewFromDataSet();  // the picked line is the current one
  View()->setFocus();
  // An unknown field (-1) or a hidden column leaves the current column as it is.
  if (column >= 0 && Columns().at(column).Visible) setCurrentColumn(column);
}

void TBillLinesGrid::CommitEdits() {
  if (TDataSet* ds = DataSet(); ds && ds->Active()) ds->UpdateRecord();
}
