#pragma once
// The material list of one order ("领料进度"): what the order needs of each material by its
// product's bill of materials, what approved issues have given it so far, and what is still to
// be issued.
#include "data/workcopy/clientdataset.h"

class TTouchanSet;

class TTourchanMRLSet : public TQxClientDataSet {
  Q_OBJECT
public:
  explicit TTourchanMRLSet(QObject* parent = nullptr);

  // Loads order `id` into Touchans and rebuilds the list: one row per material of the product's
  // bill of materials, in the order the lines were entered (a material on two lines is one row
  // with both requirements). An order that does not exist, or whose product has no lines, gives
  // an empty list. Goes to the first row.
  void LoadTouchan(int id);

  // The order shown (one row, or none).
  TTouchanSet* Touchans() const { return touchans_; }

  TField* TouchanIdFld;  // the order's Id
  TField* MaterialIdFld;
  TField* MaterialCodeFld;
  TField* MaterialNameFld;
  TField* MaterialS1Fld;
  TField* MaterialS2Fld;
  TField* MaterialS3Fld;
  TField* MaterialS4Fld;
  TField* MaterialS5Fld;
  TField* QtyRequiredFld;  // "物料|需求": line quantity × order quantity, summed over the lines
  // "物料|领用": issued less given back on the approved material issues of the order; empty when
  // no approved issue names the material.
  TField* QtyUsedFld;
  TField* QtyUnusedFld;  // "物料|待领": requirement less QtyUsed; below 0 when more was issued

private:
  TTouchanSet* touchans_;
};
