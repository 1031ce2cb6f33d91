#pragma once
// TSortFrm: the sort dialog. Lists the sortable fields of a grid's dataset in priority order with
// their directions; a double click steps a field's direction (none, ascending, descending), the
// move buttons or dragging a row change the priority. The dataset is not touched: the caller
// reads SortString on OK.
#include <QDialog>
#include <memory>

#include "tabular/sortchoice.h"

namespace Ui {
class TSortFrm;
}
class TDataSet;

class TSortFrm : public QDialog {
  Q_OBJECT
public:
  explicit TSortFrm(QWidget* parent = nullptr);
  ~TSortFrm() override;

  void FillFields(const TDataSet& ds, bool allFields);
  // Raises EError for a text naming a field that is not listed (the list stays as it was).
  void SetSortString(const QString& text);
  QString SortString() const { return choice_.SortString(); }
  QString SortLabels() const { return choice_.SortLabels(); }
  void ShowHelp(const QString& topic = QString());

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void StringGrid1DblClick(int row);
  void upBtn1Click();
  void downBtn1Click();
  void moveRow(int from, int to);
  void showRows(int current);
  void updateButtons();

  std::unique_ptr<Ui::TSortFrm> ui;
  TSortChoice choice_;
  int dragRow_ = -1;  // the row a left press started on
};
