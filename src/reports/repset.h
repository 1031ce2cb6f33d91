#pragma once
// TRepSet: the templates of one report group, for the chooser's list.
#include "data/sql/recordset.h"

class TRepSet : public TRecordSet {
  Q_OBJECT
public:
  explicit TRepSet(QObject* parent = nullptr);
  void OpenGroup(int groupId);  // in Title order

  TField* IdField;
  TField* TitleField;
};
