#pragma once
// The one-record editor of materials and products: a caption and an entry box per column, top
// to bottom in the record's order, typed in the order the columns are usually filled. OK writes
// the record through its set; an error the database raises is shown and the dialog stays open,
// so what was typed can be corrected instead of typed again.
#include <QList>
#include <QString>

#include "admin/operator.h"
#include "data/workcopy/dataset.h"
#include "masterdata/itemset.h"
#include "ui/base/runmodal.h"
#include "ui/base/tadlgfrm.h"
#include "ui/base/windowplacement.h"

class QLabel;
class QPushButton;
class QWidget;
class TField;
class TItemSet;

class TItemEditorFrm : public TADlgFrm {
  Q_OBJECT
public:
  enum class Mode { Add, Edit };

  Mode EditMode() const { return mode_; }
  // The box of a column by field name (a TqxEdit, or the TqxComboBox of S4).
  QWidget* Box(const QString& fieldName) const;
  QLabel* Label(const QString& fieldName) const;
  QPushButton* LabelButton() const { return labelBtn_; }
  bool CloseQuery() override;

protected:
  struct TRow {
    TField* Field;
    QString LabelName;  // object names of the controls
    QString BoxName;
    bool Number;
  };
  TItemEditorFrm(TItemSet* set, Mode mode, const QString& classId, QWidget* parent);
  // What "添加" and "修改" of both lists do, with the kind's editor and right. The editor belongs
  // to the window of `from` (the list it was opened from); editing an empty list does nothing.
  template <class Editor, class Set>
  static void runAdd(int right, const QString& classId, Set* set, QWidget* from) {
    CheckRight(right, true);
    Editor dlg(set, Mode::Add, classId, OwnerWindow(from));
    dlg.clearBoxes();
    dlg.useNumberEntry();
    RunModal(&dlg);
  }
  template <class Editor, class Set>
  static void runEdit(int right, Set* set, QWidget* from) {
    if (!set->Query()->Active() || set->Query()->IsEmpty()) return;
    CheckRight(right, true);
    Editor dlg(set, Mode::Edit, QString(), OwnerWindow(from));
    dlg.fillFromRecord();
    RunModal(&dlg);
  }
  // Builds a row per entry field of the set, top to bottom in the record's order; called by the
  // derived constructors (captions come from the derived class).
  void buildRows();
  void clearBoxes();
  void fillFromRecord();
  void useNumberEntry();  // add mode: number boxes accept numbers only
  void applyCaptions();
  // The caption of a column as the labels show it.
  virtual QString caption(const QString& fieldName) const = 0;
  // Opens the caption dialog of this kind of record; true when it closed with OK.
  virtual bool editCaptions() = 0;

private:
  void writeRecord();
  QString boxText(const TRow& row) const;
  void setBoxText(const TRow& row, const QString& text);
  void labelClick();

  TItemSet* set_;
  Mode mode_;
  QString classId_;
  QList<TRow> rows_;
  QPushButton* labelBtn_;
};
