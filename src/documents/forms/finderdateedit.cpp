/*
 * A line edit for finder dates with a calendar button at its right end. The button opens a menu
 * that holds a calendar. A click on a day, or its activation, writes that date at midnight into
 * the bound field and closes the menu. A browsing dataset is put into edit first.
 */
#include "documents/forms/finderdateedit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

#include "data/workcopy/dataset.h"
#include "data/workcopy/dateformat.h"
#include "ui/base/command.h"

namespace {

// A small downward triangle: the sign of a box that drops something down.
QIcon dropDownIcon(const QColor& colour) {
  // The icon is painted once, in the edit's text colour at the time of construction.
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  const QPointF points[] = {{2, 4}, {10, 4}, {6, 9}};
  p.drawPolygon(points, 3);
  return QIcon(pixmap);
}

}  // namespace

TFinderDateEdit::TFinderDateEdit(QWidget* parent) : TqxEdit(parent) {
  setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
  // Ten characters, exactly the length of yyyy-mm-dd.
  setMaxLength(10);
  dropDown_ = addAction(dropDownIcon(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
  dropDown_->setToolTip(QStringLiteral("日历"));
  connect(dropDown_, &QAction::triggered, this, Cmd([this] { showCalendar(); }));
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 44);
}

void TFinderDateEdit::PickDate(const QDate& date) {
  TField* f = Field();
  // Nothing is written without a bound field or while its dataset is closed.
  if (!f || !f->DataSet()->Active()) return;
  TDataSet* ds = f->DataSet();
  if (ds->State() == TDataSetState::Browse) ds->Edit();
  // The time part is always 00:00.
  f->SetValue(QDateTime(date, QTime(0, 0)));
}

void TFinderDateEdit::showCalendar() {
  // The menu lives on the stack and exec blocks until it closes, so the lambdas that capture by
  // reference stay valid while they can run.
  QMenu menu(this);
  auto* calendar = new QCalendarWidget(&menu);
  calendar->setGridVisible(true);
  calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));  // month and day names as the rest of the program speaks
  // What the record holds: text still being typed may not be a date yet.
  if (const TField* f = Field(); f && f->DataSet()->Active() && !f->IsNull())
    calendar->setSelectedDate(f->AsDateTime().date());
  // QWidgetAction lets the menu show the calendar as its only entry; both belong to the menu and
  // go with it.
  auto* holder = new QWidgetAction(&menu);
  holder->setDefaultWidget(calendar);
  menu.addAction(holder);
  // Enter or a double click on a day picks it, the same as a single click below.
  connect(calendar, &QCalendarWidget::activated, &menu, [&](const QDate& date) {
    RunCommand([&] { PickDate(date); });
    menu.close();
  });
  connect(calendar, &QCalendarWidget::clicked, &menu, [&](const QDate& date) {
    RunCommand([&] { PickDate(date); });
    menu.close();
  });
  // Drops down from the edit's bottom-left corner.
  menu.exec(mapToGlobal(QPoint(0, height())));
}
