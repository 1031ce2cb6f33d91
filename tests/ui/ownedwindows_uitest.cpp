// Windows and boxes as the window manager gets them: list windows owned by the main window so
// they stay above it, and input boxes wide enough for their captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "ui/base/twinfrm.h"
#include "ui/base/widgetprompter.h"
#include "ui/base/windowplacement.h"

namespace {

// A window manager keeps a window above its owner only when the window system marks it as
// belonging there: on X11 that mark (WM_TRANSIENT_FOR) is given to dialog-kind windows alone.
TEST(OwnedWindowsTest, ListWindowsBelongToTheMainWindowOrTheirOwnerAndKeepAllButtons) {
  QMainWindow main, other;
  SetMainWindow(&main);
  main.show();
  other.show();
  const struct {
    const char* name;
    QWidget* owner;  // given to the list window
    QWidget* expected;
  } cases[] = {{"main window", nullptr, &main}, {"given owner", &other, &other}};
  for (const auto& c : cases) {
    TWinFrm* win = new TWinFrm(c.owner);
    win->show();
    EXPECT_TRUE(win->isWindow()) << c.name;
    EXPECT_EQ(win->parentWidget(), c.expected) << c.name;
    ASSERT_NE(win->windowHandle(), nullptr) << c.name;
    EXPECT_EQ(win->windowHandle()->transientParent(), c.expected->windowHandle()) << c.name;
    EXPECT_EQ(win->windowType(), Qt::Dialog) << c.name;
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    EXPECT_EQ(win->windowFlags() & buttons, buttons) << c.name;
    win->close();
  }
  SetMainWindow(nullptr);
}

// The input box's title bar shows the whole caption (the bold title face, plus room for the
// window's icon and buttons), and the box stays on the screen.
TEST(OwnedWindowsTest, InputBoxesAreWideEnoughForTheirCaption) {
  WidgetPrompter boxes;
  QFont bold = QApplication::font();
  bold.setBold(true);
  const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
  const struct {
    QString caption;
    bool fitsOnScreen;
  } cases[] = {
      {QStringLiteral("修改"), true},
      {QStringLiteral("添加 07-化工辅料 的子类"), true},
      {QStringLiteral("添加 0101-冷轧钢板及热轧钢板(宝钢、鞍钢、武钢) 的子类"), true},
      {QStringLiteral("添加 %1 的子类").arg(QString(200, QChar(0x94A2))), false},
  };
  for (const auto& c : cases) {
    int width = 0, hintWidth = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!box) return;
      width = box->width();
      hintWidth = box->minimumSizeHint().width();
      box->reject();
    });
    QString value;
    EXPECT_FALSE(boxes.InputQuery(c.caption, QStringLiteral("子类名称\t\t"), value));
    const std::string label = c.caption.left(20).toStdString();
    ASSERT_GT(width, 0) << label;
    EXPECT_GE(width, hintWidth) << label;
    if (c.fitsOnScreen)
      EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(c.caption) + 100) << label;
    else
      EXPECT_LE(width, screenWidth) << label;
  }
}

}  // namespace
