#pragma once
// The three kinds of inventory document and what sets them apart: their tables, number prefix,
// the right that makes them, and the keys the windows use for reports, layouts and help.
#include <QString>

enum class TBillKindId { MaterialsIn, MaterialsOut, ProductsIn };

struct TBillKind {
  TBillKindId Id;
  QString Caption;       // window caption and menu entry
  QString HeaderTable;
  QString LinesTable;
  QString Prefix;        // of the document number (raw-material and product receipts share "MI")
  int Right;             // making, copying and approving one
  int ReportGroup;       // templates offered by "打印"
  int LinesLayoutKey;    // the lines grid's saved layout
  int FinderLayoutKey;   // the finder's result grid
  QString HelpTopic;
  QString SignNameField;  // the direction's lookup field
  QString ReceiptName;   // direction 1
  QString ReturnName;    // direction -1
};

const TBillKind& BillKind(TBillKindId id);
