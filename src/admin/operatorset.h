#pragma once
// TOperatorSet: the operators window's list of every operator except the built-in "sa". The
// list never holds passwords: its Password field exists for the column layout but is never read
// from the database, so no grid or editor can show a stored hash.
#include "data/sql/recordset.h"

class TOperatorSet : public TRecordSet {
  Q_OBJECT
public:
  explicit TOperatorSet(QObject* parent = nullptr);  // opens the list

  TField* LoginIdFld() const { return loginIdFld_; }
  TField* PasswordFld() const { return passwordFld_; }
  TField* NameFld() const { return nameFld_; }
  TField* ContactFld() const { return contactFld_; }
  TField* NoteFld() const { return noteFld_; }
  TField* RightsFld() const { return rightsFld_; }

  // `password` is the password as typed; it is stored hashed (an empty one too).
  void Insert(const QString& loginId, const QString& password, const QString& rights, const QString& note,
              const QString& contact, const QString& name);
  // An empty `password` keeps the stored one.
  void Update(const QString& loginId, const QString& password, const QString& rights, const QString& note,
              const QString& contact, const QString& name);
  void Delete(const QString& loginId);
  bool LocateLoginId(const QString& loginId);  // exact

private:
  void setRow(const QString& rights, const QString& note, const QString& contact, const QString& name);

  TField* loginIdFld_;
  TField* passwordFld_;
  TField* nameFld_;
  TField* contactFld_;
  TField* noteFld_;
  TField* rightsFld_;
};
