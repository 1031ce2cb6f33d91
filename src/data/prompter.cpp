/*
 * Every prompt goes through one installed Prompter pointer, with a file-local silent instance
 * standing in while that pointer is null, so CurrentPrompter always has an object to return. The
 * helpers below only shape the text (blank lines, tabs, fixed Chinese titles) and the buttons,
 * then hand the box to whichever prompter is current.
 */
#include "data/prompter.h"

#include "data/errors.h"

namespace {

// Answers every question with Cancel/No and every dialog with "cancelled": used before the
// program installs its widget prompter, so that nothing can block or crash.
class SilentPrompter : public Prompter {
public:
  // Picks the most cautious button offered: Ok|Cancel (3) gives Cancel, Yes|No (12) gives No, and
  // any other set, Ok alone included, gives Ok.
  int Message(Icon, const QString&, const QString&, int buttons) override {
    if (buttons & Cancel) return Cancel;
    if (buttons & No) return No;
    return Ok;
  }
  bool InputQuery(const QString&, const QString&, QString&) override { return false; }
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

SilentPrompter silentPrompter;
// Not owned; null means the silent default is in force.
Prompter* installed = nullptr;

}  // namespace

int Prompter::DetailedMessage(Icon icon, const QString& title, const QString& text, const QString& details,
                              int buttons) {
  // With no details, no heading is added, so the box is the same as a plain Message.
  if (details.isEmpty()) return Message(icon, title, text, buttons);
  return Message(icon, title, text + QStringLiteral("\r\n\r\n详细信息:\r\n") + details, buttons);
}

Prompter& CurrentPrompter() { return installed ? *installed : silentPrompter; }

// Returning the old pointer lets a caller reinstate it afterwards by passing it back.
Prompter* SetPrompter(Prompter* p) {
  Prompter* previous = installed;
  installed = p;
  return previous;
}

void ShowInfo(const QString& text) {
  // The leading blank line and the trailing tab widen the box.
  CurrentPrompter().Message(Prompter::Icon::Information, QStringLiteral("提示"),
                            QStringLiteral("\r\n") + text + QStringLiteral("\t"), Prompter::Ok);
}

void ShowInfo(const QString& text, const QString& details) {
  if (details.isEmpty()) {
    ShowInfo(text);
    return;
  }
  CurrentPrompter().DetailedMessage(Prompter::Icon::Information, QStringLiteral("提示"),
                                    QStringLiteral("\r\n") + text + QStringLiteral("\t"), details, Prompter::Ok);
}

void ShowInfo(const EError& error) {
  // Only an EInputError carries details; any other error passes an empty string, which the
  // two-argument ShowInfo turns into the plain box.
  const auto* mistake = dynamic_cast<const EInputError*>(&error);
  ShowInfo(error.Message(), mistake ? mistake->Details() : QString());
}

bool ConfirmDelete(const QString& what) {
  const QString subject = what.isEmpty() ? QStringLiteral("当前记录") : what;
  // True only when Ok is pressed; under the silent prompter the answer is Cancel, so nothing is
  // deleted.
  const QString text = QStringLiteral("\r您确定要删除 %1 吗?\t\t").arg(subject);
  return CurrentPrompter().Message(Prompter::Icon::Warning, QStringLiteral("确认"), text,
                                   Prompter::Ok | Prompter::Cancel) == Prompter::Ok;
}

void ShowDeleteRefused(const QString& errorText) {
  // The database's own text follows the explanation unchanged.
  ShowInfo(QStringLiteral(
               "为了数据的完整性,现在不能删除该记录.\r\n因为至少有一个表已经关联到该记录,除非先删除关联表中的记录.\r\n"
               "如果是清除演示数据,请选择菜单里相应的功能来操作. 以下是原文描述:\r\n\r\n") +
           errorText);
}
