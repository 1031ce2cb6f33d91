/*
 * Gives the inherited column chooser its object name and window caption.
 */
#include "ui/grids/ehvisiblefrm.h"

TehVisibleFrm::TehVisibleFrm(QWidget* parent) : TxVisibleFrm(parent) {
  setObjectName(QStringLiteral("ehVisibleFrm"));
  setWindowTitle(QStringLiteral("列选择"));
}
