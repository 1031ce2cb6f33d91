#pragma once
// What window tests share: pictures kept for a look, the colours a picture shows, and child look-ups
// that name what is missing.
#include <gtest/gtest.h>

#include "testsupport/qtprint.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdlib>

// With MOCHUAN_SHOTS_DIR set, saves a picture of `window` as it is now (show it first) under
// that folder as <name>.png; returns whether one was saved.
inline bool KeepShot(QWidget* window, const QString& name) {
  const QString dir = qEnvironmentVariable("MOCHUAN_SHOTS_DIR");
  if (dir.isEmpty()) return false;
  QDir().mkpath(dir);
  QApplication::processEvents();
  return window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The colour most of `area` (in `widget`'s own coordinates) shows in `picture`, a grab() of
// `window`: for a cell that is its background, since text and grid lines cover less of it. The
// rectangle's outer pixel is left out, where neighbours' lines and frames fall.
inline QColor ShownColour(const QImage& picture, const QWidget* window, const QWidget* widget, const QRect& area) {
  const qreal ratio = picture.devicePixelRatio();
  const QRect inWindow(widget->mapTo(window, area.topLeft()), area.size());
  const QRect r = QRect(inWindow.topLeft() * ratio, inWindow.size() * ratio).adjusted(1, 1, -1, -1) & picture.rect();
  QHash<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[picture.pixel(x, y)];
  QRgb most = 0;
  int best = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > best) {
      best = it.value();
      most = it.key();
    }
  return best < 0 ? QColor() : QColor::fromRgb(most);
}

// Whether a colour shown looks like the one expected: styles shade a fill by a step or two of
// each component. A failure names both colours.
inline bool NearColour(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}
inline ::testing::AssertionResult LooksLike(const QColor& shown, const QColor& expected) {
  if (NearColour(shown, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shows " << shown.name().toStdString() << ", not "
                                       << expected.name().toStdString();
}
inline ::testing::AssertionResult Differs(const QColor& shown, const QColor& other) {
  if (!NearColour(shown, other)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shows " << shown.name().toStdString() << ", like "
                                       << other.name().toStdString();
}

// The child of that object name; a test failure naming it when there is none.
template <typename W>
W* ChildNamed(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}
