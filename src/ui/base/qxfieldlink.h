#pragma once
// TqxFieldLink: ties an entry control to one field of a TDataSet. The control shows the field's
// value of the current record and follows record moves, resets and changes of the field; what
// the user types goes back into the record when editing finishes and whenever the dataset asks
// its controls for pending text (Post, navigation, FlushEdits).
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class TDataSet;
class TField;

class TqxFieldLink : public QObject {
  Q_OBJECT
public:
  using TextGetter = std::function<QString()>;
  using TextSetter = std::function<void(const QString&)>;

  // `text` reads the control's text, `show` puts a text into the control; the link is a child
  // of the control.
  TqxFieldLink(QObject* control, TextGetter text, TextSetter show);

  // Binds to `fieldName` of `dataSet`; a null set or an empty name unbinds.
  void SetDataField(TDataSet* dataSet, const QString& fieldName);
  TDataSet* DataSet() const;
  const QString& DataField() const { return fieldName_; }
  TField* Field() const;  // looked up by name each time: fields may be redefined
  bool Bound() const { return Field() != nullptr; }

  // The control reports: the user changed the text (puts the record into edit mode), the text
  // changed in any way, and editing finished (writes; an error goes to the error handler).
  void UserEdited();
  void TextChanged();
  void EditingFinished();
  // Writes pending text into the record; conversion errors reach the caller.
  void UpdateRecord();
  // Shows the field's value of the current record (empty when there is none).
  void Refresh();

private:
  bool canEdit() const;
  void onFieldChanged(TField* field);

  TextGetter text_;
  TextSetter show_;
  QPointer<TDataSet> dataSet_;
  QString fieldName_;
  bool modified_ = false;  // the text differs from what the record holds
  bool showing_ = false;   // Refresh is putting the field's text into the control
};
