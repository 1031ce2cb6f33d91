#pragma once
// The product editor ("新建" / "修改"): adds a product under the chosen class or changes the
// current one.
#include "masterdata/forms/itemeditorfrm.h"

class TProductSet;

class TProductEditorFrm : public TItemEditorFrm {
  Q_OBJECT
public:
  // Rights 5 and 6; the editor belongs to the window of `from` (the list it was opened from).
  static void Add(const QString& classId, TProductSet* set, QWidget* from = nullptr);
  static void Edit(TProductSet* set, QWidget* from = nullptr);

  TProductEditorFrm(TProductSet* set, Mode mode, const QString& classId, QWidget* parent = nullptr);

protected:
  QString caption(const QString& fieldName) const override;
  bool editCaptions() override;
};
