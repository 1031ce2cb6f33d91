#pragma once
// The rows of the three caption dialogs (products, materials, bill-of-materials lines): the
// generic kind of each customisable column, its field, its settings key and the caption now in
// effect. The dialogs show these rows and hand them back with the operator's values.
//
// The rows start from the captions loaded at start, not from the stored ones: the program reads
// the captions once, so a second edit in the same run starts again from what is in effect.
#include <QList>
#include <QString>

struct TCaptionRow {
  QString Name;       // the row name shown ("字符型3")
  QString FieldName;  // the column it names ("S1")
  int Key = 0;        // settings key; 0 for a row that cannot be changed and is never stored
  QString Value;      // the caption

  bool Editable() const { return Key != 0; }
};
using TCaptionRows = QList<TCaptionRow>;

TCaptionRows ProductCaptionRows();
// The price row shows "不可更改": the price caption is fixed.
TCaptionRows MaterialCaptionRows();
TCaptionRows BomCaptionRows();

// Writes the value of every editable row as the string setting of its key, all in one
// transaction (an error rolls every row back and goes on to the caller). An empty value is
// stored as empty text.
void SaveCaptionRows(const TCaptionRows& rows);
