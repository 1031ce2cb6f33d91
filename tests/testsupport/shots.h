#pragma once
// What window tests share: pictures kept for a look, and child look-ups that name what is missing.
#include <gtest/gtest.h>

#include "testsupport/qtprint.h"

#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>

// With MOCHUAN_SHOTS_DIR set, saves a picture of `window` as it is now (show it first) under
// that folder as <name>.png; returns whether one was saved.
inline bool KeepShot(QWidget* window, const QString& name) {
  const QString dir = qEnvironmentVariable("MOCHUAN_SHOTS_DIR");
  if (dir.isEmpty()) return false;
  QDir().mkpath(dir);
  QApplication::processEvents();
  return window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The child of that object name; a test failure naming it when there is none.
template <typename W>
W* ChildNamed(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}
