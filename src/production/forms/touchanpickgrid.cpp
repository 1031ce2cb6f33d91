/*
 * A grid that shows the query of its own child TTouchanSet and detaches it before the set is
 * freed.
 */
#include "production/forms/touchanpickgrid.h"

#include "production/touchanset.h"

TTouchanPickGrid::TTouchanPickGrid(QWidget* parent) : TqxGridcx(parent), set_(new TTouchanSet(this)) {
  setObjectName(QStringLiteral("TouchanPickGrid"));
  SetDataSet(set_->Query());
}

TTouchanPickGrid::~TTouchanPickGrid() { SetDataSet(nullptr); }
