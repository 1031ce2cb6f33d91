/*
 * Sets up the read-only receipt-detail grid over its own list, with quantities rounded. The
 * destructor unbinds the list before the grid and its child list are destroyed.
 */
#include "production/forms/tourchaninsgrid.h"

#include "production/forms/quantitydisplay.h"
#include "production/tourchaninsset.h"

TTourchanInsGrid::TTourchanInsGrid(QWidget* parent) : TqxDBGrid(parent), set_(new TTourchanInsSet(this)) {
  setObjectName(QStringLiteral("TourchanInsGrid"));
  ShowQuantitiesRounded(set_->DataSet());
  SetDataSet(set_->DataSet());
  SetReadOnly(true);
  SetMultiTitle(true);
  SetRowSelect(true);
}

TTourchanInsGrid::~TTourchanInsGrid() { SetDataSet(nullptr); }
