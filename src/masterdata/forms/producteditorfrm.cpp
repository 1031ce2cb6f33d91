#include "masterdata/forms/producteditorfrm.h"

#include "admin/captions.h"
#include "admin/operator.h"
#include "masterdata/forms/labelsettingfrm.h"
#include "masterdata/productset.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"

TProductEditorFrm::TProductEditorFrm(TProductSet* set, Mode mode, const QString& classId, QWidget* parent)
    : TItemEditorFrm(set, mode, classId, parent) {
  setObjectName(QStringLiteral("ProductEditorFrm"));
  setWindowTitle(mode == Mode::Add ? QStringLiteral("新建") : QStringLiteral("修改"));
  buildRows();
}

QString TProductEditorFrm::caption(const QString& fieldName) const { return ProductCaption(fieldName); }

bool TProductEditorFrm::editCaptions() { return EditProductCaptions(this); }

void TProductEditorFrm::Add(const QString& classId, TProductSet* set, QWidget* from) {
  CheckRight(5, true);
  TProductEditorFrm dlg(set, Mode::Add, classId, OwnerWindow(from));
  dlg.clearBoxes();
  dlg.useNumberEntry();
  RunModal(&dlg);
}

void TProductEditorFrm::Edit(TProductSet* set, QWidget* from) {
  if (!set->Query()->Active() || set->Query()->IsEmpty()) return;
  CheckRight(6, true);
  TProductEditorFrm dlg(set, Mode::Edit, QString(), OwnerWindow(from));
  dlg.fillFromRecord();
  RunModal(&dlg);
}
