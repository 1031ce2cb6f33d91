#pragma once
// TGridFooter: the footer row under a grid's table, showing a text (the column sum) under the
// columns that have one, aligned with the columns as they are resized, moved and scrolled.
#include <QWidget>
#include <functional>

class QTableView;

class TGridFooter : public QWidget {
  Q_OBJECT
public:
  explicit TGridFooter(QTableView* view, QWidget* parent = nullptr);

  std::function<QString(int column)> TextOf;  // empty: nothing under that column
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QTableView* view_;
};
