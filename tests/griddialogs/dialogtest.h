#pragma once
// Window tests of the grid dialogs: a scripted modal runner that plays one step per modal run
// (so nothing blocks), the scripted prompter, and pictures kept when MOCHUAN_SHOTS_DIR is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QQueue>
#include <functional>

#include "testsupport/scriptedprompter.h"
#include "ui/base/help.h"
#include "testsupport/modalscript.h"
#include "testsupport/shots.h"
#include "ui/base/runmodal.h"

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    previousOpener_ = SetUrlOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }
  void TearDown() override { SetUrlOpener(previousOpener_); }

  template <typename W>
  static W* child(QWidget* parent, const char* name) {
    return ChildNamed<W>(parent, name);
  }
  // With MOCHUAN_SHOTS_DIR set, keeps a picture of the window for a look.
  static void shot(QWidget* window, const QString& name) {
    if (qEnvironmentVariable("MOCHUAN_SHOTS_DIR").isEmpty()) return;
    window->show();
    KeepShot(window, name);
  }

  ScriptedPrompter prompter;
  QList<QUrl> opened;

private:
  UrlOpener previousOpener_;
};
