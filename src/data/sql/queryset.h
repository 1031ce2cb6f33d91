#pragma once
// TQuerySet: base of every business object that presents the rows of one query.
#include "data/sql/sqlset.h"

class TQuerySet : public TSqlSet {
  Q_OBJECT
public:
  explicit TQuerySet(QObject* parent = nullptr);
  ~TQuerySet() override;

  TDataSet* Query() const { return query_; }
  // Reopens with the same SQL and parameters; when keyField is given, returns to that row.
  void Refresh(TField* keyField = nullptr);
  void FlushEdits();   // bound controls write their pending text; nothing is posted
  void CancelEdits();  // cancels a pending edit or insert
};
