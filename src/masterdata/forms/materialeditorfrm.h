#pragma once
// The material editor ("原料"): adds a material under the chosen class or changes the current one.
#include "masterdata/forms/itemeditorfrm.h"

class TMaterialSet;

class TMaterialEditorFrm : public TItemEditorFrm {
  Q_OBJECT
public:
  // Right 2; the new material is filed under `classId` (none for the root). The editor belongs to
  // the window of `from` (the list it was opened from).
  static void Add(const QString& classId, TMaterialSet* set, QWidget* from = nullptr);
  // Right 3; nothing happens on an empty list.
  static void Edit(TMaterialSet* set, QWidget* from = nullptr);

  TMaterialEditorFrm(TMaterialSet* set, Mode mode, const QString& classId, QWidget* parent = nullptr);

protected:
  QString caption(const QString& fieldName) const override;
  bool editCaptions() override;
};
