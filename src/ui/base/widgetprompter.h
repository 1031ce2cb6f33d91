#pragma once
// The Prompter of the running program: message boxes, input boxes and file dialogs with
// Chinese button texts, parented to the active window.
#include "data/prompter.h"

class WidgetPrompter : public Prompter {
public:
  int Message(Icon icon, const QString& title, const QString& text, int buttons) override;
  int DetailedMessage(Icon icon, const QString& title, const QString& text, const QString& details,
                      int buttons) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
  QString OpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString SaveFileName(const QString& caption, const QString& dir, const QString& filter,
                       const QString& defaultSuffix) override;
  QString SaveFileNameNoReplaceQuestion(const QString& caption, const QString& dir, const QString& filter,
                                        const QString& defaultSuffix) override;
};
