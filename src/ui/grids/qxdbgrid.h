#pragma once
// TqxDBGrid: the grid of the list windows and finders. Every visible field of the dataset shows
// as a column until a layout hides it; a click on a column title steps that column's sort marker
// (none, ascending, descending) and sorts the dataset by all marked columns in the order they were
// marked. Left/Right move between visible columns (never onto the first one by Left), Up/Down move
// the dataset's current record (Down on the last record stays there). Ctrl-click marks single
// rows, Shift-click the rows from the first marked one to the clicked one.
#include <QKeyEvent>
#include <functional>

#include "ui/grids/qxgridbase.h"

class QAction;

class TqxDBGrid : public TqxGridBase {
  Q_OBJECT
public:
  explicit TqxDBGrid(QWidget* parent = nullptr);

  // The layout key: assigning it loads the layout; when greater than 0 it is saved under this
  // key instead of Tag.
  int LayoutId() const { return layoutId_; }
  void SetLayoutId(int key);

  QAction* ActionExport() const { return actionExport_; }  // "导出": ExportClick
  QAction* ActionSort() const { return actionSort_; }      // "排序": SortClick

  // The owner's key handler; it sees every key after the grid's own handling of the arrows.
  void SetOnKeyDown(std::function<void(QKeyEvent*)> handler) { onKeyDown_ = std::move(handler); }

  // The last column bound to a field of that name; -1 when there is none.
  int ColumnOfField(const QString& fieldName) const;
  int ColumnOfField(const TField* field) const;
  // Makes the field's column read-only or editable; false when the grid has no such column.
  bool SetColumnReadOnly(const QString& fieldName, bool readOnly);
  bool SetColumnReadOnly(const TField* field, bool readOnly);
  // Shows the sum of the field's column in the footer row.
  void SetColumnSum(const QString& fieldName);
  void SetColumnSum(const TField* field);

  // The whole grid read-only (lists, finders, a document that may not be changed) or editable.
  virtual void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  // The current record shows as a highlighted row instead of a highlighted cell.
  void SetRowSelect(bool on);
  // Two-level titles from captions written "组|列".
  void SetMultiTitle(bool on);

  // Rows marked in the grid, as 0-based rows of the dataset, top to bottom.
  QList<int> SelectedRows() const;

  void SaveLayoutClick() override;
  void FilterClick();
  void ExportClick();
  void BatchUpdateClick() override;

protected:
  QString noDataSetText() const override;
  QString htmlOpenQuestion(int records) const override;
  virtual bool keyPressed(QKeyEvent* event);
  void titleClicked(int column);
  bool mousePressed(QMouseEvent* event);
  void selectVisibleColumn(int from, int to, int step);  // the first visible one from `from` to `to`

private:
  QString titleSortText() const;

  bool readOnly_ = false;
  int layoutId_ = 0;
  int sortSeq_ = 0;
  QAction* actionExport_;
  QAction* actionSort_;
  std::function<void(QKeyEvent*)> onKeyDown_;
};
