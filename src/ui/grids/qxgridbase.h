#pragma once
// TqxGridBase: what the grid kinds share. A table view over the one dataset model, the column
// list with its layout text (loaded from and saved to syscols), the popup menu with sort, column
// choice, layout saving and the Excel and HTML exports, the footer row for column sums, and the
// two-way link between the view's current row and the dataset's.
//
// The kinds differ in how columns start out (the first kind shows every visible field, the
// second none until a layout shows them), in their selection, keys and editing, and in a few
// texts; see TqxDBGrid, TqxBillGrid and TqxGridcx.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "tabular/gridcolumn.h"

class QModelIndex;
class QTableView;
class TDataSet;
class TDataSetModel;
class TField;
class TGridDelegate;
class TGridFooter;
class TGridHeader;
class TGridView;
class TqxPopupMenu;

class TqxGridBase : public QWidget {
  Q_OBJECT
public:
  ~TqxGridBase() override;

  // The dataset shown; the grid never owns it. Setting it builds the columns from its fields.
  void SetDataSet(TDataSet* ds);
  TDataSet* DataSet() const;
  QTableView* View() const;
  TqxPopupMenu* PopupMenuQx() const { return popup_; }
  TDataSetModel* Model() const { return model_; }

  // The layout key of the window (syscols.F02).
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Columns in column order, hidden ones included. After changing entries call ColumnsChanged.
  const GridColumns& Columns() const;
  GridColumns& Columns();
  void ColumnsChanged();  // shows captions, widths, visibility and sums of the list

  // The layout text of the current columns; writing rebuilds the columns and applies the text.
  QString Layout() const;
  void SetLayout(const QString& text);
  void LoadLayout(int key);
  virtual bool SaveLayout(int key);  // true when exactly one row was written

  // Shows the reason and returns false when the grid has no open dataset.
  virtual bool CheckDataSet();
  // Shows the popup menu under `control` (the windows' "菜单▼" buttons).
  void PopupButtonClick(QWidget* control);

  // Procedure called after each row the batch update changed (writes the row to the database).
  void SetBatchProc(std::function<void()> proc) { batchProc_ = std::move(proc); }
  const std::function<void()>& BatchProc() const { return batchProc_; }
  void SetOnDblClick(std::function<void()> handler) { onDblClick_ = std::move(handler); }

  // Commands of the popup menu and of the owners' buttons.
  virtual void ExportToExcel();
  virtual void ExportToHtml();
  virtual void SaveToExcelClick();
  virtual void SaveToHtmlClick();
  virtual void SaveLayoutClick() = 0;
  virtual void PickColumnsClick();
  virtual void SortClick();
  virtual void BatchUpdateClick() = 0;

  // The visible columns in column order: their captions and their fields' positions.
  QStringList VisibleCaptions() const;
  QList<int> VisibleColumnFields() const;
  // Sum shown in the footer under `column` (empty when the column has no sum).
  QString FooterText(int column) const;

protected:
  TqxGridBase(bool secondKind, QWidget* parent);

  virtual QString noDataSetText() const = 0;
  virtual QString htmlOpenQuestion(int records) const = 0;
  // Called after the view's current cell moved (the view has committed its editor by then).
  virtual void currentCellChanged(const QModelIndex& current, const QModelIndex& previous);
  void setFooterAlwaysShown(bool on);
  void syncViewFromDataSet();
  bool syncing() const { return syncing_; }
  int currentColumn() const;
  void setCurrentColumn(int column);
  void clearSortMarkers();
  void applyColumnsToView();

  TGridView* view_;
  TGridHeader* header_;
  TDataSetModel* model_;
  TGridDelegate* delegate_;
  TGridFooter* footer_;

private:
  GridColumns buildColumns() const;
  void applyLayout(const QString& text);
  void onWholesaleChange();
  QStringList fieldNames() const;
  void onSectionResized(int logical, int oldSize, int newSize);
  void onSectionMoved(int logical, int oldVisual, int newVisual);
  void fillPopupMenu();
  void showPopupAt(const QPoint& globalPos);
  void updateFooter();

  bool secondKind_;
  TqxPopupMenu* popup_;
  int tag_ = 0;
  std::function<void()> batchProc_;
  std::function<void()> onDblClick_;
  QString lastLayout_;        // applied again when the fields appear or change
  bool layoutGiven_ = false;  // the owner loaded or set a layout
  bool customized_ = false;   // the columns came from a layout applied on existing fields
  QStringList boundFields_;   // the field names the columns were built from
  bool syncing_ = false;
  int lastColumn_ = -1;       // the current column before the view lost it in a reset
  bool applyingView_ = false;
  bool footerAlways_ = false;
  mutable QList<QString> sums_;  // footer texts by column; empty list: not computed
};
