#pragma once
// TQuerySet: base of every business object that presents the rows of one query.
#include <QObject>

#include "data/dataset.h"
#include "data/dbparam.h"

class TQuerySet : public QObject {
  Q_OBJECT
public:
  explicit TQuerySet(QObject* parent = nullptr);
  ~TQuerySet() override;

  TDataSet* Query() const { return query_; }
  int Open(const QString& sql, const TDBParameters& params = {});
  TField* AddField(TFieldType type, const QString& name, const QString& label, bool visible,
                   int size = -1, TFieldKind kind = TFieldKind::Data);
  // Reopens with the same SQL and parameters; when keyField is given, returns to that row.
  void Refresh(TField* keyField = nullptr);
  void FlushEdits();   // bound controls write their pending text; nothing is posted
  void CancelEdits();  // cancels a pending edit or insert
  const QString& SqlText() const { return sql_; }

protected:
  TDataSet* query_;
  QString sql_;
  bool persistentFields_ = false;  // AddField was used; otherwise fields follow each statement
  TDBParameters params_;
};
