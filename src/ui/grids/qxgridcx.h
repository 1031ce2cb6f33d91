#pragma once
// TqxGridcx: the read-only grid of the master-data lists and pickers. Its columns start hidden:
// only what the window's saved layout marks visible shows, so a new layout is made with the
// column chooser and "保存表格样式". Whole rows are selected; several with Ctrl and Shift, which
// lets the owners' edit commands reach the batch update.
#include <functional>

#include "ui/grids/qxgridbase.h"

class TqxGridcx : public TqxGridBase {
  Q_OBJECT
public:
  explicit TqxGridcx(QWidget* parent = nullptr);

  // Raised when the selection or the focused row changes.
  void SetOnSelectChanged(std::function<void()> handler) { onSelectChanged_ = std::move(handler); }

  int SelectedCount() const;
  int RowCount() const;
  bool IsRowSelected(int row) const;
  // The record of a grid row, counted from 0 (the dataset's RecNo is this plus 1).
  int RowRecordIndex(int row) const;
  // The selected grid rows in the order they were selected.
  QList<int> SelectedGridRows() const;

  void SaveLayoutClick() override;
  void BatchUpdateClick() override;

protected:
  QString noDataSetText() const override;
  QString htmlOpenQuestion(int records) const override;

private:
  void selectChanged();

  std::function<void()> onSelectChanged_;
};
