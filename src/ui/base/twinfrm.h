#pragma once
// TWinFrm: the non-modal list windows opened from the menus (materials, products, orders,
// reports, finders, pickers). Owned by the main window so they stay above it, with the
// minimise, maximise and close buttons of an ordinary window; each frees itself when closed,
// so every menu command creates a fresh one. The dialogs a list window opens belong to it.
#include "ui/base/tafrm.h"

class TWinFrm : public TaFrm {
  Q_OBJECT
public:
  explicit TWinFrm(QWidget* owner = nullptr);
};
