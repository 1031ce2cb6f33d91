#pragma once
// The search strip above the material and product lists: the lookup code, and one more column
// chosen from a list with the text it must contain. Every change searches the loaded records
// again; a criterion typed under an earlier column choice stays in force.
#include <QWidget>

class QComboBox;
class QLineEdit;
class TItemSet;

class TSearchStrip : public QWidget {
  Q_OBJECT
public:
  TSearchStrip(TItemSet* set, QWidget* parent = nullptr);

  QLineEdit* LookIdBox() const { return lookId_; }
  QComboBox* FieldList() const { return fields_; }
  QLineEdit* ValueBox() const { return value_; }
  // The chosen position in the field list; -1 for none.
  int FieldIndex() const;
  // Chooses a position when it names an entry; anything else leaves the list as it is.
  void SetFieldIndex(int index);

  void Search();

signals:
  void Searched();

private:
  TItemSet* set_;
  QLineEdit* lookId_;
  QComboBox* fields_;
  QLineEdit* value_;
};
