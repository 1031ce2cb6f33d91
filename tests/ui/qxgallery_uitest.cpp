// With MOCHUAN_SHOTS_DIR set, keeps pictures of the edit controls for a look: boxes with and
// without the focus, a number box, colours of their own, a bound box, a combo box, a menu.
#include <gtest/gtest.h>

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

#include "data/workcopy/dataset.h"
#include "ui/base/qxcombobox.h"
#include "ui/base/qxedit.h"
#include "ui/base/qxpopupmenu.h"
#include "uitestkeys.h"

namespace {

TEST(QxGallery, Pictures) {
  const QString shots = qEnvironmentVariable("MOCHUAN_SHOTS_DIR");
  if (shots.isEmpty()) GTEST_SKIP() << "MOCHUAN_SHOTS_DIR not set";
  QDir().mkpath(shots);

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
  auto* own = new TqxEdit(&window);
  own->setColor(QColor(255, 255, 200));
  own->setText(QStringLiteral("自定底色, 离开后恢复"));
  auto* ownFocus = new TqxEdit(&window);
  ownFocus->setColorOnEnter(QColor(200, 255, 200));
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

  const struct {
    QWidget* focus;
    const char* file;
  } pictures[] = {{focused, "qxedit-focused.png"}, {ownFocus, "qxedit-own-focus-colour.png"},
                  {unit, "qxcombobox-focused.png"}};
  for (const auto& p : pictures) {
    uitest::focus(p.focus);
    EXPECT_TRUE(window.grab().save(QDir(shots).filePath(QLatin1String(p.file))));
  }

  TqxPopupMenu menu;
  menu.AddMenuItem(QStringLiteral("刷新"));
  menu.AddMenuItem(QStringLiteral("导出"));
  for (const char* c : {"删除", "-", "修改", "添加"}) menu.AddMenuItem(QString::fromUtf8(c), {}, true);
  menu.popup(window.mapToGlobal(QPoint(20, 20)));
  QApplication::processEvents();
  EXPECT_TRUE(menu.grab().save(QDir(shots).filePath(QStringLiteral("qxpopupmenu.png"))));
  menu.close();
}

}  // namespace
