#pragma once
// Named parameters of SQL texts (":Name" in the text). The value's type decides the
// parameter's type; blob parameters carry bytes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

struct TDBParameter {
  QString Name;
  QVariant Value;
};

struct TxDBParameter {
  QString Name;
  QByteArray Stream;
};

using TDBParameters = QList<TDBParameter>;
using TxDBParameters = QList<TxDBParameter>;

inline TDBParameter DBParam(const QString& name, const QVariant& value) { return {name, value}; }
inline TxDBParameter DBBlobParam(const QString& name, const QByteArray& bytes) { return {name, bytes}; }
