#pragma once
// TWinFrm: the non-modal list windows opened from the menus (materials, products, orders,
// reports, finders, pickers). Owned by the main window so they stay above it; each frees
// itself when closed, so every menu command creates a fresh one.
#include "ui/base/tafrm.h"

class TWinFrm : public TaFrm {
  Q_OBJECT
public:
  explicit TWinFrm(QWidget* owner = nullptr);
};
