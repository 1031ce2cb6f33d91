/*
 * Specializes the item editor for products. It titles itself 新建 or 修改 by mode, takes its captions
 * and caption editing from the product caption functions, and opens through runAdd and runEdit
 * with the product add and edit rights.
 */
#include "masterdata/forms/producteditorfrm.h"

#include "admin/captions.h"
#include "masterdata/forms/labelsettingfrm.h"
#include "masterdata/productset.h"

TProductEditorFrm::TProductEditorFrm(TProductSet* set, Mode mode, const QString& classId, QWidget* parent)
    : TItemEditorFrm(set, mode, classId, parent) {
  setObjectName(QStringLiteral("ProductEditorFrm"));
  setWindowTitle(mode == Mode::Add ? QStringLiteral("新建") : QStringLiteral("修改"));
  buildRows();
}

QString TProductEditorFrm::caption(const QString& fieldName) const { return ProductCaption(fieldName); }

bool TProductEditorFrm::editCaptions() { return EditProductCaptions(this); }

void TProductEditorFrm::Add(const QString& classId, TProductSet* set, QWidget* from) {
  runAdd<TProductEditorFrm>(Right::ProductAdd, classId, set, from);
}

void TProductEditorFrm::Edit(TProductSet* set, QWidget* from) {
  runEdit<TProductEditorFrm>(Right::ProductEdit, set, from);
}
