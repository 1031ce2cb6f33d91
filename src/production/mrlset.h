#pragma once
// The material requirement list: what the orders in execution need of each raw material by
// their bills of materials, against the stock on hand. Computed in memory on demand and never
// written anywhere.
#include <QVariant>

#include "data/workcopy/clientdataset.h"

// How a row of the list stands against the stock, for the grid to mark it.
enum class TMRLRowState {
  Covered,     // stock covers the requirement and stays at or above the lower limit (or none is set)
  Shortage,    // the requirement exceeds the stock ("物料|短缺" has a value)
  BelowLimit,  // covered, but the stock left falls below the material's lower limit
};

class TMRLSet : public TQxClientDataSet {
  Q_OBJECT
public:
  explicit TMRLSet(QObject* parent = nullptr);

  // Rebuilds the list from the orders in execution, every bill of materials and the stock, and
  // goes to the first row. When a statement fails (its message shown) the list keeps what it
  // held and the abort goes on to the caller.
  void Calculate();

  // The state of a visible row (0-based, as the grid counts), and the rule behind it: a
  // shortage first, else a value below the lower limit.
  TMRLRowState RowState(int row) const;
  static TMRLRowState StateOf(const QVariant& duanQty, const QVariant& belowLimitQty);

  TField* IdFld;  // never filled
  TField* MaterialIdFld;
  TField* MaterialCodeFld;
  TField* MaterialNameFld;
  TField* MaterialS1Fld;
  TField* MaterialS2Fld;
  TField* MaterialS3Fld;
  TField* MaterialS4Fld;
  TField* MaterialS5Fld;
  TField* RequireQtyFld;     // "物料|需求": the total requirement
  TField* StockQtyFld;       // "物料|库存": empty for a material not in the materials table
  TField* DuanQtyFld;        // "物料|短缺": stock minus requirement when below 0, else empty
  TField* BelowLimitQtyFld;  // "物料|低于下限": stock minus requirement minus the lower limit when below 0
};
