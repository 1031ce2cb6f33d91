/*
 * Implements the order dialog's boxes, their transfer to and from an order row, and the checks run
 * when OK closes it. ReadFrom and WriteTo carry the values between the boxes and the dataset.
 * dateValue and checkedQty turn a conversion error into an EInputError that starts with the box's
 * caption, and CloseQuery shows it and focuses the bad box. SaveTouchanRow, used by callers after
 * WriteTo, writes the row and reports failure.
 */
#include "production/forms/touchaneditorfrm.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/errors.h"
#include "data/prompter.h"
#include "data/workcopy/dataset.h"
#include "data/workcopy/dateformat.h"
#include "production/touchanset.h"
#include "ui/base/qxedit.h"

namespace {

// The captions serve both as labels and as prefixes of the input errors, so a message names the
// box by its visible label.
const QString kQtyCaption = QStringLiteral("投产数量");
const QString kDateCaption = QStringLiteral("投产日期");
const QString kNotesCaption = QStringLiteral("备注");

// Quantities as the grids show them: no trailing zeros, no exponent for ordinary amounts.
QString quantityText(double qty) { return QString::number(qty, 'g', 15); }

QLabel* newLabel(const QString& text, const char* name, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setBuddy(buddy);
  return label;
}

}  // namespace

TTouchanEditorFrm::TTouchanEditorFrm(QWidget* parent, const QDate& today) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("TouchanEditorFrm"));
  QWidget* area = ContentArea();
  edtQty1_ = new TqxEdit(area);
  edtQty1_->setObjectName(QStringLiteral("edtQty1"));
  edtQty1_->setEditType(TqxEdit::etNumber);
  edtToudate1_ = new TqxEdit(area);
  edtToudate1_->setObjectName(QStringLiteral("edtToudate1"));
  edtToudate1_->setText(FormatDate(today));
  edtToudate1_->setPlaceholderText(QStringLiteral("年-月-日"));
  memNotes1_ = new QPlainTextEdit(area);
  memNotes1_->setObjectName(QStringLiteral("memNotes1"));
  memNotes1_->setTabChangesFocus(true);
  memNotes1_->setFixedHeight(90);

  auto* form = new QFormLayout(area);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form->setHorizontalSpacing(10);
  form->setVerticalSpacing(6);
  form->addRow(newLabel(kQtyCaption, "lblQty1", edtQty1_, area), edtQty1_);
  form->addRow(newLabel(kDateCaption, "lblToudate1", edtToudate1_, area), edtToudate1_);
  form->addRow(newLabel(kNotesCaption, "lblNotes1", memNotes1_, area), memNotes1_);
  edtQty1_->setMinimumWidth(240);

  setTabOrder(edtQty1_, edtToudate1_);
  setTabOrder(edtToudate1_, memNotes1_);
  setTabOrder(memNotes1_, OkBtn());
  setTabOrder(OkBtn(), CancelBtn());
  edtQty1_->setFocus();
}

double TTouchanEditorFrm::Qty() const { return edtQty1_->AsDouble(); }

// Zero leaves the box empty, which Qty reads back as 0. Any other value is shown with up to 15
// significant digits, so 12.50 shows as "12.5".
void TTouchanEditorFrm::SetQty(double qty) {
  // A negative quantity of a stored order shows as it is, though the box takes no minus sign
  // when typing.
  edtQty1_->setText(qty == 0 ? QString() : quantityText(qty));
}

QString TTouchanEditorFrm::Toudate() const { return edtToudate1_->text(); }

void TTouchanEditorFrm::SetToudate(const QString& text) { edtToudate1_->setText(text); }

QString TTouchanEditorFrm::Notes() const { return memNotes1_->toPlainText(); }

void TTouchanEditorFrm::SetNotes(const QString& notes) { memNotes1_->setPlainText(notes); }

void TTouchanEditorFrm::ReadFrom(const TTouchanSet& set) {
  SetQty(set.QtyFld->AsFloat());
  const QDateTime date = set.TouDateFld->AsDateTime();
  // A null field and an invalid date time both leave the box empty, which WriteTo turns back into
  // a cleared field.
  SetToudate(set.TouDateFld->IsNull() || !date.isValid() ? QString() : FormatDate(date.date()));
  SetNotes(set.NotesFld->AsString());
}

void TTouchanEditorFrm::WriteTo(TTouchanSet& set) const {
  // The date is converted first and stored at 00:00 of its day, so when both boxes are wrong, the
  // date's error is the one raised.
  const QVariant date = dateValue();
  if (date.isNull())
    set.TouDateFld->Clear();
  else
    set.TouDateFld->SetAsDateTime(QDateTime(date.toDate(), QTime(0, 0)));
  set.QtyFld->SetAsFloat(checkedQty());
  // Empty notes become a null field, not an empty string.
  if (Notes().isEmpty())
    set.NotesFld->Clear();
  else
    set.NotesFld->SetAsString(Notes());
}

QVariant TTouchanEditorFrm::dateValue() const {
  try {
    return edtToudate1_->AsDate();
  } catch (const EError& e) {
    // The caption goes in front, so an error message M becomes "投产日期: M".
    throw EInputError(kDateCaption + QStringLiteral(": ") + e.Message());
  }
}

double TTouchanEditorFrm::checkedQty() const {
  try {
    return Qty();
  } catch (const EError& e) {
    throw EInputError(kQtyCaption + QStringLiteral(": ") + e.Message());
  }
}

// Only Yes confirms; any other answer keeps the dialog open.
bool TTouchanEditorFrm::negativeConfirmed(double qty) {
  const QString question = QStringLiteral("投产数量是负数(%1),确定要这样保存吗?").arg(quantityText(qty));
  return CurrentPrompter().Message(Prompter::Icon::Question, QStringLiteral("确认"), question,
                                   Prompter::Yes | Prompter::No) == Prompter::Yes;
}

bool TTouchanEditorFrm::CloseQuery() {
  // Checks run in order: quantity, date, then the sign of the quantity, so a negative amount is
  // only asked about once both boxes read. Each failure focuses its box and keeps the dialog open.
  double qty = 0;
  try {
    qty = checkedQty();
  } catch (const EInputError& e) {
    ShowInfo(e);
    edtQty1_->setFocus();
    return false;
  }
  try {
    // The value is discarded; the call is made only for its error.
    dateValue();
  } catch (const EInputError& e) {
    ShowInfo(e);
    edtToudate1_->setFocus();
    return false;
  }
  if (qty < 0 && !negativeConfirmed(qty)) {
    edtQty1_->setFocus();
    // The amount is selected so that typing replaces it.
    edtQty1_->selectAll();
    return false;
  }
  return true;
}

void TTouchanEditorFrm::showEvent(QShowEvent* event) {
  TADlgFrm::showEvent(event);
  // Done after the base show, on every show, so the dialog opens with the quantity ready to
  // overwrite.
  edtQty1_->setFocus();
  edtQty1_->selectAll();
}

// ---------------------------------------------------------------------------------------------

bool SaveTouchanRow(TTouchanSet& set, const QString& notWritten) {
  try {
    if (set.Save()) return true;
  } catch (const EError& e) {
    // On an error the edits are cancelled before the message, so the unsaved row leaves the list.
    set.CancelEdits();
    ShowInfo(e);
    return false;
  }
  // Save has discarded the pending row already.
  ShowInfo(notWritten);
  return false;
}
