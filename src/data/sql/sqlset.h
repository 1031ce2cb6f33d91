#pragma once
// TSqlSet: a working copy filled from one SELECT. Its fields either follow each statement or,
// once AddField declared them, stay as declared (captions, sizes, visibility) and only the rows
// are read. TQuerySet (business objects) and TRecordSet (look-ups, settings) build on it.
#include <QObject>

#include "data/sql/dbparam.h"
#include "data/workcopy/dataset.h"

class TSqlSet : public QObject {
  Q_OBJECT
public:
  ~TSqlSet() override;

  // Runs `sql` with `params` and reads its rows; returns the number of rows.
  int Open(const QString& sql, const TDBParameters& params = {});
  TField* AddField(TFieldType type, const QString& name, const QString& label, bool visible,
                   int size = -1, TFieldKind kind = TFieldKind::Data);
  const QString& SqlText() const { return sql_; }

protected:
  explicit TSqlSet(QObject* parent);

  TDataSet* query_;
  QString sql_;
  TDBParameters params_;
  bool persistentFields_ = false;  // AddField was used; otherwise fields follow each statement
};
