/*
 * Builds and runs the one-record editor of materials and products. The base constructor makes only
 * the caption button; each derived constructor then calls buildRows, which makes a label and a box
 * per entry field, chains the tab order and applies the captions. runAdd clears the boxes and
 * switches on number entry, and runEdit fills them from the current record. On OK, CloseQuery
 * writes the boxes into the record and saves it; a refused save or an EError cancels the record
 * change and keeps the dialog open. Box and Label find controls by the object names kept in rows_.
 */
#include "masterdata/forms/itemeditorfrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "masterdata/itemset.h"
#include "ui/base/command.h"
#include "ui/base/qxcombobox.h"
#include "ui/base/qxedit.h"

TItemEditorFrm::TItemEditorFrm(TItemSet* set, Mode mode, const QString& classId, QWidget* parent)
    : TADlgFrm(parent), set_(set), mode_(mode), classId_(classId) {
  // The button is made before buildRows because buildRows places it in the bottom row of the
  // layout, so derived constructors can call buildRows only after this constructor has run.
  labelBtn_ = new QPushButton(QStringLiteral("标签"), this);
  labelBtn_->setObjectName(QStringLiteral("btnLabel1"));
  labelBtn_->setAutoDefault(false);
  // The caption dialog opens from this button; labelClick re-applies the captions only when that
  // dialog closed with OK.
  connect(labelBtn_, &QPushButton::clicked, this, Cmd([this] { labelClick(); }));
}

namespace {

// The controls of the record-wide columns carry a "1" (edtCode1); the numbered ones do not (edtS1).
QString controlName(const char* prefix, const QString& field) {
  // Worked cases: "S1" has two characters and a digit second, giving edtS1; "Code" gives edtCode1;
  // "Id" has two characters but no digit, giving edtId1.
  const bool numbered = field.size() == 2 && field[1].isDigit();
  return QLatin1String(prefix) + field + (numbered ? QString() : QStringLiteral("1"));
}

}  // namespace

void TItemEditorFrm::buildRows() {
  rows_.clear();
  for (TField* f : set_->EntryFields()) {
    // Float columns are the number rows: they follow the text columns in the tab order, get
    // number-only entry in Add mode, and an empty box clears them on write.
    const bool number = f->DataType() == TFieldType::Float;
    rows_ << TRow{f, controlName("lbl", f->FieldName()), controlName("edt", f->FieldName()), number};
  }
  // The order in which the columns are usually filled: article number and name first.
  QStringList entryOrder = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("S1"),
                            QStringLiteral("S2"),   QStringLiteral("S3"),   QStringLiteral("S4"),
                            QStringLiteral("S5"),   QStringLiteral("LookId")};
  // Number columns come in record order after LookId, and Notes comes last. Names here without a
  // row are skipped by the tab loop, because Box returns null for them.
  for (const TRow& row : rows_)
    if (row.Number) entryOrder << row.Field->FieldName();
  entryOrder << QStringLiteral("Notes");
  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form->setHorizontalSpacing(10);
  form->setVerticalSpacing(5);
  for (const TRow& row : rows_) {
    auto* label = new QLabel(ContentArea());
    label->setObjectName(row.LabelName);
    QWidget* box;
    // Only S4 gets an editable combo box; boxText and setBoxText tell it apart with qobject_cast
    // and treat every other box as a QLineEdit.
    if (row.Field->FieldName() == QLatin1String("S4")) {
      auto* combo = new TqxComboBox(ContentArea());
      combo->setEditable(true);
      box = combo;
    } else {
      auto* edit = new TqxEdit(ContentArea());
      // The database column is no wider than the field; longer text would be refused there.
      if (row.Field->Size() > 0) edit->setMaxLength(row.Field->Size());
      box = edit;
    }
    box->setObjectName(row.BoxName);
    box->setMinimumWidth(260);
    label->setBuddy(box);
    form->addRow(label, box);
  }
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(labelBtn_);
  bottom->addStretch();
  auto* outer = new QVBoxLayout(ContentArea());
  outer->addLayout(form);
  outer->addSpacing(6);
  outer->addLayout(bottom);

  // Chains the boxes in entryOrder and skips names without a box: if LookId had no row, S5 would
  // link straight to the first number box. OK and then Cancel close the chain.
  QWidget* previous = nullptr;
  for (const QString& name : entryOrder) {
    QWidget* box = Box(name);
    if (previous && box) setTabOrder(previous, box);
    if (box) previous = box;
  }
  // When no box was found, the tab order stays as Qt built it.
  if (previous) {
    setTabOrder(previous, OkBtn());
    setTabOrder(OkBtn(), CancelBtn());
  }
  // The labels must exist before their captions can be set, so this runs after the rows are built.
  applyCaptions();
  if (QWidget* first = Box(entryOrder.value(0))) first->setFocus();
}

