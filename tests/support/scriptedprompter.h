/*
 * Stands in for the program's prompter while one object lives: the constructor installs it through
 * SetPrompter and keeps the prompter it replaced, and the destructor puts that one back. Every
 * Message call is recorded in shown. answers, inputs and files are queues a test fills beforehand,
 * and each call takes the next entry. inputPrompts keeps every input prompt asked.
 */
#pragma once
// A prompter for tests: records every message and answers from queues (defaults: OK for
// messages, cancel for inputs and file dialogs).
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
  };

  ScriptedPrompter() { previous_ = SetPrompter(this); }
  ~ScriptedPrompter() override { SetPrompter(previous_); }

  int Message(Icon icon, const QString&, const QString& text, int buttons) override {
    shown.append({icon, text, buttons});
    if (!answers.isEmpty()) return answers.dequeue();
    // With no queued answer this returns Ok if offered, else Yes, else the buttons value itself,
    // so a Yes|No question gets Yes.
    return (buttons & Ok) ? Ok : (buttons & Yes) ? Yes : buttons;
  }
  bool InputQuery(const QString&, const QString& prompt, QString& value) override {
    inputPrompts.append(prompt);
    if (inputs.isEmpty()) return false;
    value = inputs.dequeue();
    return true;
  }
  QString OpenFileName(const QString&, const QString&, const QString&) override {
    return files.isEmpty() ? QString() : files.dequeue();
  }
  QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
    return files.isEmpty() ? QString() : files.dequeue();
  }

  // The texts shown, without the padding ShowInfo adds.
  QStringList Texts() const {
    QStringList out;
    for (const auto& s : shown) out << Unpadded(s.text);
    return out;
  }
  QString LastText() const { return shown.isEmpty() ? QString() : Unpadded(shown.last().text); }
  // Strips at most one leading CRLF and one trailing tab.
  static QString Unpadded(QString t) {
    if (t.startsWith(QLatin1String("\r\n"))) t.remove(0, 2);
    if (t.endsWith(QLatin1Char('\t'))) t.chop(1);
    return t;
  }

  QList<Shown> shown;
  QQueue<int> answers;
  QQueue<QString> inputs;
  QStringList inputPrompts;
  QQueue<QString> files;

private:
  Prompter* previous_ = nullptr;
};
