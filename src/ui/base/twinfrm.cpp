#include "ui/base/twinfrm.h"

#include "ui/base/windowplacement.h"

TWinFrm::TWinFrm(QWidget* owner) : TaFrm(owner ? owner : MainWindow(), Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
}
