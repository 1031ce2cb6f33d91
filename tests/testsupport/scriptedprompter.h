#pragma once
// A prompter for tests: records every message and answers from queues (defaults: OK for
// messages, cancel for inputs and file dialogs).
#include <QFileInfo>
#include <QList>
#include <QQueue>
#include <QString>

#include "data/prompter.h"

class ScriptedPrompter : public Prompter {
public:
  struct Shown {
    Icon icon;
    QString text;
    int buttons;
    QString details = QString();  // the details part, when the box had one
  };

  ScriptedPrompter() { previous_ = SetPrompter(this); }
  ~ScriptedPrompter() override { SetPrompter(previous_); }

  int Message(Icon icon, const QString&, const QString& text, int buttons) override {
    return DetailedMessage(icon, QString(), text, QString(), buttons);
  }
  int DetailedMessage(Icon icon, const QString&, const QString& text, const QString& details, int buttons) override {
    shown.append({icon, text, buttons, details});
    if (!answers.isEmpty()) return answers.dequeue();
    return (buttons & Ok) ? Ok : (buttons & Yes) ? Yes : buttons;
  }
  bool InputQuery(const QString&, const QString& prompt, QString& value) override {
    inputPrompts.append(prompt);
    inputDefaults.append(value);
    if (inputs.isEmpty()) return false;
    value = inputs.dequeue();
    return true;
  }
  QString OpenFileName(const QString&, const QString&, const QString&) override {
    return files.isEmpty() ? QString() : files.dequeue();
  }
  // With saveDialogsAskToReplace set, SaveFileName asks before handing back a file that exists, as
  // the program's dialog does (a No chooses nothing).
  QString SaveFileName(const QString& caption, const QString& dir, const QString& filter,
                       const QString& suffix) override {
    const QString file = SaveFileNameNoReplaceQuestion(caption, dir, filter, suffix);
    if (!saveDialogsAskToReplace || !QFileInfo::exists(file)) return file;
    const QString question = QStringLiteral("文件 %1 已经存在,要替换它吗?").arg(file);
    return Message(Icon::Question, caption, question, Yes | No) == Yes ? file : QString();
  }
  QString SaveFileNameNoReplaceQuestion(const QString&, const QString&, const QString&, const QString&) override {
    return files.isEmpty() ? QString() : files.dequeue();
  }

  // The texts shown, without the padding ShowInfo adds.
  QStringList Texts() const {
    QStringList out;
    for (const auto& s : shown) out << Unpadded(s.text);
    return out;
  }
  QString LastText() const { return shown.isEmpty() ? QString() : Unpadded(shown.last().text); }
  static QString Unpadded(QString t) {
    if (t.startsWith(QLatin1String("\r\n"))) t.remove(0, 2);
    if (t.endsWith(QLatin1Char('\t'))) t.chop(1);
    return t;
  }

  QList<Shown> shown;
  QQueue<int> answers;
  QQueue<QString> inputs;
  QStringList inputPrompts;
  QStringList inputDefaults;  // what each input box held when it opened
  QQueue<QString> files;
  bool saveDialogsAskToReplace = false;

private:
  Prompter* previous_ = nullptr;
};
