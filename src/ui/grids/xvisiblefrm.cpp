/*
 * Column chooser whose whole state lives in the table's second column. SetColumns writes one row
 * per column and puts the mark on the visible ones, a click toggles the mark text, and ApplyTo
 * reads it back row by row through Marked. Rows and columns are matched only by position, so
 * ApplyTo expects the list in the same order that was given to SetColumns.
 */
#include "ui/grids/xvisiblefrm.h"

#include <QHeaderView>

#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui_xvisiblefrm.h"

namespace {
// Marked compares the cell text with this exact string, so the displayed text is the state.
const QString kMark = QStringLiteral("√");
}

TxVisibleFrm::TxVisibleFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TxVisibleFrm>()) {
  ui->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  QHeaderView* header = ui->StringGrid1->horizontalHeader();
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  header->setSectionResizeMode(1, QHeaderView::Fixed);
  ui->StringGrid1->setColumnWidth(1, 40);
  ui->StringGrid1->verticalHeader()->setDefaultSectionSize(22);
  // A click on either cell of a row toggles its mark.
  connect(ui->StringGrid1, &QTableWidget::cellClicked, this, [this](int row) { StringGrid1Click(row); });
  connect(ui->Button3, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->Button4, &QPushButton::clicked, this, &QDialog::reject);
  InstallHelpKey(this, [this] { ShowHelp(); });
}

TxVisibleFrm::~TxVisibleFrm() = default;

void TxVisibleFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TxVisibleFrm::SetColumns(const GridColumns& columns) {
  QTableWidget* grid = ui->StringGrid1;
  grid->setRowCount(int(columns.size()));
  for (int r = 0; r < columns.size(); ++r) {
    grid->setItem(r, 0, new QTableWidgetItem(columns[r].Caption));
    auto* mark = new QTableWidgetItem(columns[r].Visible ? kMark : QString());
    mark->setTextAlignment(Qt::AlignCenter);
    grid->setItem(r, 1, mark);
  }
}

bool TxVisibleFrm::Marked(int row) const {
  const QTableWidgetItem* item = ui->StringGrid1->item(row, 1);
  // A missing item counts as not marked.
  return item && item->text() == kMark;
}

void TxVisibleFrm::ApplyTo(GridColumns& columns) const {
  // The loop stops at the shorter of the list and the table. Columns beyond the table keep their
  // Visible flag.
  for (int r = 0; r < columns.size() && r < ui->StringGrid1->rowCount(); ++r) columns[r].Visible = Marked(r);
}

void TxVisibleFrm::StringGrid1Click(int row) {
  if (QTableWidgetItem* item = ui->StringGrid1->item(row, 1)) item->setText(Marked(row) ? QString() : kMark);
}
