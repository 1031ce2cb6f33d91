// TqxComboBox: Enter moves the focus, aqua while focused and white after, no completion.
#include <gtest/gtest.h>

#include <QCompleter>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/base/qxcombobox.h"
#include "ui/base/qxedit.h"
#include "uitestkeys.h"

namespace {

using uitest::enter;
using uitest::focus;
using uitest::focused;
using uitest::type;

// The focus colour the combo box is expected to take, in its own palette and in its text box's.
const QColor kAqua(0, 255, 255);
const QColor kWhite(255, 255, 255);

// The combo box stands between two entry boxes in a shown, active window, so Enter and Shift+Enter
// have a box to move to on each side.
class QxComboBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    edt = new TqxEdit(&window);
    cbo = new TqxComboBox(&window);
    after = new TqxEdit(&window);
    cbo->addItems({QStringLiteral("个"), QStringLiteral("箱"), QStringLiteral("箱装")});
    layout->addWidget(edt);
    layout->addWidget(cbo);
    layout->addWidget(after);
    uitest::showActive(&window);
  }
  // Reads the combo box's own palette; the text box inside it has its own palette, which the
  // focus-colour test checks separately.
  QColor base() const { return cbo->palette().color(QPalette::Base); }

  QWidget window;
  TqxEdit* edt;
  TqxComboBox* cbo;
  TqxEdit* after;
};

TEST_F(QxComboBoxTest, Defaults) {
  EXPECT_TRUE(cbo->isEditable());
  EXPECT_TRUE(cbo->EnterAsTab());
  EXPECT_EQ(cbo->completer(), nullptr);
  EXPECT_EQ(cbo->insertPolicy(), QComboBox::NoInsert);
}

// Typing is not completed from the list, also when a form switches editing on again.
TEST_F(QxComboBoxTest, NoCompletion) {
  // Switching editing off and on gives the combo box a new text box, so the checks below show that
  // no completer comes back with it.
  cbo->setEditable(false);
  cbo->setEditable(true);
  focus(cbo);
  EXPECT_EQ(cbo->completer(), nullptr);
  cbo->lineEdit()->clear();
  type(QStringLiteral("x"));
  EXPECT_EQ(cbo->currentText(), QStringLiteral("x"));
}

TEST_F(QxComboBoxTest, EnterMovesTheFocus) {
  focus(cbo);
  enter();
  EXPECT_EQ(focused(), after);
  focus(cbo);
  enter(Qt::ShiftModifier);
  EXPECT_EQ(focused(), edt);
}

TEST_F(QxComboBoxTest, WithoutEnterAsTabEnterStaysAndAddsNothing) {
  // With Enter left to the combo box, the NoInsert policy keeps the typed text out of the list, so
  // the count stays at the three items added in SetUp.
  cbo->setEnterAsTab(false);
  focus(cbo);
  cbo->lineEdit()->clear();
  type(QStringLiteral("kg"));
  enter();
  EXPECT_EQ(focused(), cbo);
  EXPECT_EQ(cbo->count(), 3);
}

TEST_F(QxComboBoxTest, AquaWhileFocusedWhiteAfter) {
  // The style sheet is cleared and the palette set to light grey first, so ending on white shows
  // that leaving sets white rather than restoring the earlier colour.
  cbo->setStyleSheet(QString());
  QPalette grey = cbo->palette();
  grey.setColor(QPalette::Base, Qt::lightGray);
  cbo->setPalette(grey);
  focus(cbo);
  EXPECT_EQ(base(), kAqua);
  EXPECT_EQ(cbo->lineEdit()->palette().color(QPalette::Base), kAqua);
  // The drop-down list takes the focus while open: still aqua.
  QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(cbo, &out);
  EXPECT_EQ(base(), kAqua);
  focus(after);
  EXPECT_EQ(base(), kWhite);  // white, whatever it was before
}

}  // namespace
