#pragma once
// Window tests of the admin forms: a fresh database, cfg.ini in a temporary program folder, and
// a scripted modal runner that plays one step per modal run, so nothing ever blocks.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <functional>

#include "adminfixture.h"
#include "data/programdir.h"
#include "testsupport/modalscript.h"
#include "testsupport/shots.h"
#include "ui/base/runmodal.h"

class AdminUiTest : public AdminDbTest {
protected:
  void SetUp() override {
    AdminDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetProgramPathForTests(dir->filePath(QStringLiteral("mochuan")));
  }
  void TearDown() override {
    SetProgramPathForTests(QString());
    AdminDbTest::TearDown();
  }

  template <typename W>
  static W* child(QWidget* parent, const char* name) {
    return ChildNamed<W>(parent, name);
  }
  // The dialog's own bottom button (an owned editor has buttons of the same names).
  static QPushButton* button(QDialog* dlg, const char* name) {
    return dlg->findChild<QPushButton*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  }
  static int pressOk(QDialog* dlg) {
    button(dlg, "OkBtn1")->click();
    return dlg->result();
  }
  // The login window as the user fills it.
  static ModalScript::Step login(const QString& loginId, const QString& password) {
    return [=](QDialog* dlg) {
      child<QComboBox>(dlg, "edtLoginId1")->setEditText(loginId);
      child<QLineEdit>(dlg, "edtPassword1")->setText(password);
      return pressOk(dlg);
    };
  }
  static int reject(QDialog* dlg) {
    dlg->reject();
    return dlg->result();
  }
  // With MOCHUAN_SHOTS_DIR set, keeps a picture of the window for a look.
  static void shot(QWidget* window, const QString& name) {
    if (qEnvironmentVariable("MOCHUAN_SHOTS_DIR").isEmpty()) return;
    window->show();
    KeepShot(window, name);
  }
};
