#pragma once
// TOperatorEditorFrm: the properties of one operator, for adding and for editing. The password
// fields never show a stored password: they start empty, and when editing an existing operator
// empty means "keep the password".
#include <memory>

#include "ui/base/tadlgfrm.h"

class QListWidgetItem;

namespace Ui {
class TOperatorEditorFrm;
}

class TOperatorEditorFrm : public TADlgFrm {
  Q_OBJECT
public:
  explicit TOperatorEditorFrm(QWidget* parent = nullptr);
  ~TOperatorEditorFrm() override;

  void AddRight(const QString& caption, int n);
  // Empties every field, unticks every right and unlocks the login name (for adding).
  void Clear();

  QString LoginId() const;
  // A non-empty login name locks the field: an operator's name is its key.
  void SetLoginId(const QString& loginId);
  QString Name() const;
  void SetName(const QString& v);
  QString Contact() const;
  void SetContact(const QString& v);
  QString Note() const;
  void SetNote(const QString& v);
  QString Password() const;  // as typed
  void SetPassword(const QString& v);  // fills both password fields
  QString Rights() const;    // ",N," for every ticked right, in list order
  void SetRights(const QString& rights);

  bool CloseQuery() override;

private:
  void CheckListBox1DblClick(QListWidgetItem* item);
  void setLoginLocked(bool locked);

  std::unique_ptr<Ui::TOperatorEditorFrm> ui;
};
