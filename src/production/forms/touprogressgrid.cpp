/*
 * Draws the production progress list. The grid makes and owns its list and shows its quantities
 * rounded. It takes over the painting of the progress column to draw a bar with a percentage over
 * it, and leaves every other column to the delegate's usual painting.
 */
#include "production/forms/touprogressgrid.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cmath>

#include "production/forms/quantitydisplay.h"
#include "production/touchanprogressset.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"

TTouprogressGrid::TTouprogressGrid(QWidget* parent) : TqxDBGrid(parent), set_(new TTouchanProgressSet(this)) {
  setObjectName(QStringLiteral("TouprogressGrid"));
  ShowQuantitiesRounded(set_->DataSet());
  SetDataSet(set_->DataSet());
  SetReadOnly(true);
  SetMultiTitle(true);
  SetRowSelect(true);
  // paintProgress returns false for every column but the progress one, which leaves those cells to
  // the delegate.
  delegate_->PaintCell = [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
    return paintProgress(p, o, i);
  };
}

// Unbinds the list while set_, a child of the grid, still exists.
TTouprogressGrid::~TTouprogressGrid() { SetDataSet(nullptr); }

QString TTouprogressGrid::PercentText(const QVariant& progress) {
  if (progress.isNull()) return {};
  // The 1e-9 keeps a share stored just under its value from losing a percent: 0.29 times 100 is
  // 28.999999999999996, which the margin lifts to 29. A share of 0.999 gives floor(99.9) = 99.
  const double percent = std::floor(progress.toDouble() * 100 + 1e-9);
  return QStringLiteral("%1%").arg(qint64(percent));
}

bool TTouprogressGrid::paintProgress(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  if (model_->FieldOf(index.column()) != set_->ProgressFld) return false;
  // The view row is mapped to a data-set row; a negative result means no row, and the cell is
  // drawn empty, as for a null progress.
  const int row = model_->DataSetRow(index.row());
  const QVariant progress = row < 0 ? QVariant() : set_->DataSet()->ValueAt(row, set_->ProgressFld->Index());

  // The cell's background, selection and focus as any other cell, without the raw fraction.
  QStyleOptionViewItem cell = option;
  cell.text.clear();
  QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
  if (progress.isNull()) return true;

  painter->save();
  const QRect frame = option.rect.adjusted(2, 3, -3, -3);
  // A share outside 0..1 is clamped to the frame. For example, a frame 100 wide with a share of
  // 0.37 gives a 37-pixel bar, and 1.5 fills it exactly.
  const double share = std::clamp(progress.toDouble(), 0.0, 1.0);
  const QRect bar(frame.left(), frame.top(), int(std::lround(frame.width() * share)), frame.height());
  painter->fillRect(bar, kBar);
  painter->setPen(option.palette.color(QPalette::Mid));
  painter->drawRect(frame.adjusted(0, 0, -1, -1));
  const bool selected = option.state & QStyle::State_Selected;
  // On a selected row the text takes the highlighted-text colour, so the percentage stays readable
  // over the highlight.
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(frame, Qt::AlignCenter, PercentText(progress));
  painter->restore();
  return true;
}
