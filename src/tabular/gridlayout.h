#pragma once
// The layout text of a grid: one "FieldName=True80" line per column in column order, kept in
// syscols.F06 per layout key. These functions read and apply it on a column list; the grids
// build the columns from the dataset's fields before applying.
#include <QString>

#include "tabular/gridcolumn.h"

// The layout text of `columns`: a name=value list in column order, each line ended with CR LF.
// A field name that occurs twice keeps one line (at its first place, with the later value).
QString LayoutText(const GridColumns& columns);

// Applies a layout text to columns just built from the fields. Visibility and width come from
// the first line naming each column's field (ignoring case); then the lines, from the last to the
// first, move the first column of their name (exact case) to their own position. A line that
// cannot be used (a width that is no number, a position beyond the columns) ends the application
// there: what was done so far stays, and no error is raised, because a damaged layout must never
// stop a window from opening.
void ApplyLayoutText(GridColumns& columns, const QString& text);
