/*
 * Builds the caption dialogs: a two-column table of column names and captions, filled by each
 * subclass constructor from its caption row list. On OK, CloseQuery commits any open cell editor,
 * writes the rows with the edited values through SaveCaptionRows and says that some changes apply
 * only after the next start. The free functions check the options right and run the matching
 * dialog modally.
 */
#include "masterdata/forms/labelsettingfrm.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/operator.h"
#include "data/prompter.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"

namespace {


// The owner is the given parent, else the active window, else the main window.
QWidget* ownerOr(QWidget* parent) {
  if (parent) return parent;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return MainWindow();
}

template <typename Frm>
bool runCaptionDialog(QWidget* parent) {
  // The right is checked before the dialog is built, so a refusal never shows it.
  CheckRight(Right::Options, true);
  Frm dialog(ownerOr(parent));
  return RunModal(&dialog) == QDialog::Accepted;
}

}  // namespace

TLabelSettingFrm::TLabelSettingFrm(QWidget* parent)
    : TADlgFrm(parent), valueListEditor1_(new QTableWidget(0, 2, ContentArea())) {
  setObjectName(QStringLiteral("LabelSettingFrm"));
  setWindowTitle(QStringLiteral("标签自定义"));
  resize(340, 420);

  QTableWidget* list = valueListEditor1_;
  list->setObjectName(QStringLiteral("ValueListEditor1"));
  list->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("名称")});
  list->verticalHeader()->hide();
  list->horizontalHeader()->setStretchLastSection(true);
  list->horizontalHeader()->setSectionsClickable(false);
  list->setColumnWidth(0, 110);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Every trigger opens the editor, so typing starts editing at once.
  list->setEditTriggers(QAbstractItemView::AllEditTriggers);

  auto* layout = new QVBoxLayout(ContentArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
}

void TLabelSettingFrm::FillRows(const TCaptionRows& rows) {
  // Rows() builds on this copy, so names and editability always come from here and only the values
  // come from the table.
  rows_ = rows;
  QTableWidget* list = valueListEditor1_;
  list->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    const TCaptionRow& row = rows.at(r);
    auto* name = new QTableWidgetItem(row.Name);
    // The name cell is neither selectable nor editable.
    name->setFlags(Qt::ItemIsEnabled);
    list->setItem(r, 0, name);
    auto* value = new QTableWidgetItem(row.Value);
    if (row.Editable()) {
      value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    } else {
      value->setFlags(Qt::ItemIsEnabled);
      value->setForeground(list->palette().brush(QPalette::Disabled, QPalette::Text));
    }
    list->setItem(r, 1, value);
    list->setRowHeight(r, list->fontMetrics().height() + 8);
  }
  // The first caption cell becomes current, so typing edits it straight away.
  if (!rows.isEmpty()) list->setCurrentCell(0, 1);
}

TCaptionRows TLabelSettingFrm::Rows() const {
  TCaptionRows rows = rows_;
  for (int r = 0; r < rows.size(); ++r)
    if (const QTableWidgetItem* value = valueListEditor1_->item(r, 1)) rows[r].Value = value->text();
  return rows;
}

// Moving the current cell away hands an open editor's text to its item.
void TLabelSettingFrm::commitTypedValue() {
  const int row = valueListEditor1_->currentRow();
  const int column = valueListEditor1_->currentColumn();
  // Clearing the current cell and then setting it again closes an open editor and hands its text
  // to the item; the cell is restored only if a row was current.
  valueListEditor1_->setCurrentItem(nullptr);
  if (row >= 0) valueListEditor1_->setCurrentCell(row, column);
}

bool TLabelSettingFrm::SaveCaptions() {
  commitTypedValue();
  SaveCaptionRows(Rows());
  return true;
}

bool TLabelSettingFrm::CloseQuery() {
  if (!SaveCaptions()) return false;
  // The message comes only after a successful save.
  ShowInfo(QStringLiteral("部份更改将在下次启动时生效."));
  return true;
}

TProlabelSettingFrm::TProlabelSettingFrm(QWidget* parent) : TLabelSettingFrm(parent) {
  // Each subclass fills the table from its own caption row list.
  FillRows(ProductCaptionRows());
}

TMatlabelSettingFrm::TMatlabelSettingFrm(QWidget* parent) : TLabelSettingFrm(parent) {
  FillRows(MaterialCaptionRows());
}

TBomlabelSettingFrm::TBomlabelSettingFrm(QWidget* parent) : TLabelSettingFrm(parent) { FillRows(BomCaptionRows()); }

bool EditProductCaptions(QWidget* parent) { return runCaptionDialog<TProlabelSettingFrm>(parent); }
bool EditMaterialCaptions(QWidget* parent) { return runCaptionDialog<TMatlabelSettingFrm>(parent); }
bool EditBomCaptions(QWidget* parent) { return runCaptionDialog<TBomlabelSettingFrm>(parent); }
