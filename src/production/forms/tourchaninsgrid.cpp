#include "production/forms/tourchaninsgrid.h"

#include "production/tourchaninsset.h"

TTourchanInsGrid::TTourchanInsGrid(QWidget* parent) : TqxDBGrid(parent), set_(new TTourchanInsSet(this)) {
  setObjectName(QStringLiteral("TourchanInsGrid"));
  SetDataSet(set_->DataSet());
  SetReadOnly(true);
  SetMultiTitle(true);
  SetRowSelect(true);
}

TTourchanInsGrid::~TTourchanInsGrid() { SetDataSet(nullptr); }
