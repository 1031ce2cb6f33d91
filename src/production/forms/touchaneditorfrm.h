#pragma once
// The order dialog: quantity, order date and notes of one production order, used to make a new
// order from the product picker and to change an existing one. The caller fills the properties,
// runs the dialog and writes the values into its order row.
//
// Before OK closes, the quantity and the date must read as a number and a date (the box keeps
// what was typed, for correction); a negative quantity is allowed, after a confirmation, since
// it is legal but almost always a slip of the finger.
#include <QDate>
#include <QString>
#include <QVariant>

#include "ui/base/tadlgfrm.h"

class QLabel;
class QPlainTextEdit;
class TqxEdit;
class TTouchanSet;

class TTouchanEditorFrm : public TADlgFrm {
  Q_OBJECT
public:
  // The date box starts with `today`.
  explicit TTouchanEditorFrm(QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

  // The quantity box read as a number (empty reads 0); text that is no number raises EError.
  double Qty() const;
  void SetQty(double qty);
  // The date box's text as typed.
  QString Toudate() const;
  void SetToudate(const QString& text);
  QString Notes() const;
  void SetNotes(const QString& notes);

  // Fills the boxes from the current row of `set`.
  void ReadFrom(const TTouchanSet& set);
  // Writes date, quantity and notes into the current row of `set`, which the caller has put into
  // insert or edit.
  void WriteTo(TTouchanSet& set) const;

  TqxEdit* QtyBox() const { return edtQty1_; }
  TqxEdit* DateBox() const { return edtToudate1_; }
  QPlainTextEdit* NotesBox() const { return memNotes1_; }

  bool CloseQuery() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // The date box as a date; null for an empty box. Text that is no date raises EInputError
  // naming the box's caption.
  QVariant dateValue() const;
  double checkedQty() const;
  bool negativeConfirmed(double qty);

  TqxEdit* edtQty1_;
  TqxEdit* edtToudate1_;
  QPlainTextEdit* memNotes1_;
};

// Saves the current row of `set` (in insert or edit, filled by the caller). True when it was
// written. Otherwise the pending row is discarded and the operator told why: the database's
// refusal or error text, or `notWritten` when no row was written (the order deleted meanwhile).
bool SaveTouchanRow(TTouchanSet& set, const QString& notWritten);
