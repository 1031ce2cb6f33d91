#pragma once
// The dialogs the grids open from their popup menu and commands. The grids call only these
// functions, so the dialogs can be built, tested and replaced without touching the grids.
#include <QList>
#include <functional>

#include "data/workcopy/dataset.h"
#include "tabular/gridcolumn.h"

class QTableView;

// Sort dialog on the dataset's current sort text; OK replaces the sort text. True on OK.
bool RunSortDialog(TDataSet* ds);

// Filter dialog (filter mode); OK sets the dataset's filter text and switches filtering on.
// True on OK.
bool RunFilterDialog(TDataSet* ds);

// Column chooser: one row per entry of `columns` (hidden ones included), in list order. On OK it
// sets each entry's Visible and returns true; the grid then shows or hides its view's columns.
// `view` is the grid's table view (parent and placement of the dialog). `gridcxKind` picks the
// second grid kind's variant (empty caption) instead of the first one's ("列选择").
bool RunColumnChooser(QTableView* view, GridColumns& columns, bool gridcxKind);

// Batch update of the records `rows` (bookmarks, in the order they are to be handled: bookmarks,
// not row numbers, because posting a changed row may re-sort or re-filter the dataset). The
// dialog offers the fields of the visible, modifiable columns among `columns`, in column order;
// on OK each record in turn is made current (GotoBookmark), put into edit, the field is set from
// the typed text, the row is posted and `batchProc` is called. `restoreCurrent`: return to the
// record that was current before, with bound controls disabled meanwhile (first grid kind),
// instead of staying on the last record handled (second grid kind).
void RunBatchUpdate(TDataSet* ds, const GridColumns& columns, const QList<TBookmark>& rows,
                    std::function<void()> batchProc, bool restoreCurrent);

// Data exporter wizard on the dataset. `columnFields`: the field indexes of the grid's visible
// columns in column order (the exporter may preselect them; it offers all the dataset's fields).
void RunDataExporter(TDataSet* ds, const QList<int>& columnFields);