// Field names match case-insensitively; the widget is looked up by object name under the content
// area.
QWidget* TItemEditorFrm::Box(const QString& fieldName) const {
  for (const TRow& row : rows_)
    if (row.Field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
      return ContentArea()->findChild<QWidget*>(row.BoxName);
  return nullptr;
}

QLabel* TItemEditorFrm::Label(const QString& fieldName) const {
  for (const TRow& row : rows_)
    if (row.Field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
      return ContentArea()->findChild<QLabel*>(row.LabelName);
  return nullptr;
}

void TItemEditorFrm::applyCaptions() {
  // Each label's text comes from the derived class's caption() for its field.
  for (const TRow& row : rows_) Label(row.Field->FieldName())->setText(caption(row.Field->FieldName()));
}

QString TItemEditorFrm::boxText(const TRow& row) const {
  QWidget* box = Box(row.Field->FieldName());
  if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
  return static_cast<QLineEdit*>(box)->text();
}

void TItemEditorFrm::setBoxText(const TRow& row, const QString& text) {
  QWidget* box = Box(row.Field->FieldName());
  if (auto* combo = qobject_cast<QComboBox*>(box))
    combo->setEditText(text);
  else
    static_cast<QLineEdit*>(box)->setText(text);
}

void TItemEditorFrm::clearBoxes() {
  for (const TRow& row : rows_) setBoxText(row, QString());
}

void TItemEditorFrm::fillFromRecord() {
  for (const TRow& row : rows_) setBoxText(row, row.Field->AsString());
}

// Only runAdd calls this, so in Edit mode the number boxes keep plain text entry.
void TItemEditorFrm::useNumberEntry() {
  for (const TRow& row : rows_)
    if (row.Number) static_cast<TqxEdit*>(Box(row.Field->FieldName()))->setEditType(TqxEdit::etNumber);
}

void TItemEditorFrm::writeRecord() {
  TDataSet* q = set_->Query();
  // Add appends a row and files it under classId_, and Edit puts the current record into edit
  // state. Either must happen before the fields are set below.
  if (mode_ == Mode::Add) {
    q->Append();
    set_->ClassIdFld->SetAsString(classId_);
  } else {
    q->Edit();
  }
  for (const TRow& row : rows_) {
    // A column kept from the operator (the price, without the right to see prices) keeps what
    // the record holds, to the last digit: its box only ever saw a rounded text.
    if (!Box(row.Field->FieldName())->isVisibleTo(this)) continue;
    // Number text is trimmed, so " 12 " stores 12 and a box holding only spaces clears the field.
    // Text boxes keep their spaces as typed.
    const QString text = row.Number ? boxText(row).trimmed() : boxText(row);
    if (row.Number && text.isEmpty())
      row.Field->Clear();
    else
      row.Field->SetAsString(text);
  }
}

// Returns true to let the dialog close. After a cancel the boxes still hold the typed text, so a
// second OK appends or edits again from them.
bool TItemEditorFrm::CloseQuery() {
  try {
    writeRecord();
    if (set_->Save()) return true;
    set_->Query()->Cancel();
    ShowInfo(QStringLiteral("记录没有保存:它可能已被其他操作员删除."));
    return false;
  } catch (const EError& e) {
    // Cancel drops the half-written append or edit before the error text is shown.
    set_->Query()->Cancel();
    ShowInfo(e);
    return false;
  }
}

void TItemEditorFrm::labelClick() {
  if (editCaptions()) applyCaptions();
}
