/*
 * Sets up the read-only material-progress grid over its own list, and has the delegate ask
 * TextColour for the text colour of each cell.
 */
#include "production/forms/tourchanmrlgrid.h"

#include "production/forms/quantitydisplay.h"
#include "production/tourchanmrlset.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"

TTourchanMRLGrid::TTourchanMRLGrid(QWidget* parent) : TqxDBGrid(parent), set_(new TTourchanMRLSet(this)) {
  setObjectName(QStringLiteral("TourchanMRLGrid"));
  ShowQuantitiesRounded(set_->DataSet());
  SetDataSet(set_->DataSet());
  SetReadOnly(true);
  SetMultiTitle(true);
  SetRowSelect(true);
  delegate_->ForegroundOf = [this](const QModelIndex& index) { return TextColour(index.row(), index.column()); };
}

TTourchanMRLGrid::~TTourchanMRLGrid() { SetDataSet(nullptr); }

QColor TTourchanMRLGrid::TextColour(int viewRow, int column) const {
  // Only the 待领 column gets a colour; an invalid QColor leaves the delegate's standard colour. A
  // null value or exactly 0 is not over-issued; -0.5 is drawn red.
  if (model_->FieldOf(column) != set_->QtyUnusedFld) return {};
  const int row = model_->DataSetRow(viewRow);
  if (row < 0) return {};
  const QVariant unused = set_->DataSet()->ValueAt(row, set_->QtyUnusedFld->Index());
  return !unused.isNull() && unused.toDouble() < 0 ? kOverIssued : QColor();
}
