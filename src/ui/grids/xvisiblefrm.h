#pragma once
// TxVisibleFrm: the column chooser common to both grid kinds. One row per grid column, in column
// order, hidden columns included; the second column carries "√" for a visible column, and a
// click on a row toggles it. Nothing changes until ApplyTo (the caller does it on OK).
#include <QDialog>
#include <memory>

#include "tabular/gridcolumn.h"

namespace Ui {
class TxVisibleFrm;
}

class TxVisibleFrm : public QDialog {
  Q_OBJECT
public:
  explicit TxVisibleFrm(QWidget* parent = nullptr);
  ~TxVisibleFrm() override;

  void SetColumns(const GridColumns& columns);
  bool Marked(int row) const;
  // Sets each column visible exactly when its row carries the mark.
  void ApplyTo(GridColumns& columns) const;
  void ShowHelp(const QString& topic = QString());

private:
  void StringGrid1Click(int row);

  std::unique_ptr<Ui::TxVisibleFrm> ui;
};
