#pragma once
// The grid of the production progress list. It owns the list (TouSet) and shows it with
// two-level titles and whole-row selection; the "进度" column is drawn as a bar filled to the
// completed share of the order with the percentage over it, and stays empty for an order of
// quantity 0.
#include <QColor>
#include <QString>
#include <QVariant>

#include "ui/grids/qxdbgrid.h"

class QPainter;
class QStyleOptionViewItem;
class TTouchanProgressSet;

class TTouprogressGrid : public TqxDBGrid {
  Q_OBJECT
public:
  static inline const QColor kBar{110, 190, 110};  // green

  explicit TTouprogressGrid(QWidget* parent = nullptr);
  ~TTouprogressGrid() override;

  TTouchanProgressSet* TouSet() const { return set_; }

  // The text over the bar: the share in whole percent, rounded down so that an order shows
  // 100% only when it is done ("99%" for 0.999); empty for an empty value.
  static QString PercentText(const QVariant& progress);

private:
  bool paintProgress(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

  TTouchanProgressSet* set_;
};
