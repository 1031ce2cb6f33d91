#pragma once
// A scripted modal runner for window tests: each modal run of the program's own windows plays
// the next step (fill fields, press buttons, return a result) instead of a nested event loop, so
// nothing ever blocks. An unexpected run fails the test.
#include <gtest/gtest.h>

#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>

#include "ui/base/runmodal.h"

class ModalScript {
public:
  using Step = std::function<int(QDialog*)>;
  ModalScript() {
    previous_ = SetModalRunner([this](QDialog* dlg) { return run(dlg); });
  }
  ~ModalScript() { SetModalRunner(previous_); }
  ModalScript& Then(Step step) {
    steps_.enqueue(std::move(step));
    return *this;
  }
  bool Done() const { return steps_.isEmpty(); }
  QStringList Shown;  // object names of the windows run, in order

private:
  int run(QDialog* dlg) {
    Shown << dlg->objectName();
    dlg->setResult(QDialog::Rejected);  // as exec() starts
    if (steps_.isEmpty()) {
      ADD_FAILURE() << "unexpected modal run of " << dlg->objectName().toStdString();
      return QDialog::Rejected;
    }
    return steps_.dequeue()(dlg);
  }
  QQueue<Step> steps_;
  ModalRunner previous_;
};
