#pragma once
// The rows a statement returns, read through the driver itself (the schema tests check what the
// tables hold without the data layer in between).
#include <gtest/gtest.h>

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include "data/sql/database.h"

inline QList<QVariantList> SchemaRows(const QString& sql) {
  QSqlQuery q(Database->Connection());
  q.setForwardOnly(true);
  if (!q.exec(sql)) ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
  QList<QVariantList> out;
  while (q.next()) {
    QVariantList row;
    for (int c = 0; c < q.record().count(); ++c) row << q.value(c);
    out << row;
  }
  return out;
}
