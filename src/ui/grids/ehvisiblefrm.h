#pragma once
// TehVisibleFrm: the column chooser of the first grid kind (caption "列选择").
#include "ui/grids/xvisiblefrm.h"

class TehVisibleFrm : public TxVisibleFrm {
  Q_OBJECT
public:
  explicit TehVisibleFrm(QWidget* parent = nullptr);
};
