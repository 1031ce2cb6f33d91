#pragma once
// TQxClientDataSet: an in-memory dataset with no connection, for computed lists and small
// look-up lists. TCustomWhere: a one-row criteria record that search windows bind to.
#include <QObject>

#include "data/workcopy/dataset.h"

class TQxClientDataSet : public QObject {
  Q_OBJECT
public:
  explicit TQxClientDataSet(QObject* parent = nullptr);
  ~TQxClientDataSet() override;

  TDataSet* DataSet() const { return dataSet_; }
  TField* AddField(TFieldType type, const QString& name, const QString& label, bool visible,
                   TFieldKind kind = TFieldKind::Data);
  TField* AddFieldDef(TFieldType type, const QString& name, const QString& label, bool visible, int size);
  void CreateDataSet() { dataSet_->CreateDataSet(); }

protected:
  TDataSet* dataSet_;
};

class TCustomWhere : public TQxClientDataSet {
  Q_OBJECT
public:
  explicit TCustomWhere(QObject* parent = nullptr) : TQxClientDataSet(parent) {}
  // Subclasses define their fields and then call Start() to open with one row in insert state.
  void Start();
  virtual void Reset();  // cancel the pending row and append a fresh empty one
  void FlushEdits();     // bound controls write what is still being typed
};
