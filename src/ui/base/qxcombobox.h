#pragma once
// TqxComboBox: the program's editable drop-down box. Enter moves the focus on (Shift+Enter
// back), the box turns aqua while it has the focus and white when it leaves, and typing is not
// completed automatically from the list. It can be bound to a field of a TDataSet like TqxEdit.
#include <QComboBox>

class TDataSet;
class TField;
class TqxFieldLink;

class TqxComboBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(bool EnterAsTab READ EnterAsTab WRITE setEnterAsTab)

public:
  explicit TqxComboBox(QWidget* parent = nullptr);

  bool EnterAsTab() const { return enterAsTab_; }
  void setEnterAsTab(bool on) { enterAsTab_ = on; }

  // Shows `fieldName` of the current record of `dataSet` and writes the chosen or typed text
  // back into it; a null set or an empty name unbinds.
  void setDataField(TDataSet* dataSet, const QString& fieldName);
  TDataSet* DataSet() const;
  QString DataField() const;
  TField* Field() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void setBackground(const QColor& color);
  void dropCompleter();
  void ensureLink();

  bool enterAsTab_ = true;
  TqxFieldLink* link_ = nullptr;
};
