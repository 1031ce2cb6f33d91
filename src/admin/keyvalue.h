#pragma once
// TKeyValue2: the settings store, table keyvalue: one typed value per integer key. The set reads
// every row once and keeps them; later reads need no query, and every write updates the held
// row too. A key without a row gets one (value columns null) the first time it is used.
#include "data/sql/recordset.h"

class TKeyValue2 : public TRecordSet {
  Q_OBJECT
public:
  explicit TKeyValue2(QObject* parent = nullptr);

  int GetInt(int key);      // null reads 0
  QString GetStr(int key);  // null reads ""
  bool GetBool(int key);    // null reads false
  // Each setter writes all four value columns, so a key holds one meaningful value.
  void SetInt(int key, int v);
  void SetStr(int key, const QString& s);
  void SetBool(int key, bool b);

private:
  void locate(int key);
  void write(int key, const QString& s, int i, double f, bool b);

  TField* keyIdFld_;
  TField* vintFld_;
  TField* vstrFld_;
  TField* vfloatFld_;
  TField* vboolFld_;
};

// The program's settings store.
extern TKeyValue2* Settings;
