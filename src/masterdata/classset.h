#pragma once
// Class hierarchies of materials and products. A class has no parent column: its code spells out
// its place, two decimal digits per level (03 → 0300, 0301 → 030105). Sorting the codes as strings
// lists every class right after its parent, which is what the tree build relies on; FatherIdx is
// the 1-based position of the parent in that order (0 for a top-level class).
#include <QString>

#include "data/sql/queryset.h"

class TClassSet : public TQuerySet {
  Q_OBJECT
public:
  TClassSet(const QString& tableName, QObject* parent = nullptr);

  const QString& TableName() const { return table_; }

  // (Re)opens all classes in code order with their computed FatherIdx.
  void OpenAll();
  // Writes the current record (insert or edit state; nothing otherwise). A record without a code
  // is a new class under ParentCode and gets the next free code; an existing one has Name and
  // Note updated. On any error the local record is cancelled and the error goes on.
  void SaveClass();
  // Asks to delete the current class by name; deletes it with every class below it. False when
  // the operator declines. Database errors (members still filed there) go to the caller.
  bool DeleteSubtree();
  // The code the next subclass of ParentCode would get.
  QString NextCode() const;

  TField* CodeFld;
  TField* NameFld;
  TField* NoteFld;
  TField* FatherIdxFld;
  QString ParentCode;  // where the next new class goes; empty for a top-level class

private:
  QString sql(const char* text) const;
  void checkName() const;
  void writeCurrent();

  QString table_;
};

class TMaterialclassSet : public TClassSet {
  Q_OBJECT
public:
  explicit TMaterialclassSet(QObject* parent = nullptr) : TClassSet(QStringLiteral("materialclass"), parent) {}
};

class TProductclassSet : public TClassSet {
  Q_OBJECT
public:
  explicit TProductclassSet(QObject* parent = nullptr) : TClassSet(QStringLiteral("productclass"), parent) {}
};
