#include "ui/base/qxedit.h"

#include <QDate>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "data/workcopy/dateformat.h"
#include "data/errors.h"
#include "ui/base/qxfieldlink.h"
#include "ui/base/qxkeys.h"

namespace {

// Aqua: what a box shows while it has the focus, unless a form chooses otherwise.
const QColor kAqua(0, 255, 255);

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Numbers are read with "." as the decimal point whatever the desktop's locale: it is the one
// separator the number boxes let through.
QLocale numberLocale() {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  return c;
}

QDate parseShortDate(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  if (!m.hasMatch()) return QDate();
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

[[noreturn]] void notADate(const QString& text) {
  throw EError(QStringLiteral("\"%1\" 不是有效的日期.").arg(text));
}

}  // namespace

TqxEdit::TqxEdit(QWidget* parent) : QLineEdit(parent), colorOnEnter_(kAqua) {}

QColor TqxEdit::Color() const { return palette().color(QPalette::Base); }

void TqxEdit::setColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
}

void TqxEdit::setColorOnEnter(const QColor& color) {
  colorOnEnter_ = color;
  if (entered_) setColor(color);
}

void TqxEdit::setEditType(TEditType type) {
  editType_ = type;
  // An input method would commit whole words past the key filter; number boxes need none, and
  // without it the digits arrive as keys.
  setAttribute(Qt::WA_InputMethodEnabled, type == etFree);
}

// ---------------------------------------------------------------- keys and focus

void TqxEdit::keyPressEvent(QKeyEvent* event) {
  const QChar c = TypedChar(event);
  if (c == kEnterChar && tabOnEnter_ && parentWidget()) {
    focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  if (!c.isNull() && (dropsKey(c) || (editType_ != etFree && event->text().size() > 1))) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// QLineEdit switches the input method on again when it stops being read-only; whatever an input
// method still sends to a number box is refused.
void TqxEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (editType_ != etFree) {
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

// The number rules look at the whole text, not at the caret or the selection.
bool TqxEdit::dropsKey(QChar key) const {
  if (editType_ == etFree || key == kBackspaceChar || key == kEnterChar) return false;
  if (editType_ == etInteger) return !isAsciiDigit(key);
  const QString t = text();
  if (key == QLatin1Char('.')) return t.isEmpty() || t.contains(QLatin1Char('.'));
  if (key == QLatin1Char('0')) return !t.contains(QLatin1Char('.')) && t.startsWith(QLatin1Char('0'));
  return !isAsciiDigit(key);
}

void TqxEdit::focusInEvent(QFocusEvent* event) {
  if (!entered_) {
    colorBeforeEnter_ = Color();
    entered_ = true;
    setColor(colorOnEnter_);
  }
  QLineEdit::focusInEvent(event);
}

void TqxEdit::focusOutEvent(QFocusEvent* event) {
  // A context menu takes the focus only for a moment and gives it back.
  if (entered_ && event->reason() != Qt::PopupFocusReason) {
    entered_ = false;
    setColor(colorBeforeEnter_);
  }
  QLineEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------- conversions

double TqxEdit::AsDouble() const {
  const QString t = text();
  if (t.isEmpty()) return 0;
  bool ok = false;
  const double v = numberLocale().toDouble(t.trimmed(), &ok);
  if (!ok || !std::isfinite(v)) throw EError(QStringLiteral("\"%1\" 不是有效的数字.").arg(t));
  return v;
}

void TqxEdit::setAsDouble(double value) {
  // Fifteen significant digits: what a double holds reliably, so 0.1 + 0.2 shows as 0.3.
  setText(value == 0 ? QString() : QString::number(value, 'g', 15));
}

int TqxEdit::AsInteger() const {
  const QString t = text();
  if (t.isEmpty()) return 0;
  bool ok = false;
  const int v = numberLocale().toInt(t.trimmed(), &ok);
  if (!ok) throw EError(QStringLiteral("\"%1\" 不是有效的整数.").arg(t));
  return v;
}

void TqxEdit::setAsInteger(int value) { setText(value == 0 ? QString() : QString::number(value)); }

QVariant TqxEdit::AsDate() const {
  const QString t = text();
  if (t.isEmpty()) return QVariant();
  const QDate d = parseShortDate(t);
  if (!d.isValid()) notADate(t);
  return d;
}

void TqxEdit::setAsDate(const QVariant& value) {
  QDate d;
  switch (value.typeId()) {
    case QMetaType::UnknownType: setText(QString()); return;
    case QMetaType::QDate: d = value.toDate(); break;
    case QMetaType::QDateTime: d = value.toDateTime().date(); break;
    case QMetaType::QString:
      d = parseShortDate(value.toString());
      if (!d.isValid()) notADate(value.toString());
      break;
    default: notADate(value.toString());
  }
  setText(d.isValid() ? FormatDate(d) : QString());  // an invalid date is no date: the box empties
}

// ---------------------------------------------------------------- binding to a field

void TqxEdit::ensureLink() {
  if (link_) return;
  link_ = new TqxFieldLink(
      this, [this] { return text(); }, [this](const QString& t) { setText(t); });
  connect(this, &QLineEdit::textEdited, link_, &TqxFieldLink::UserEdited);
  connect(this, &QLineEdit::textChanged, link_, &TqxFieldLink::TextChanged);
  connect(this, &QLineEdit::editingFinished, link_, &TqxFieldLink::EditingFinished);
}

void TqxEdit::setDataField(TDataSet* dataSet, const QString& fieldName) {
  ensureLink();
  link_->SetDataField(dataSet, fieldName);
}

TDataSet* TqxEdit::DataSet() const { return link_ ? link_->DataSet() : nullptr; }

QString TqxEdit::DataField() const { return link_ ? link_->DataField() : QString(); }

TField* TqxEdit::Field() const { return link_ ? link_->Field() : nullptr; }
