#include "ui/base/twinfrm.h"

#include "ui/base/windowplacement.h"

namespace {

// A top-level window of the dialog kind with the buttons of an ordinary window. The kind is what
// makes the window belong to its owner for the window system: on X11 only dialog-kind windows
// are marked transient for their parent, and a window manager keeps a transient window above
// the window it belongs to. A plain parented window is stacked on its own, so the maximised main
// window came up over the list as soon as anything raised it.
constexpr Qt::WindowFlags kOwnedWindow = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

}  // namespace

TWinFrm::TWinFrm(QWidget* owner) : TaFrm(owner ? owner : MainWindow(), kOwnedWindow) {
  setAttribute(Qt::WA_DeleteOnClose);
}
