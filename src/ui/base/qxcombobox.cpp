#include "ui/base/qxcombobox.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/base/qxfieldlink.h"
#include "ui/base/qxkeys.h"

namespace {

const QColor kAqua(0, 255, 255);
const QColor kWhite(255, 255, 255);

}  // namespace

TqxComboBox::TqxComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // Enter moves on rather than adding the typed text to the list.
  setInsertPolicy(QComboBox::NoInsert);
  dropCompleter();
}

// Qt gives every new line edit of a combo box a completer, also when a form switches editing
// on again after construction; so the completer is dropped again before typing can start.
void TqxComboBox::dropCompleter() {
  if (lineEdit() && lineEdit()->completer()) setCompleter(nullptr);
}

void TqxComboBox::setBackground(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  if (!isEditable()) p.setColor(QPalette::Button, color);  // a pick-only box paints its face
  setPalette(p);
  if (lineEdit()) lineEdit()->setPalette(p);
}

void TqxComboBox::keyPressEvent(QKeyEvent* event) {
  if (TypedChar(event) == kEnterChar && enterAsTab_ && parentWidget()) {
    focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void TqxComboBox::focusInEvent(QFocusEvent* event) {
  dropCompleter();
  setBackground(kAqua);
  QComboBox::focusInEvent(event);
}

void TqxComboBox::focusOutEvent(QFocusEvent* event) {
  // The drop-down list takes the focus while it is open; the box still counts as entered.
  if (event->reason() != Qt::PopupFocusReason) setBackground(kWhite);
  QComboBox::focusOutEvent(event);
}

// ---------------------------------------------------------------- binding to a field

void TqxComboBox::ensureLink() {
  if (link_) return;
  link_ = new TqxFieldLink(
      this, [this] { return currentText(); }, [this](const QString& t) { setCurrentText(t); });
  connect(this, &QComboBox::currentTextChanged, link_, &TqxFieldLink::TextChanged);
  // A choice from the list is finished at once; typed text when the box is left.
  connect(this, &QComboBox::activated, link_, [this] {
    link_->UserEdited();
    link_->EditingFinished();
  });
  if (lineEdit()) {
    connect(lineEdit(), &QLineEdit::textEdited, link_, &TqxFieldLink::UserEdited);
    connect(lineEdit(), &QLineEdit::editingFinished, link_, &TqxFieldLink::EditingFinished);
  }
}

void TqxComboBox::setDataField(TDataSet* dataSet, const QString& fieldName) {
  ensureLink();
  link_->SetDataField(dataSet, fieldName);
}

TDataSet* TqxComboBox::DataSet() const { return link_ ? link_->DataSet() : nullptr; }

QString TqxComboBox::DataField() const { return link_ ? link_->DataField() : QString(); }

TField* TqxComboBox::Field() const { return link_ ? link_->Field() : nullptr; }
