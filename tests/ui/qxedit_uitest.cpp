// TqxEdit: the key filter of the number boxes, Enter moving the focus, the focus colour, the
// conversions with their messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>

#include "data/errors.h"
#include "ui/base/qxedit.h"
#include "ui/base/tadlgfrm.h"
#include "uitestkeys.h"

namespace {

using uitest::enter;
using uitest::focus;
using uitest::focused;
using uitest::key;
using uitest::type;

const QColor kAqua(0, 255, 255);

QString messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EError& e) {
    return e.Message();
  }
  return QStringLiteral("(no error)");
}

// A window with two TqxEdits and a plain entry box after them, in tab order.
class QxEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    edt1 = new TqxEdit(&window);
    edt2 = new TqxEdit(&window);
    plain = new QLineEdit(&window);
    layout->addWidget(edt1);
    layout->addWidget(edt2);
    layout->addWidget(plain);
    uitest::showActive(&window);
  }

  QWidget window;
  TqxEdit* edt1;
  TqxEdit* edt2;
  QLineEdit* plain;
};

// ---------------------------------------------------------------- key filter

TEST_F(QxEditTest, KeyFilter) {
  const struct {
    TEditType type;
    const char* keys;  // '\b' is Backspace
    const char* text;
  } cases[] = {
      {TqxEdit::etNumber, "1.5", "1.5"},
      {TqxEdit::etNumber, "1..5", "1.5"},       // a second point is refused
      {TqxEdit::etNumber, "1.5.2", "1.52"},
      {TqxEdit::etNumber, ".5", "5"},           // not as the first character
      {TqxEdit::etNumber, "00", "0"},
      {TqxEdit::etNumber, "0.05", "0.05"},
      {TqxEdit::etNumber, "100", "100"},
      {TqxEdit::etNumber, "-1", "1"},           // no sign
      {TqxEdit::etNumber, "1a2e3+", "123"},
      {TqxEdit::etNumber, "12\b", "1"},
      {TqxEdit::etNumber, "1.\b.5", "1.5"},     // the point may come again once it is gone
      {TqxEdit::etNumber, "0\b0", "0"},
      {TqxEdit::etInteger, "1.2", "12"},
      {TqxEdit::etInteger, "a1b-2", "12"},
      {TqxEdit::etInteger, "12\b3", "13"},
      {TqxEdit::etInteger, "007", "007"},
      {TqxEdit::etFree, "-a.b 1", "-a.b 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    edt1->clear();
    edt1->setEditType(c.type);
    focus(edt1);
    for (const char ch : QByteArray(c.keys)) {
      if (ch == '\b')
        key(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
      else
        type(QString(QLatin1Char(ch)));
    }
    EXPECT_EQ(edt1->text(), QString::fromLatin1(c.text));
  }
}

// The number rules look at the whole text, not at where the caret stands or what is selected.
TEST_F(QxEditTest, NumberRulesLookAtTheWholeText) {
  edt1->setEditType(TqxEdit::etNumber);
  focus(edt1);
  edt1->setText(QStringLiteral("1.5"));
  edt1->selectAll();
  type(QStringLiteral("."));
  EXPECT_EQ(edt1->text(), QStringLiteral("1.5"));
  edt1->setText(QStringLiteral("12"));
  edt1->setCursorPosition(0);
  type(QStringLiteral("."));
  EXPECT_EQ(edt1->text(), QStringLiteral(".12"));
  edt1->setText(QStringLiteral("5"));
  edt1->setCursorPosition(0);
  type(QStringLiteral("0"));
  EXPECT_EQ(edt1->text(), QStringLiteral("05"));
}

// Keys that type nothing keep their meaning; control characters (the clipboard shortcuts) are
// refused by number boxes only.
TEST_F(QxEditTest, NavigationAndClipboardKeys) {
  QApplication::clipboard()->setText(QStringLiteral("abc"));
  for (const TEditType t : {TqxEdit::etNumber, TqxEdit::etInteger, TqxEdit::etFree}) {
    SCOPED_TRACE(int(t));
    edt1->setEditType(t);
    focus(edt1);
    edt1->setText(QStringLiteral("12"));
    key(Qt::Key_Home);
    type(QStringLiteral("3"));
    EXPECT_EQ(edt1->text(), QStringLiteral("312"));
    key(Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    EXPECT_EQ(edt1->text(), QStringLiteral("32"));
    key(Qt::Key_End);
    key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_EQ(edt1->text(), t == TqxEdit::etFree ? QStringLiteral("32abc") : QStringLiteral("32"));
    // Escape is left to the window (a dialog's Cancel).
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(edt1, &esc);
    EXPECT_FALSE(esc.isAccepted());
  }
}

// An input method (the full-width digits of a Chinese one, say) cannot bypass the filter.
TEST_F(QxEditTest, InputMethodTextOnlyInFreeBoxes) {
  for (const TEditType t : {TqxEdit::etNumber, TqxEdit::etInteger, TqxEdit::etFree}) {
    edt1->setEditType(t);
    edt1->setReadOnly(true);
    edt1->setReadOnly(false);
    edt1->clear();
    focus(edt1);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("１２个"));
    QApplication::sendEvent(edt1, &commit);
    EXPECT_EQ(edt1->text(), t == TqxEdit::etFree ? QStringLiteral("１２个") : QString()) << int(t);
  }
}

// ---------------------------------------------------------------- Enter

TEST_F(QxEditTest, EnterMovesTheFocusAndNeverReachesTheBox) {
  int returns = 0;
  QObject::connect(edt1, &QLineEdit::returnPressed, [&] { ++returns; });
  QObject::connect(edt2, &QLineEdit::returnPressed, [&] { ++returns; });
  focus(edt1);
  enter();
  EXPECT_EQ(focused(), edt2);
  enter(Qt::ShiftModifier);
  EXPECT_EQ(focused(), edt1);
  key(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));  // the keypad's Enter too
  EXPECT_EQ(focused(), edt2);
  enter();
  EXPECT_EQ(focused(), plain);
  EXPECT_EQ(returns, 0);
}

TEST_F(QxEditTest, WithoutTabOnEnterEnterReachesTheBox) {
  int returns = 0;
  QObject::connect(edt1, &QLineEdit::returnPressed, [&] { ++returns; });
  edt1->setTabOnEnter(false);
  edt1->setEditType(TqxEdit::etNumber);
  focus(edt1);
  enter();
  EXPECT_EQ(focused(), edt1);
  EXPECT_EQ(returns, 1);
}

TEST(QxEditAlone, WithoutOwnerEnterReachesTheBox) {
  TqxEdit edit;
  int returns = 0;
  QObject::connect(&edit, &QLineEdit::returnPressed, [&] { ++returns; });
  uitest::showActive(&edit);
  focus(&edit);
  enter();
  EXPECT_EQ(returns, 1);
}

// In a dialog Enter goes from box to box instead of pressing the default button.
TEST(QxEditInDialog, EnterDoesNotPressOk) {
  TADlgFrm dlg;
  auto* layout = new QVBoxLayout(dlg.ContentArea());
  auto* a = new TqxEdit(dlg.ContentArea());
  auto* b = new TqxEdit(dlg.ContentArea());
  layout->addWidget(a);
  layout->addWidget(b);
  uitest::showActive(&dlg);
  focus(a);
  enter();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(focused(), b);
}

// ---------------------------------------------------------------- focus colour

TEST_F(QxEditTest, FocusColourReturnsToTheColourBefore) {
  focus(plain);  // the window gave the first box the focus when it opened
  const QColor normal = edt1->Color();
  ASSERT_NE(normal, kAqua);
  focus(edt1);
  EXPECT_EQ(edt1->Color(), kAqua);
  focus(edt2);
  EXPECT_EQ(edt1->Color(), normal);
  EXPECT_EQ(edt2->Color(), kAqua);

  const QColor yellow(255, 255, 0);
  edt1->setColor(yellow);
  edt1->setColorOnEnter(QColor(255, 0, 0));
  focus(edt1);
  EXPECT_EQ(edt1->Color(), QColor(255, 0, 0));
  focus(plain);
  EXPECT_EQ(edt1->Color(), yellow);
}

// A context menu takes the focus for a moment: the box stays coloured and still returns to its
// own colour afterwards, not to the focus colour.
TEST_F(QxEditTest, PopupKeepsTheFocusColour) {
  focus(plain);
  const QColor normal = edt1->Color();
  focus(edt1);
  QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(edt1, &out);
  EXPECT_EQ(edt1->Color(), kAqua);
  QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
  QApplication::sendEvent(edt1, &in);
  focus(edt2);
  EXPECT_EQ(edt1->Color(), normal);
  // Leaving the window gives the colour back as well (the focus may move on while away).
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(edt2, &away);
  EXPECT_EQ(edt2->Color(), normal);
}

// ---------------------------------------------------------------- conversions

TEST(QxEditConversions, Reading) {
  TqxEdit e;
  const struct {
    const char* text;
    QVariant asDouble, asInteger, asDate;  // QString: the expected message
  } cases[] = {
      {"", 0.0, 0, QVariant()},
      {"1.5", 1.5, QStringLiteral("\"1.5\" 不是有效的整数."), QStringLiteral("\"1.5\" 不是有效的日期.")},
      {"42", 42.0, 42, QStringLiteral("\"42\" 不是有效的日期.")},
      {" 7 ", 7.0, 7, QStringLiteral("\" 7 \" 不是有效的日期.")},
      {"abc", QStringLiteral("\"abc\" 不是有效的数字."), QStringLiteral("\"abc\" 不是有效的整数."),
       QStringLiteral("\"abc\" 不是有效的日期.")},
      {".", QStringLiteral("\".\" 不是有效的数字."), QStringLiteral("\".\" 不是有效的整数."),
       QStringLiteral("\".\" 不是有效的日期.")},
      {"1,5", QStringLiteral("\"1,5\" 不是有效的数字."), QStringLiteral("\"1,5\" 不是有效的整数."),
       QStringLiteral("\"1,5\" 不是有效的日期.")},
      {"99999999999", 99999999999.0, QStringLiteral("\"99999999999\" 不是有效的整数."),
       QStringLiteral("\"99999999999\" 不是有效的日期.")},
      {"2005-02-21", QStringLiteral("\"2005-02-21\" 不是有效的数字."),
       QStringLiteral("\"2005-02-21\" 不是有效的整数."), QDate(2005, 2, 21)},
      {"2005-2-1", QStringLiteral("\"2005-2-1\" 不是有效的数字."), QStringLiteral("\"2005-2-1\" 不是有效的整数."),
       QDate(2005, 2, 1)},
      {"2005-02-30", QStringLiteral("\"2005-02-30\" 不是有效的数字."),
       QStringLiteral("\"2005-02-30\" 不是有效的整数."), QStringLiteral("\"2005-02-30\" 不是有效的日期.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    e.setText(QString::fromUtf8(c.text));
    if (c.asDouble.typeId() == QMetaType::QString)
      EXPECT_EQ(messageOf([&] { e.AsDouble(); }), c.asDouble.toString());
    else
      EXPECT_EQ(e.AsDouble(), c.asDouble.toDouble());
    if (c.asInteger.typeId() == QMetaType::QString)
      EXPECT_EQ(messageOf([&] { e.AsInteger(); }), c.asInteger.toString());
    else
      EXPECT_EQ(e.AsInteger(), c.asInteger.toInt());
    if (c.asDate.typeId() == QMetaType::QString)
      EXPECT_EQ(messageOf([&] { e.AsDate(); }), c.asDate.toString());
    else
      EXPECT_EQ(e.AsDate(), c.asDate);
  }
}

TEST(QxEditConversions, Writing) {
  TqxEdit e;
  const struct {
    std::function<void(TqxEdit&)> write;
    const char* text;
  } cases[] = {
      {[](TqxEdit& x) { x.setAsDouble(0); }, ""},
      {[](TqxEdit& x) { x.setAsDouble(1.5); }, "1.5"},
      {[](TqxEdit& x) { x.setAsDouble(0.1 + 0.2); }, "0.3"},
      {[](TqxEdit& x) { x.setAsDouble(1234567.25); }, "1234567.25"},
      {[](TqxEdit& x) { x.setAsDouble(-2); }, "-2"},
      {[](TqxEdit& x) { x.setAsInteger(0); }, ""},
      {[](TqxEdit& x) { x.setAsInteger(120); }, "120"},
      {[](TqxEdit& x) { x.setAsDate(QVariant()); }, ""},
      {[](TqxEdit& x) { x.setAsDate(QDate(2005, 2, 1)); }, "2005-02-01"},
      {[](TqxEdit& x) { x.setAsDate(QDateTime(QDate(2005, 2, 1), QTime(13, 5))); }, "2005-02-01"},
      {[](TqxEdit& x) { x.setAsDate(QStringLiteral("2005-2-1")); }, "2005-02-01"},
  };
  for (const auto& c : cases) {
    e.setText(QStringLiteral("old"));
    c.write(e);
    EXPECT_EQ(e.text(), QString::fromUtf8(c.text));
  }
  // Writing what is not a date raises and leaves the box as it was.
  e.setText(QStringLiteral("old"));
  EXPECT_EQ(messageOf([&] { e.setAsDate(QStringLiteral("abc")); }), QStringLiteral("\"abc\" 不是有效的日期."));
  EXPECT_EQ(messageOf([&] { e.setAsDate(5); }), QStringLiteral("\"5\" 不是有效的日期."));
  EXPECT_EQ(e.text(), QStringLiteral("old"));
  // Round trips.
  e.setAsDouble(12.35);
  EXPECT_EQ(e.AsDouble(), 12.35);
  e.setAsInteger(-7);
  EXPECT_EQ(e.AsInteger(), -7);
}

TEST(QxEditDefaults, AsDescribed) {
  TqxEdit e;
  EXPECT_EQ(e.EditType(), TqxEdit::etFree);
  EXPECT_TRUE(e.TabOnEnter());
  EXPECT_EQ(e.ColorOnEnter(), kAqua);
  EXPECT_EQ(e.Alignment(), Qt::AlignLeft);
  e.setAlignment(Qt::AlignRight);
  EXPECT_EQ(e.Alignment(), Qt::AlignRight);
  // Properties as Designer forms set them.
  EXPECT_TRUE(e.setProperty("EditType", QVariant::fromValue(TqxEdit::etInteger)));
  EXPECT_EQ(e.EditType(), TqxEdit::etInteger);
}

}  // namespace
