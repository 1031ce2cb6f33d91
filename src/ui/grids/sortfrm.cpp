/*
 * Sort dialog over a TSortChoice, which holds the entries. Every change goes to the choice first:
 * filling, a sort text, a direction step or a move. showRows then redraws the two-column table
 * from the choice, places the current row and updates the arrow buttons. Dragging is handled by an
 * event filter on the table's viewport, which remembers the pressed row and moves it on release.
 * OK and Cancel only close the dialog; the caller reads the result.
 */
#include "ui/grids/sortfrm.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui_sortfrm.h"

TSortFrm::TSortFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TSortFrm>()) {
  ui->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ui->StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  ui->StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
  ui->StringGrid1->setColumnWidth(1, 70);
  ui->StringGrid1->verticalHeader()->setDefaultSectionSize(22);
  // Mouse presses and releases on the cells arrive at the viewport, not at the table widget
  // itself.
  ui->StringGrid1->viewport()->installEventFilter(this);

  // The column is dropped, so a double click on either cell steps the direction.
  connect(ui->StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { StringGrid1DblClick(row); });
  connect(ui->StringGrid1, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
  connect(ui->upBtn1, &QPushButton::clicked, this, Cmd([this] { upBtn1Click(); }));
  connect(ui->downBtn1, &QPushButton::clicked, this, Cmd([this] { downBtn1Click(); }));
  connect(ui->Button3, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->Button4, &QPushButton::clicked, this, &QDialog::reject);
  InstallHelpKey(this, [this] { ShowHelp(); });
}

TSortFrm::~TSortFrm() = default;

void TSortFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TSortFrm::FillFields(const TDataSet& ds, bool allFields) {
  choice_.FillFields(ds, allFields);
  // Row 0 becomes current when the list is not empty.
  showRows(0);
}

void TSortFrm::SetSortString(const QString& text) {
  choice_.SetSortString(text);
  showRows(0);
}

void TSortFrm::showRows(int current) {
  QTableWidget* grid = ui->StringGrid1;
  // Items that already exist are reused and only get new text. Rows beyond the new count are
  // dropped by setRowCount.
  grid->setRowCount(choice_.Count());
  for (int r = 0; r < choice_.Count(); ++r) {
    const TSortChoice::Entry& e = choice_.At(r);
    for (int c = 0; c < 2; ++c) {
      const QString text = c == 0 ? e.Label : TSortChoice::DirectionLabel(e.Direction);
      if (QTableWidgetItem* item = grid->item(r, c))
        item->setText(text);
      else
        grid->setItem(r, c, new QTableWidgetItem(text));
    }
  }
  // An index out of range leaves the current cell where it was.
  if (current >= 0 && current < choice_.Count()) grid->setCurrentCell(current, 0);
  updateButtons();
}

void TSortFrm::updateButtons() {
  const int row = ui->StringGrid1->currentRow();
  ui->upBtn1->setEnabled(row > 0);
  // Example with 3 rows: on row 2 the button is off, on row 1 it is on. With no current row (-1)
  // it stays on, and moveRow then ignores the press.
  ui->downBtn1->setEnabled(row < 0 || row < choice_.Count() - 1);
}

void TSortFrm::StringGrid1DblClick(int row) {
  choice_.StepDirection(row);
  // Redrawing with the clicked row keeps it current.
  showRows(row);
}

void TSortFrm::moveRow(int from, int to) {
  // Example: up on row 0 gives a target of -1, so nothing moves.
  if (from < 0 || to < 0 || from >= choice_.Count() || to >= choice_.Count() || from == to) return;
  choice_.MoveRow(from, to);
  // The current row follows the moved entry, so repeated up or down presses keep moving the same
  // field.
  showRows(to);
}

void TSortFrm::upBtn1Click() {
  const int row = ui->StringGrid1->currentRow();
  moveRow(row, row - 1);
}

void TSortFrm::downBtn1Click() {
  const int row = ui->StringGrid1->currentRow();
  moveRow(row, row + 1);
}

bool TSortFrm::eventFilter(QObject* watched, QEvent* event) {
  // Dragging a row: pressed on one row, released on another.
  if (watched == ui->StringGrid1->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Any other button clears the drag. rowAt gives -1 below the last row, which also means no
      // drag.
      dragRow_ = mouse->button() == Qt::LeftButton ? ui->StringGrid1->rowAt(mouse->position().toPoint().y()) : -1;
    } else if (event->type() == QEvent::MouseButtonRelease && dragRow_ >= 0) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int target = ui->StringGrid1->rowAt(mouse->position().toPoint().y());
      const int from = dragRow_;
      // The drag is cleared before the move, so a move that fails cannot leave a stale start row.
      dragRow_ = -1;
      // The view still sees the release, so it ends its own drag selection.
      if (target >= 0 && target != from) RunCommand([&] { moveRow(from, target); });
    }
  }
  // The filter never takes the event itself; the table still handles presses, releases and double
  // clicks.
  return QDialog::eventFilter(watched, event);
}
