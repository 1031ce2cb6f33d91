#include "ui/grids/cxvisiblefrm.h"

TcxVisibleFrm::TcxVisibleFrm(QWidget* parent) : TxVisibleFrm(parent) {
  setObjectName(QStringLiteral("cxVisibleFrm"));
  // An empty caption is not shown empty: the window system puts the program's name in its place.
  // A blank one leaves the title bar empty.
  setWindowTitle(QStringLiteral(" "));
}
