/*
 * Paints a horizontal header whose sections can share a group title and carry sort arrows supplied
 * by the owner. paintSection uses the standard painting, or paintTwoLevels for captions containing
 * '|' when multi-title mode is on, then draws the marker from MarkerOf over either one.
 * Multi-title mode nearly doubles the height hint and moves the marker into the lower row.
 */
#include "ui/grids/gridheader.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeader>

TGridHeader::TGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  // Clickable sections make the header emit sectionClicked for title clicks; the standard
  // highlight of the current column is turned off.
  setSectionsClickable(true);
  setHighlightSections(false);
}

void TGridHeader::SetMultiTitle(bool on) {
  multiTitle_ = on;
  // updateGeometry makes the layout read the new height from sizeHint, and the update repaints the
  // titles in the new mode.
  updateGeometry();
  viewport()->update();
}

QSize TGridHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  // For example, a standard hint of 30 pixels becomes 56.
  if (multiTitle_) s.setHeight(s.height() * 2 - 4);
  return s;
}

QString TGridHeader::captionOf(int logicalIndex) const {
  return model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // Saving and restoring around the painting keeps the clip set in paintTwoLevels from cutting off
  // the marker.
  painter->save();
  if (multiTitle_ && captionOf(logicalIndex).contains(QLatin1Char('|')))
    paintTwoLevels(painter, rect, logicalIndex);
  else
    QHeaderView::paintSection(painter, rect, logicalIndex);
  painter->restore();
  if (MarkerOf && rect.isValid()) paintMarker(painter, rect, logicalIndex);
}

// The group's title is drawn over the whole group by every one of its sections, each clipped to
// its own part, so that the text stands centred over the group wherever it is scrolled.
void TGridHeader::paintTwoLevels(QPainter* painter, const QRect& rect, int logical) const {
  const QString caption = captionOf(logical);
  const int bar = caption.indexOf(QLatin1Char('|'));
  // Everything before the first '|' is the group and the rest is the title: "A|B|C" gives group
  // "A" and title "B|C".
  const QString group = caption.left(bar), title = caption.mid(bar + 1);
  const int half = rect.height() / 2;

  QStyleOptionHeader option;
  initStyleOption(&option);
  option.section = logical;
  option.textAlignment = Qt::AlignCenter;
  // The lower part gets the column's own title; with an odd height the upper part is one pixel
  // smaller, e.g. 25 splits into 12 over 13.
  option.rect = QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
  option.text = title;
  style()->drawControl(QStyle::CE_Header, &option, painter, this);

  // A caption without '|' yields an empty group.
  const auto groupOf = [this](int l) {
    const QString c = captionOf(l);
    const int b = c.indexOf(QLatin1Char('|'));
    return b < 0 ? QString() : c.left(b);
  };
  // Walks outward from this section by visual position, skipping hidden sections, to the first and
  // last neighbour with the same group; these bound the span the group title is centred over.
  int first = visualIndex(logical), last = first;
  for (int v = first - 1; v >= 0; --v) {
    const int l = QHeaderView::logicalIndex(v);
    if (isSectionHidden(l)) continue;
    if (groupOf(l) != group) break;
    first = v;
  }
  for (int v = last + 1; v < count(); ++v) {
    const int l = QHeaderView::logicalIndex(v);
    if (isSectionHidden(l)) continue;
    if (groupOf(l) != group) break;
    last = v;
  }
  // Viewport positions follow scrolling, so the group rectangle may reach beyond the section being
  // painted and beyond the viewport.
  const int left = sectionViewportPosition(QHeaderView::logicalIndex(first));
  const int right = sectionViewportPosition(QHeaderView::logicalIndex(last)) + sectionSize(QHeaderView::logicalIndex(last));
  // Clipped to this section's upper part, each section draws its own slice of the full group
  // header, and the slices together form one centred title.
  painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
  option.rect = QRect(left, rect.top(), right - left, half);
  option.text = group;
  // The group is drawn as a middle section whatever this section's own position is.
  option.position = QStyleOptionHeader::Middle;
  style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

void TGridHeader::paintMarker(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const Marker m = MarkerOf(logicalIndex);
  // Direction 0 means unmarked; 1 draws an upward arrow and any other value draws a downward one.
  if (m.Direction == 0) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // A 7-pixel triangle sits 4 pixels in from the right edge. In multi-title mode its centre is
  // three quarters of the way down, in the lower row: a 56-pixel rect at top 0 gives mid 42.
  const int size = 7;
  const int right = rect.right() - 4;
  const int mid = multiTitle_ ? rect.top() + rect.height() * 3 / 4 : rect.center().y();
  QPolygon arrow;
  if (m.Direction == 1)
    arrow << QPoint(right - size, mid + size / 2) << QPoint(right, mid + size / 2) << QPoint(right - size / 2, mid - size / 2);
  else
    arrow << QPoint(right - size, mid - size / 2) << QPoint(right, mid - size / 2) << QPoint(right - size / 2, mid + size / 2);
  painter->setPen(Qt::NoPen);
  painter->setBrush(palette().color(QPalette::ButtonText));
  painter->drawPolygon(arrow);
  // The rank appears only when several columns are marked, in an 11-pixel box just left of the
  // arrow, with the font at three quarters of its size.
  if (m.Count > 1) {
    QFont f = painter->font();
    f.setPointSizeF(f.pointSizeF() * 0.75);
    painter->setFont(f);
    painter->setPen(palette().color(QPalette::ButtonText));
    const QRect numberRect(right - size - 12, mid - rect.height() / 2, 11, rect.height());
    painter->drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter, QString::number(m.Rank));
  }
  painter->restore();
}
