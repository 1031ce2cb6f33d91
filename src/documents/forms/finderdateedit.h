#pragma once
// TFinderDateEdit: a date box of the finders, bound to a date field of the criteria. The date is
// typed as yyyy-mm-dd or picked from a calendar that drops down from the button at its right
// end; an empty box means the bound is not used.
#include "ui/base/qxedit.h"

class QAction;
class QCalendarWidget;

class TFinderDateEdit : public TqxEdit {
  Q_OBJECT
public:
  explicit TFinderDateEdit(QWidget* parent = nullptr);

  QAction* DropDownAction() const { return dropDown_; }
  // Writes `date` into the bound field, as a pick from the calendar does.
  void PickDate(const QDate& date);

private:
  void showCalendar();

  QAction* dropDown_;
};
