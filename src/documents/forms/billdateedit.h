#pragma once
// TBillDateEdit: the date editor of a document header. It shows a date field of the header's
// current record as year-month-day, drops down a calendar, and writes the chosen day back into
// the record (putting it into edit first), so that changing the date makes the document modified.
// An empty field (no document) shows a blank box. Enter moves the focus on, as in the other
// header boxes.
#include <QDateEdit>

class TDataSet;
class TqxFieldLink;

class TBillDateEdit : public QDateEdit {
  Q_OBJECT
public:
  explicit TBillDateEdit(QWidget* parent = nullptr);

  void setDataField(TDataSet* dataSet, const QString& fieldName);
  // The background when not focused: the window colour, or cream for a document that may not
  // be changed.
  void setColor(const QColor& color);
  QColor Color() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  QString fieldText() const;
  void showFieldText(const QString& text);

  TqxFieldLink* link_;
  bool showing_ = false;
};
