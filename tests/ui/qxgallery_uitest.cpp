// The edit controls as they are painted: boxes with and without the focus, a number box, colours of
// their own, a bound box, a combo box, a menu. Each picture is checked for the colour every box
// shows and for what the boxes and the menu hold; MOCHUAN_SHOTS_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

#include "data/workcopy/dataset.h"
#include "data/workcopy/dataset.h"
#include "testsupport/shots.h"
#include "ui/base/qxcombobox.h"
#include "ui/base/qxedit.h"
#include "ui/base/qxpopupmenu.h"
#include "uitestkeys.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kAqua(0, 255, 255);  // a box with the focus, unless it has a colour of its own for that

TEST(QxGallery, EachBoxShowsItsColourWithAndWithoutTheFocus) {
  TDataSet ds;
  ds.AddField(TFieldType::Float, "Price", "单价");
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName("Price")->SetValue(12.35);
  ds.Post();

  QWidget window;
  window.setWindowTitle(QStringLiteral("编辑控件"));
  auto* form = new QFormLayout(&window);
  auto* plain = new TqxEdit(&window);
  plain->setText(QStringLiteral("螺钉 M6×20"));
  auto* focused = new TqxEdit(&window);
  focused->setText(QStringLiteral("获得焦点时为浅绿蓝色"));
  auto* number = new TqxEdit(&window);
  number->setEditType(TqxEdit::etNumber);
  number->setAlignment(Qt::AlignRight);
  number->setAsDouble(1234.5);
  const QColor cream(255, 255, 200), green(200, 255, 200);
  auto* own = new TqxEdit(&window);
  own->setColor(cream);
  own->setText(QStringLiteral("自定底色, 离开后恢复"));
  auto* ownFocus = new TqxEdit(&window);
  ownFocus->setColorOnEnter(green);
  ownFocus->setText(QStringLiteral("自定焦点色"));
  auto* bound = new TqxEdit(&window);
  bound->setEditType(TqxEdit::etNumber);
  bound->setDataField(&ds, QStringLiteral("Price"));
  auto* unit = new TqxComboBox(&window);
  unit->addItems({QStringLiteral("个"), QStringLiteral("箱"), QStringLiteral("千克")});
  form->addRow(QStringLiteral("普通:"), plain);
  form->addRow(QStringLiteral("焦点:"), focused);
  form->addRow(QStringLiteral("数字:"), number);
  form->addRow(QStringLiteral("底色:"), own);
  form->addRow(QStringLiteral("焦点色:"), ownFocus);
  form->addRow(QStringLiteral("单价(绑定):"), bound);
  form->addRow(QStringLiteral("单位:"), unit);
  window.resize(320, 240);
  uitest::showActive(&window);

  EXPECT_EQ(number->text(), QStringLiteral("1234.5"));
  EXPECT_EQ(bound->text(), QStringLiteral("12.35"));
  EXPECT_EQ(unit->currentText(), QStringLiteral("个"));

  // Where each box's colour shows: inside its frame (the drop-down's own text box for the combo).
  const struct {
    QLineEdit* box;
    QColor normal, withFocus;
  } boxes[] = {{plain, kWhite, kAqua},    {focused, kWhite, kAqua}, {number, kWhite, kAqua},
               {own, cream, kAqua},       {ownFocus, kWhite, green}, {bound, kWhite, kAqua},
               {unit->lineEdit(), kWhite, kAqua}};
  const struct {
    QWidget* focus;
    const char* file;
  } pictures[] = {{focused, "qxedit-focused"}, {ownFocus, "qxedit-own-focus-colour"}, {unit, "qxcombobox-focused"}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.file);
    uitest::focus(p.focus);
    KeepShot(&window, QLatin1String(p.file));
    const QImage picture = window.grab().toImage();
    for (const auto& b : boxes) {
      const bool hasFocus = b.box == p.focus || b.box->parentWidget() == p.focus;
      const QColor shown = ShownColour(picture, &window, b.box, b.box->rect().adjusted(2, 2, -2, -2));
      EXPECT_TRUE(LooksLike(shown, hasFocus ? b.withFocus : b.normal)) << b.box->text().toStdString();
    }
  }

  // The number stands at the right end of its box: all its ink is in the right half.
  const QImage picture = window.grab().toImage();
  int left = 0, right = 0;
  for (int y = 3; y < number->height() - 3; ++y)
    for (int x = 3; x < number->width() - 3; ++x)
      if (qGray(picture.pixel(number->mapTo(&window, QPoint(x, y)))) < 128) ++(x < number->width() / 2 ? left : right);
  EXPECT_EQ(left, 0);
  EXPECT_GT(right, 0);

  // The menu a window fills at run time: its own commands above, the separator a thin line.
  TqxPopupMenu menu;
  menu.AddMenuItem(QStringLiteral("刷新"));
  menu.AddMenuItem(QStringLiteral("导出"));
  for (const char* c : {"删除", "-", "修改", "添加"}) menu.AddMenuItem(QString::fromUtf8(c), {}, true);
  menu.popup(window.mapToGlobal(QPoint(20, 20)));
  QApplication::processEvents();
  KeepShot(&menu, QStringLiteral("qxpopupmenu"));
  EXPECT_TRUE(menu.isVisible());
  QList<QAction*> rows = menu.actions();
  std::sort(rows.begin(), rows.end(),
            [&](QAction* a, QAction* b) { return menu.actionGeometry(a).top() < menu.actionGeometry(b).top(); });
  QStringList shown;
  for (QAction* a : rows) {
    const int height = menu.actionGeometry(a).height();
    shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    if (a->isSeparator())
      EXPECT_LT(height, menu.fontMetrics().height());
    else
      EXPECT_GE(height, menu.fontMetrics().height());
  }
  EXPECT_EQ(shown, (QStringList{"添加", "修改", "-", "删除", "刷新", "导出"}));
  menu.close();
}

}  // namespace
