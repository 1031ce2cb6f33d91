#include "ui/grids/gridfooter.h"

#include <QHeaderView>
#include <algorithm>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

TGridFooter::TGridFooter(QTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);  // the footer colour is the window colour
  QHeaderView* header = view->horizontalHeader();
  const auto repaint = [this] { update(); };
  connect(header, &QHeaderView::sectionResized, this, repaint);
  connect(header, &QHeaderView::sectionMoved, this, repaint);
  connect(header, &QHeaderView::geometriesChanged, this, repaint);
  connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize TGridFooter::sizeHint() const { return {100, fontMetrics().height() + 8}; }

void TGridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QHeaderView* header = view_->horizontalHeader();
  // Cell x positions are relative to the view's viewport; the footer sits under the whole view.
  const int offset = view_->viewport()->mapTo(view_, QPoint(0, 0)).x() + view_->x() - x();
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, 0, width(), 0);
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c) || !TextOf) continue;
    const QString text = TextOf(c);
    if (text.isEmpty()) continue;
    const QRect cell(offset + header->sectionViewportPosition(c), 1, header->sectionSize(c), height() - 1);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    // A sum wider than its column is drawn smaller rather than spilling into its neighbour.
    const QRect textRect = cell.adjusted(3, 0, -4, 0);
    QFont f = font();
    const int wide = QFontMetrics(f).horizontalAdvance(text);
    if (wide > textRect.width() && wide > 0) f.setPointSizeF(std::max(f.pointSizeF() * textRect.width() / wide, f.pointSizeF() * 0.6));
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    p.save();
    p.setClipRect(cell.adjusted(1, 1, -1, -1));
    p.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, text);
    p.restore();
  }
}
