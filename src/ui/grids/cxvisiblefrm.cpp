#include "ui/grids/cxvisiblefrm.h"

TcxVisibleFrm::TcxVisibleFrm(QWidget* parent) : TxVisibleFrm(parent) {
  setObjectName(QStringLiteral("cxVisibleFrm"));
  setWindowTitle(QString());
}
