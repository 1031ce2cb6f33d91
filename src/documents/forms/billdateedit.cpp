#include "documents/forms/billdateedit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "data/workcopy/dateformat.h"
#include "ui/base/qxfieldlink.h"

namespace {

// The lowest day stands for "no date": the box shows it as blank.
const QDate kNoDate(1900, 1, 1);

}  // namespace

TBillDateEdit::TBillDateEdit(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QLatin1String(kShortDateFormat));
  setCalendarPopup(true);
  setMinimumDate(kNoDate);
  setSpecialValueText(QStringLiteral(" "));
  setDate(kNoDate);
  link_ = new TqxFieldLink(
      this, [this] { return fieldText(); }, [this](const QString& text) { showFieldText(text); });
  // Every change the operator makes goes into the record at once: a day picked in the calendar
  // leaves the focus where it was, so waiting for the end of editing could lose it.
  connect(this, &QDateEdit::dateChanged, link_, [this] {
    if (showing_) return;
    link_->UserEdited();
    link_->TextChanged();
    link_->EditingFinished();
  });
}

void TBillDateEdit::setDataField(TDataSet* dataSet, const QString& fieldName) { link_->SetDataField(dataSet, fieldName); }

QString TBillDateEdit::fieldText() const { return date() == kNoDate ? QString() : FormatDate(date()); }

void TBillDateEdit::showFieldText(const QString& text) {
  showing_ = true;
  const QDate day = QDate::fromString(text.left(10), QLatin1String(kShortDateFormat));
  setDate(day.isValid() ? day : kNoDate);
  showing_ = false;
}

void TBillDateEdit::setColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
  lineEdit()->setPalette(p);
}

QColor TBillDateEdit::Color() const { return palette().color(QPalette::Base); }

void TBillDateEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  QDateEdit::keyPressEvent(event);
}
