#pragma once
// Every modal run of the program's own windows goes through RunModal, so tests can replace the
// nested event loop with a script that fills the window and returns a result at once.
#include <functional>

class QDialog;

using ModalRunner = std::function<int(QDialog*)>;

// Runs the dialog modally and returns its result (QDialog::Accepted / Rejected).
int RunModal(QDialog* dlg);
// Installs `runner` and returns the previous one; an empty runner restores QDialog::exec.
ModalRunner SetModalRunner(ModalRunner runner);
