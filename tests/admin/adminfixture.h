#pragma once
// A fresh database with fresh program-wide admin objects (Company, Settings, CurrentOperator),
// plus small helpers that read and write operator and keyvalue rows directly.
#include <QVariant>

#include "admin/adminobjects.h"
#include "data/sql/database.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "testsupport/testdb.h"

class AdminDbTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    DoneAdminObjects();
    InitAdminObjects();
  }
  void TearDown() override {
    DoneAdminObjects();
    DbTest::TearDown();
  }

  // First column of the first row; null when there is none.
  static QVariant scalar(const QString& sql, const TDBParameters& params = {}) {
    SharedRecordSet->Open(sql, params);
    const QVariant v = SharedRecordSet->Value0();
    SharedRecordSet->DataSet()->Close();
    return v;
  }
  static QString storedPassword(const QString& loginId) {
    return scalar(QStringLiteral("select Password from operator where LoginId=:LoginId"),
                  {DBParam(QStringLiteral("LoginId"), loginId)})
        .toString();
  }
  // An operator row as an older version wrote it: the password as typed.
  static void insertLegacyOperator(const QString& loginId, const QVariant& password, const QString& rights = {}) {
    Database->Execute(QStringLiteral("insert into operator(LoginId,Password,Rights) values(:LoginId,:Password,:Rights)"),
                      {DBParam(QStringLiteral("LoginId"), loginId), DBParam(QStringLiteral("Password"), password),
                       DBParam(QStringLiteral("Rights"), rights)});
  }
  static int count(const QString& sql, const TDBParameters& params = {}) { return scalar(sql, params).toInt(); }
};
