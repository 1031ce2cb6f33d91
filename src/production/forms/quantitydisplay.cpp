/*
 * Walks the fields of a dataset by index and gives each float field the quantity display format;
 * all other fields keep theirs.
 */
#include "production/forms/quantitydisplay.h"

#include "data/workcopy/dataset.h"

void ShowQuantitiesRounded(TDataSet* ds) {
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (TField* f = ds->Fields(i); f->DataType() == TFieldType::Float)
      f->SetDisplayFormat(QLatin1String(kQuantityFormat));
}
