#pragma once
// Every message box, question, input box and file dialog of the program goes through the
// current Prompter. The program installs the widget implementation at start; tests install a
// scripted one that records what was shown and answers from a queue, so nothing ever blocks.
#include <QString>
#include <QStringList>

class EError;

class Prompter {
public:
  enum class Icon { Information, Warning, Critical, Question };
  enum Button { NoButton = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64 };

  virtual ~Prompter() = default;
  // A modal message box; returns the button pressed (one of Button). `buttons` is an OR of Button.
  virtual int Message(Icon icon, const QString& title, const QString& text, int buttons) = 0;
  // The same with a details part under the text, for what helps a technician more than the
  // operator. This default puts the details under a "详细信息" heading into the text itself.
  virtual int DetailedMessage(Icon icon, const QString& title, const QString& text, const QString& details,
                              int buttons);
  // A one-line input box; returns false when cancelled. `value` holds the default on entry.
  virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  // File dialogs; an empty result means cancelled. `filter` uses Qt's "描述 (*.a *.b);;..." form.
  virtual QString OpenFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  virtual QString SaveFileName(const QString& caption, const QString& dir, const QString& filter,
                               const QString& defaultSuffix) = 0;
  // The save dialog for a caller that itself asks, when it writes, whether an existing file may be
  // replaced: the dialog does not ask too. By default the same as SaveFileName.
  virtual QString SaveFileNameNoReplaceQuestion(const QString& caption, const QString& dir, const QString& filter,
                                                const QString& defaultSuffix) {
    return SaveFileName(caption, dir, filter, defaultSuffix);
  }
};

// The prompter in force; never null (a silent default answers Cancel/empty until one is installed).
Prompter& CurrentPrompter();
// Installs `p` (not owned); returns the previous one. nullptr restores the silent default.
Prompter* SetPrompter(Prompter* p);

// The information box for every message and error text of the program's own.
void ShowInfo(const QString& text);
// The information box with a details part (nothing more than ShowInfo when `details` is empty).
void ShowInfo(const QString& text, const QString& details);
// An error's message in the information box, with its details when it is an operator's mistake
// that carries some (EInputError).
void ShowInfo(const EError& error);
// The OK/Cancel delete question; an empty `what` asks about "当前记录".
bool ConfirmDelete(const QString& what = QString());
// Shown when the database refuses a delete because other rows still refer to the row.
void ShowDeleteRefused(const QString& errorText);
