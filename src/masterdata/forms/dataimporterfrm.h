#pragma once
// TDataImporterFrm: the four-page import wizard. Page 1 names the workbook (and shows the
// template to copy), page 2 shows the chosen sheet, page 3 ties the target columns to the sheet's
// columns, page 4 shows the resulting records for correction; finishing inserts them all in one
// transaction and closes with OK. Nothing is written before that.
//
// The wizard is generic: a descendant hands it the import job of its record kind (materials,
// products). Errors of a step go to the application-wide handler and the wizard stays on the page
// the step started from; a workbook or sheet that cannot be read is told with the information
// box instead, since the file is the operator's to mend.
//
// Page 4 marks the cells the import would refuse (TImportJob::CellFault) with a red background
// and tells the fault in the cell's tool tip; a line under the grid counts them.
#include <QDialog>
#include <QVector>
#include <functional>
#include <memory>

#include "data/workcopy/dataset.h"

namespace Ui {
class TDataImporterFrm;
}
class QAbstractTableModel;
class QAction;
class QModelIndex;
class QTimer;
class TImportJob;
class TqxDBGrid;

class TDataImporterFrm : public QDialog {
  Q_OBJECT
public:
  ~TDataImporterFrm() override;

  TImportJob* Job() const { return job_.get(); }
  TqxDBGrid* PreviewGrid() const { return grid_; }
  int PageIndex() const;
  // Opens this wizard's help page (every importer shares one).
  void ShowHelp(const QString& topic = QString());

protected:
  TDataImporterFrm(std::unique_ptr<TImportJob> job, QWidget* parent);

  // The steps of leaving pages 2, 3 and 4. ImportRows gives false when nothing was imported
  // because a cell is to be corrected first (the operator was told or asked).
  virtual void BuildMapping();
  virtual void LoadPreview();
  virtual bool ImportRows();

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void NextBtnClick();
  void PriorBtnClick();
  void BrowseBtnClick();
  void OpenBtnClick();
  void TableChange(int index);
  void BatchChangeClick();
  void DeleteRowsClick();

  bool connectWorkbook();
  void showSource();
  void fillMapping();
  void showPage(int page);
  void setupPreviewGrid();
  void headerPressed(int row);
  void headerEntered(int row);
  void updateMenu();
  QVector<TBookmark> chosenRows() const;
  void markRows(const QVector<TBookmark>& rows);
  QString faultOfCell(const QModelIndex& index) const;
  void updateFaultNote();
  std::function<void(int)> startProgress(int maximum);
  void stopProgress();

  std::unique_ptr<Ui::TDataImporterFrm> ui;
  std::unique_ptr<TImportJob> job_;
  TqxDBGrid* grid_ = nullptr;
  QAction* batchAction_ = nullptr;
  QAbstractTableModel* sheetModel_ = nullptr;  // the chosen sheet for the source grid
  int anchorRow_ = -1;  // where a selection drag in the row headers started
  QTimer* faultNoteTimer_ = nullptr;  // one count of the faults after a burst of changes
};
