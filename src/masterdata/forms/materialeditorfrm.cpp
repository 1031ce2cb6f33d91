/*
 * Makes the material editor: it builds the rows from the material set, hides the price label and
 * box when ShowPrices is false, takes its captions from the material caption table, and runs Add
 * and Edit through the shared runAdd and runEdit with the material rights.
 */
#include "masterdata/forms/materialeditorfrm.h"

#include <QLabel>

#include "admin/captions.h"
#include "masterdata/forms/labelsettingfrm.h"
#include "masterdata/materialset.h"

TMaterialEditorFrm::TMaterialEditorFrm(TMaterialSet* set, Mode mode, const QString& classId, QWidget* parent)
    : TItemEditorFrm(set, mode, classId, parent) {
  setObjectName(QStringLiteral("MaterialEditorFrm"));
  setWindowTitle(QStringLiteral("原料"));
  buildRows();
  // The price stays hidden from operators who may not see prices.
  for (QWidget* w : {static_cast<QWidget*>(Label(QStringLiteral("Price"))), Box(QStringLiteral("Price"))})
    w->setVisible(ShowPrices);
}

QString TMaterialEditorFrm::caption(const QString& fieldName) const { return MaterialCaption(fieldName); }

bool TMaterialEditorFrm::editCaptions() { return EditMaterialCaptions(this); }

void TMaterialEditorFrm::Add(const QString& classId, TMaterialSet* set, QWidget* from) {
  runAdd<TMaterialEditorFrm>(Right::MaterialAdd, classId, set, from);
}

void TMaterialEditorFrm::Edit(TMaterialSet* set, QWidget* from) {
  runEdit<TMaterialEditorFrm>(Right::MaterialEdit, set, from);
}
