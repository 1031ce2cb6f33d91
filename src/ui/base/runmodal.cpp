/*
 * Keeps one replaceable modal runner; RunModal uses it when one is set, else QDialog::exec.
 */
#include "ui/base/runmodal.h"

#include <QDialog>

namespace {

ModalRunner& installedRunner() {
  // Empty until SetModalRunner installs one.
  static ModalRunner runner;
  return runner;
}

}  // namespace

int RunModal(QDialog* dlg) {
  const ModalRunner& runner = installedRunner();
  return runner ? runner(dlg) : dlg->exec();
}

ModalRunner SetModalRunner(ModalRunner runner) {
  ModalRunner previous = std::move(installedRunner());
  installedRunner() = std::move(runner);
  return previous;
}
