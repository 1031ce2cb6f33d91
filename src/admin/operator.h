#pragma once
// TOperator: one operator's row of table operator; the program-wide CurrentOperator is the one
// logged in. Rights are tested by number (see rights.h); the built-in operator "sa" holds every
// right whatever its Rights text says.
//
// Passwords are kept as salted hashes (passwordhash.h). A database made before hashing may still
// hold a password as typed: it is compared exactly, and Authenticate replaces it by a hash as
// soon as it has been proved right.
#include <QString>

#include "admin/operatorset.h"
#include "admin/rights.h"

class TOperator {
public:
  const QString& LoginId() const { return loginId_; }
  const QString& Password() const { return password_; }  // the stored value (a hash)
  const QString& Name() const { return name_; }
  const QString& Contact() const { return contact_; }
  const QString& Note() const { return note_; }
  const QString& Rights() const { return rights_; }
  const QString& Menus() const { return menus_; }
  void SetLoginId(const QString& v) { loginId_ = v; }
  void SetPassword(const QString& stored) { password_ = stored; }
  void SetName(const QString& v) { name_ = v; }
  void SetContact(const QString& v) { contact_ = v; }
  void SetNote(const QString& v) { note_ = v; }
  void SetRights(const QString& v) { rights_ = v; }
  void SetMenus(const QString& v) { menus_ = v; }

  // Reads the operator's row; clears every field when there is no such operator.
  void Load(const QString& loginId);
  void Clear();

  // True when an operator is loaded and `password` matches the stored value.
  bool CheckPassword(const QString& password) const;
  // CheckPassword for a login: a matching value stored as typed is replaced by a hash at once.
  bool Authenticate(const QString& password);

  bool HasRight(int n) const;
  // Shows the refusal and aborts the command silently (EAbort), or returns false.
  bool CheckRight(int n, bool abortIfDenied = true) const;

  // Stores a new salted hash of `newPassword` in the database and in this object.
  void ChangePassword(const QString& newPassword);
  // Stores the operator's desktop layout in the database and in this object.
  void SaveMenus(const QString& menus);

private:
  QString loginId_, password_, name_, contact_, note_, rights_, menus_;
};

// The logged-in operator (empty until the first login).
extern TOperator* CurrentOperator;
bool HasRight(int n);
bool CheckRight(int n, bool abortIfDenied = true);

// Whether price and amount columns of materials and bills of materials are shown; set at every
// login from right 15.
extern bool ShowPrices;
