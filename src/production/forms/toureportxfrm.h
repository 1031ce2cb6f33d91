#pragma once
// TTouReportXFrm: what the two windows about one order share ("领料进度", "产品入库明细表"). It
// opens maximized; a cream header shows the order (product, date, quantity) in boxes bound to
// the order loaded by the window's list, with "查询" and "菜单▼" (the grid's popup menu) beside
// them; the list fills the rest and the status bar counts its rows. Each window stays as it
// was opened: it is a snapshot, independent of the window it was opened from.
#include <QColor>
#include <QList>

#include "ui/base/twinfrm.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class TDataSet;
class TqxDBGrid;
class TqxEdit;
class TTitle1Fra;
class TTouchanSet;

class TTouReportXFrm : public TWinFrm {
  Q_OBJECT
public:
  static inline const QColor kCream{255, 251, 240};

  TTitle1Fra* Title() const { return title_; }
  // DBEdit1 .. DBEdit9 and Label1 .. Label9, by number from 1.
  TqxEdit* DBEdit(int n) const { return edits_.value(n - 1); }
  QLabel* Label(int n) const { return labels_.value(n - 1); }
  QPushButton* Button1() const { return button1_; }
  QPushButton* Button2() const { return button2_; }
  QString StatusText() const;

protected:
  // `grid` shows `lines`; `order` is the one-row order set of the list.
  TTouReportXFrm(const QString& objectName, const QString& caption, TqxDBGrid* grid, int layoutKey, QWidget* owner);
  // Binds the header to the order and the status bar to the lines; call once both sets exist.
  void bindTo(TTouchanSet* order, TDataSet* lines);
  TqxDBGrid* listGrid() const { return grid_; }

private:
  QWidget* buildHeader();
  void showCount();

  TqxDBGrid* grid_;
  TTitle1Fra* title_;
  QList<TqxEdit*> edits_;
  QList<QLabel*> labels_;
  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
  QLabel* countLabel_ = nullptr;
  TDataSet* lines_ = nullptr;
};
