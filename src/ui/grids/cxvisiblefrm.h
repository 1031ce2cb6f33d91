#pragma once
// TcxVisibleFrm: the column chooser of the second grid kind (no caption).
#include "ui/grids/xvisiblefrm.h"

class TcxVisibleFrm : public TxVisibleFrm {
  Q_OBJECT
public:
  explicit TcxVisibleFrm(QWidget* parent = nullptr);
};
