#include "ui/base/widgetprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "ui/base/filedialogs.h"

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
  return DetailedMessage(icon, title, text, QString(), buttons);
}

int WidgetPrompter::DetailedMessage(Icon icon, const QString& title, const QString& text, const QString& details,
                                    int buttons) {
  int known = 0;
  for (const ButtonText& b : kButtons) known |= b.button;
  if (!(buttons & known)) buttons = Ok;  // a box always has a way out
  QMessageBox box(boxIcon(icon), windowTitle(title), displayText(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // SQL texts and messages may hold '<'
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (!details.isEmpty()) box.setDetailedText(displayText(details));  // folded away until asked for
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
  // The box is only as wide as its prompt and buttons, and the title bar then cuts a caption
  // that names a class ("添加 07... 的子类"). Title bars draw in a bold face and also hold the
  // window's icon and buttons; the box never grows past the screen.
  QFont titleFont = dialog.font();
  titleFont.setBold(true);
  constexpr int kTitleBarExtras = 160;
  int wanted = QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + kTitleBarExtras;
  if (const QScreen* screen = dialog.screen()) wanted = qMin(wanted, screen->availableGeometry().width() - 40);
  // The box's layout sets its minimum size from its rows; the entry line is the row that widens.
  if (auto* entry = dialog.findChild<QLineEdit*>()) {
    const QStyle* style = dialog.style();
    entry->setMinimumWidth(wanted - style->pixelMetric(QStyle::PM_LayoutLeftMargin) -
                           style->pixelMetric(QStyle::PM_LayoutRightMargin));
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

namespace {

// The dialog the open and save questions share, with Chinese labels; never asks about replacing
// a file (in English) itself.
std::unique_ptr<QFileDialog> newDialog(const QString& caption, const QString& dir, const QString& filter,
                                       QFileDialog::AcceptMode mode) {
  auto dialog = NewFileDialog(QApplication::activeWindow(), windowTitle(caption), dir, filter);
  dialog->setAcceptMode(mode);
  const bool open = mode == QFileDialog::AcceptOpen;
  dialog->setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  setChineseLabels(*dialog, open ? QStringLiteral("打开") : QStringLiteral("保存"));
  return dialog;
}

}  // namespace

QString WidgetPrompter::OpenFileName(const QString& caption, const QString& dir, const QString& filter) {
  const auto dialog = newDialog(caption, dir, filter, QFileDialog::AcceptOpen);
  if (dialog->exec() != QDialog::Accepted) return QString();
  return dialog->selectedFiles().value(0);
}

QString WidgetPrompter::SaveFileName(const QString& caption, const QString& dir, const QString& filter,
                                     const QString& defaultSuffix) {
  const auto dialog = newDialog(caption, dir, filter, QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(defaultSuffix);
  while (dialog->exec() == QDialog::Accepted) {
    const QString file = dialog->selectedFiles().value(0);
    if (file.isEmpty()) break;
    if (!QFileInfo::exists(file)) return file;
    const QString question = QStringLiteral("文件 %1 已经存在,要替换它吗?").arg(file);
    if (Message(Icon::Question, windowTitle(caption), question, Yes | No) == Yes) return file;
  }
  return QString();
}

QString WidgetPrompter::SaveFileNameNoReplaceQuestion(const QString& caption, const QString& dir,
                                                      const QString& filter, const QString& defaultSuffix) {
  const auto dialog = newDialog(caption, dir, filter, QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(defaultSuffix);  // the caller asks when it writes
  if (dialog->exec() != QDialog::Accepted) return QString();
  return dialog->selectedFiles().value(0);
}
