#include "ui/grids/griddialogs.h"

#include <QApplication>
#include <QTableView>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "tabular/batchupdate.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"
#include "ui/grids/batchupdatefrm.h"
#include "ui/grids/cxvisiblefrm.h"
#include "ui/grids/dataexporterfrm.h"
#include "ui/grids/ehvisiblefrm.h"
#include "ui/grids/filterfrm.h"
#include "ui/grids/sortfrm.h"

namespace {

// The dialogs belong to the window the command came from, else to the main window.
QWidget* ownerWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return MainWindow();
}

}  // namespace

bool RunSortDialog(TDataSet* ds) {
  if (!ds) return false;
  TSortFrm frm(ownerWindow());
  frm.FillFields(*ds, true);
  try {
    frm.SetSortString(ds->Sort());
  } catch (const EError& e) {
    // A sort the dialog cannot show is reported instead of opening.
    ShowInfo(e.Message());
    return false;
  }
  if (RunModal(&frm) != QDialog::Accepted) return false;
  ds->SetSort(frm.SortString());
  return true;
}

bool RunFilterDialog(TDataSet* ds) {
  if (!ds) return false;
  TFilterFrm frm(ownerWindow());
  frm.InitFrm(ds, false);
  // OK applies the filter itself: a text the dataset refuses keeps the dialog open.
  return RunModal(&frm) == QDialog::Accepted;
}

bool RunColumnChooser(QTableView* view, GridColumns& columns, bool gridcxKind) {
  QWidget* owner = view ? view->window() : ownerWindow();
  std::unique_ptr<TxVisibleFrm> frm;
  if (gridcxKind)
    frm = std::make_unique<TcxVisibleFrm>(owner);
  else
    frm = std::make_unique<TehVisibleFrm>(owner);
  frm->SetColumns(columns);
  if (RunModal(frm.get()) != QDialog::Accepted) return false;
  frm->ApplyTo(columns);
  return true;
}

void RunBatchUpdate(TDataSet* ds, const GridColumns& columns, const QList<TBookmark>& rows,
                    std::function<void()> batchProc, bool restoreCurrent) {
  if (!ds) return;
  TBatchUpdateFrm frm(ownerWindow());
  for (const TGridColumn& column : columns) {
    const TField* field = ds->FindField(column.FieldName);
    if (column.Visible && field && field->CanModify()) frm.AddItem(field->DisplayLabel(), field->FieldName());
  }
  if (RunModal(&frm) != QDialog::Accepted || frm.ItemIndex() < 0) return;
  BatchUpdateRecords(*ds, frm.ItemField(frm.ItemIndex()), frm.Value(), rows, batchProc, restoreCurrent);
}

void RunDataExporter(TDataSet* ds, const QList<int>& /*columnFields*/) {
  if (!ds) return;
  // The wizard starts with nothing chosen; the user picks the fields and their order.
  TDataExporterFrm frm(ds, ownerWindow());
  RunModal(&frm);
}
