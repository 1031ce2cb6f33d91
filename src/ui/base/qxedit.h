#pragma once
// TqxEdit: the program's one-line entry box. It can restrict typing to non-negative numbers,
// moves the focus on when Enter is pressed, takes a colour of its own while it has the focus,
// converts its text to and from numbers and dates, and can be bound to a field of a TDataSet.
//
// In Designer forms the properties EditType, TabOnEnter and ColorOnEnter are set like Qt's own
// (uic calls setEditType, setTabOnEnter, setColorOnEnter).
#include <QColor>
#include <QLineEdit>
#include <QVariant>

class TDataSet;
class TField;
class TqxFieldLink;

class TqxEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QColor ColorOnEnter READ ColorOnEnter WRITE setColorOnEnter)
  Q_PROPERTY(bool TabOnEnter READ TabOnEnter WRITE setTabOnEnter)
  Q_PROPERTY(TEditType EditType READ EditType WRITE setEditType)

public:
  // Which characters may be typed: any; non-negative decimal numbers; non-negative whole numbers.
  enum TEditType { etFree, etNumber, etInteger };
  Q_ENUM(TEditType)

  explicit TqxEdit(QWidget* parent = nullptr);

  Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
  // Background colour; while the box has the focus it shows ColorOnEnter instead.
  QColor Color() const;
  void setColor(const QColor& color);
  QColor ColorOnEnter() const { return colorOnEnter_; }
  void setColorOnEnter(const QColor& color);
  bool TabOnEnter() const { return tabOnEnter_; }
  void setTabOnEnter(bool on) { tabOnEnter_ = on; }
  TEditType EditType() const { return editType_; }
  void setEditType(TEditType type);

  // The text as a number or date. Reading empty text gives 0 (or a null date); reading text that
  // does not convert raises EError; writing 0 (or a null date) empties the box.
  double AsDouble() const;
  void setAsDouble(double value);
  int AsInteger() const;
  void setAsInteger(int value);
  QVariant AsDate() const;  // QDate, or null
  void setAsDate(const QVariant& value);

  // Shows `fieldName` of the current record of `dataSet` and writes what is typed back into it;
  // a null set or an empty name unbinds.
  void setDataField(TDataSet* dataSet, const QString& fieldName);
  TDataSet* DataSet() const;
  QString DataField() const;
  TField* Field() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  bool dropsKey(QChar key) const;
  void ensureLink();

  QColor colorOnEnter_;
  QColor colorBeforeEnter_;
  bool entered_ = false;  // showing ColorOnEnter
  bool tabOnEnter_ = true;
  TEditType editType_ = etFree;
  TqxFieldLink* link_ = nullptr;
};

using TEditType = TqxEdit::TEditType;
