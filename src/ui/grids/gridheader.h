#pragma once
// TGridHeader: the title row of the grids. Besides the titles it draws the sort markers of
// several columns at once (an arrow, and the column's rank when more than one column is marked),
// which the standard header cannot: it knows a single sort column only.
#include <QHeaderView>
#include <functional>

class TGridHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit TGridHeader(QWidget* parent = nullptr);

  struct Marker {
    int Direction = 0;  // 0 none, 1 ascending, 2 descending
    int Rank = 0;       // 1-based position among the marked columns
    int Count = 0;      // number of marked columns
  };
  // Asked while painting each title.
  std::function<Marker(int logicalIndex)> MarkerOf;

  // Two-level titles: a caption "组|列" shows "组" over all neighbouring columns of that group
  // and "列" under it; a caption without "|" fills both levels.
  void SetMultiTitle(bool on);
  bool MultiTitle() const { return multiTitle_; }

  QSize sizeHint() const override;

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
  QString captionOf(int logicalIndex) const;
  void paintTwoLevels(QPainter* painter, const QRect& rect, int logical) const;
  void paintMarker(QPainter* painter, const QRect& rect, int logicalIndex) const;

  bool multiTitle_ = false;
};
