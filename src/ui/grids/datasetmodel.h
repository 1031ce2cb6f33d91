#pragma once
// TDataSetModel: the one table model behind every grid. It shows the rows of a TDataSet in the
// dataset's own order (sort and filter happen in the dataset) and the columns of the grid's
// column list. Cells are read on demand with the dataset's random access, so a reset costs no
// more than the view's own bookkeeping, whatever the number of rows.
//
// A row being inserted is not yet one of the dataset's rows; the model shows it at the dataset's
// RecNo from the moment Append/Insert starts until it is posted or cancelled, so the grid can
// edit it in place.
#include <QAbstractTableModel>
#include <QPointer>

#include "data/workcopy/dataset.h"
#include "tabular/gridcolumn.h"


class TDataSetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TDataSetModel(QObject* parent = nullptr);

  void SetDataSet(TDataSet* ds);
  TDataSet* DataSet() const { return ds_; }

  // The column list. After changing entries in place call ColumnsChanged (captions, bindings);
  // SetColumns and MoveColumn tell the views themselves.
  const GridColumns& Columns() const { return columns_; }
  GridColumns& Columns() { return columns_; }
  void SetColumns(const GridColumns& columns);
  void MoveColumn(int from, int to);
  void ColumnsChanged();
  TField* FieldOf(int column) const;  // the bound field, or nullptr

  // Whether cells may be edited at all (the grid decides; columns and fields refine it).
  void SetEditing(bool on) { editing_ = on; }
  bool Editing() const { return editing_; }
  // Editable: not read-only, and its field can be modified.
  bool ColumnEditable(int column) const;
  // Read-only as the grid's navigation sees it: the column's flag or the field's.
  bool ColumnReadOnly(int column) const;

  // Rows: the view's rows are the dataset's visible rows plus the row being inserted.
  int PendingInsertRow() const { return pending_; }  // -1 when none
  int DataSetRow(int viewRow) const;                  // -1 for the pending row
  int ViewRowOfDataSetRow(int dsRow) const;
  int CurrentViewRow() const;  // the dataset's current row; -1 when none
  // Moves the dataset to the view row (a pending edit is posted first, as on any move).
  void MoveDataSetTo(int viewRow);
  // Display text of a cell (the edit buffer for the current row while it is edited).
  QString CellText(int viewRow, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
  void CurrentRowChanged();   // the dataset's current row moved (or the rows were reset)
  void DataChangedWholesale();  // reset: rows, order or fields changed
  void UpdateRecordRequested();  // the dataset asks for pending editor text

private:
  void resetFromDataSet();
  void onRowChanged(int row);
  void onRowsInserted(int first, int last);
  void onRowsRemoved(int first, int last);
  void onStateChanged();
  void onFieldChanged();
  void rowChangedAt(int viewRow);
  int wantedPendingRow() const;
  void rebindColumns();

  QPointer<TDataSet> ds_;
  GridColumns columns_;
  int rows_ = 0;      // the dataset's visible rows, as last announced to the views
  int pending_ = -1;  // view row of the row being inserted
  bool editing_ = true;
};
