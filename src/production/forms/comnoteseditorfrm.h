#pragma once
// "完工备注": the completion notes of one completed order, written when the dialog is closed with
// OK. A database error is shown and the dialog stays open with the text typed.
#include "ui/base/tadlgfrm.h"

class QLabel;
class QPlainTextEdit;
class TTouchanHistorySet;

class TComNotesEditorFrm : public TADlgFrm {
  Q_OBJECT
public:
  // Edits the current order of `set`; true when the notes were stored. Nothing happens on an
  // empty list.
  static bool Edit(TTouchanHistorySet* set, QWidget* from);

  TComNotesEditorFrm(TTouchanHistorySet* set, QWidget* parent);
  QLabel* TouchanLabel() const { return lblTouchan1_; }
  QPlainTextEdit* NotesBox() const { return memComNotes1_; }
  bool CloseQuery() override;
  bool Saved() const { return saved_; }

private:
  TTouchanHistorySet* set_;
  QLabel* lblTouchan1_;
  QPlainTextEdit* memComNotes1_;
  bool saved_ = false;
};
