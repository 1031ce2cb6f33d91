#include "ui/base/widgetprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct ButtonText {
  Prompter::Button button;
  QMessageBox::ButtonRole role;
  const char* text;
};

// In the order they appear in the box.
const ButtonText kButtons[] = {
    {Prompter::Ok, QMessageBox::AcceptRole, "确定"},     {Prompter::Yes, QMessageBox::YesRole, "是"},
    {Prompter::No, QMessageBox::NoRole, "否"},           {Prompter::Abort, QMessageBox::RejectRole, "中止"},
    {Prompter::Retry, QMessageBox::AcceptRole, "重试"},  {Prompter::Ignore, QMessageBox::AcceptRole, "忽略"},
    {Prompter::Cancel, QMessageBox::RejectRole, "取消"},
};

QMessageBox::Icon boxIcon(Prompter::Icon icon) {
  switch (icon) {
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Information: break;
  }
  return QMessageBox::Information;
}

// The program's texts use Windows line breaks; a lone CR is a line break too.
QString displayText(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString windowTitle(const QString& title) {
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void setChineseLabels(QFileDialog& dialog, const QString& acceptText) {
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型:"));
  dialog.setLabelText(QFileDialog::Accept, acceptText);
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
}

}  // namespace

int WidgetPrompter::Message(Icon icon, const QString& title, const QString& text, int buttons) {
  int known = 0;
  for (const ButtonText& b : kButtons) known |= b.button;
  if (!(buttons & known)) buttons = Ok;  // a box always has a way out
  QMessageBox box(boxIcon(icon), windowTitle(title), displayText(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // SQL texts and messages may hold '<'
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QList<QPair<QAbstractButton*, Button>> added;
  for (const ButtonText& b : kButtons) {
    if (!(buttons & b.button)) continue;
    QPushButton* pushButton = box.addButton(QString::fromUtf8(b.text), b.role);
    added.append({pushButton, b.button});
    if (b.button == Cancel || (b.button == No && !(buttons & Cancel))) box.setEscapeButton(pushButton);
  }
  box.setDefaultButton(static_cast<QPushButton*>(added.first().first));
  box.exec();
  for (const auto& [pushButton, button] : added)
    if (box.clickedButton() == pushButton) return button;
  // Closed without a button: the escape answer, or the only button there is.
  if (buttons & Cancel) return Cancel;
  if (buttons & No) return No;
  return added.first().second;
}

bool WidgetPrompter::InputQuery(const QString& caption, const QString& prompt, QString& value) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(windowTitle(caption));
  dialog.setLabelText(prompt);
  dialog.setTextValue(value);
  dialog.setOkButtonText(QStringLiteral("确定"));
  dialog.setCancelButtonText(QStringLiteral("取消"));
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

QString WidgetPrompter::OpenFileName(const QString& caption, const QString& dir, const QString& filter) {
  QFileDialog dialog(QApplication::activeWindow(), windowTitle(caption), dir, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  setChineseLabels(dialog, QStringLiteral("打开"));
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}

QString WidgetPrompter::SaveFileName(const QString& caption, const QString& dir, const QString& filter,
                                     const QString& defaultSuffix) {
  QFileDialog dialog(QApplication::activeWindow(), windowTitle(caption), dir, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  // The dialog's own overwrite question would be in English; ask ours instead.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  setChineseLabels(dialog, QStringLiteral("保存"));
  while (dialog.exec() == QDialog::Accepted) {
    const QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty()) break;
    if (!QFileInfo::exists(file)) return file;
    const QString question = QStringLiteral("文件 %1 已经存在,要替换它吗?").arg(file);
    if (Message(Icon::Question, windowTitle(caption), question, Yes | No) == Yes) return file;
  }
  return QString();
}
