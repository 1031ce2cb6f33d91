#pragma once
// The product editor ("新建" / "修改"): adds a product under the chosen class or changes the
// current one.
#include "masterdata/forms/itemeditorfrm.h"

class TProductSet;

class TProductEditorFrm : public TItemEditorFrm {
  Q_OBJECT
public:
  static void Add(const QString& classId, TProductSet* set);  // right 5
  static void Edit(TProductSet* set);                           // right 6

  TProductEditorFrm(TProductSet* set, Mode mode, const QString& classId, QWidget* parent = nullptr);

protected:
  QString caption(const QString& fieldName) const override;
  bool editCaptions() override;
};
