#pragma once
// The column list that every grid kind keeps beside its view. The grid model shows exactly these
// columns in this order; the view hides the invisible ones and takes the widths from here, so the
// layout text, the column chooser and the exports all read one list.
#include <QString>
#include <QVector>

struct TGridColumn {
  QString FieldName;       // the bound field's name (layout texts and sort texts use it)
  int FieldIndex = -1;     // position of the bound field in the dataset's field list
  QString Caption;         // title text; the field's display label when built
  int Width = 64;          // pixels
  bool Visible = true;
  bool ReadOnly = false;   // the column refuses editing even when its field could be modified
  bool TitleButton = true; // a click on the title steps the sort marker (not for calculated fields)
  bool ShowSum = false;    // the footer shows the sum of this column
  // Title-click sort marker of the first grid kind: 0 none, 1 ascending, 2 descending; SortSeq
  // orders the marked columns by the time they were marked.
  int SortMarker = 0;
  int SortSeq = 0;
};

using GridColumns = QVector<TGridColumn>;
