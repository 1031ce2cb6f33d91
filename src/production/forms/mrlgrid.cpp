#include "production/forms/mrlgrid.h"

#include "production/forms/quantitydisplay.h"
#include "production/mrlset.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"

TMRLGrid::TMRLGrid(QWidget* parent) : TqxDBGrid(parent), set_(new TMRLSet(this)) {
  setObjectName(QStringLiteral("MRLGrid"));
  ShowQuantitiesRounded(set_->DataSet());
  SetDataSet(set_->DataSet());
  SetReadOnly(true);  // a computed list: nothing typed here would reach the database
  SetMultiTitle(true);
  SetRowSelect(true);
  delegate_->BackgroundOf = [this](const QModelIndex& index) { return RowColour(index.row()); };
}

TMRLGrid::~TMRLGrid() { SetDataSet(nullptr); }

QColor TMRLGrid::RowColour(int viewRow) const {
  // The state is asked by the dataset's visible row, so sorting and filtering move the colour
  // with its material.
  const int row = model_->DataSetRow(viewRow);
  if (row < 0 || row >= set_->DataSet()->RecordCount()) return {};
  switch (set_->RowState(row)) {
    case TMRLRowState::Shortage:
      return kShortage;
    case TMRLRowState::BelowLimit:
      return kBelowLimit;
    case TMRLRowState::Covered:
      break;
  }
  return {};
}
