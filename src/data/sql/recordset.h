#pragma once
// TRecordSet: owns one dataset opened from SQL text. The settings store, the operator list and
// the report list derive from it; SharedRecordSet serves every scalar look-up.
#include "data/sql/sqlset.h"

class TRecordSet : public TSqlSet {
  Q_OBJECT
public:
  explicit TRecordSet(QObject* parent = nullptr);
  ~TRecordSet() override;

  TDataSet* DataSet() const { return query_; }
  virtual void DeleteCurrent();
  virtual void DeleteAll();
  // Field texts of every row joined with `separator`; `current` when the set is closed or empty.
  QString JoinValues(TField* field, const QString& separator, const QString& current = QString()) const;

  // Scalar helpers for the look-up pattern: field 0 of the first row.
  QVariant Value0() const;
  int NextId(const QString& sql, const TDBParameters& params = {});  // max + 1 (1 on an empty table)
  // The next free value of the whole-number key `column` of `table`, held for this transaction
  // (see TDatabase::LockKeys): it must run inside the transaction that inserts the row.
  int NextKey(const QString& table, const QString& column = QStringLiteral("Id"));
};
