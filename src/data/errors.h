#pragma once
// Errors of the program. Every failure is an exception: EError carries the text shown to the
// user; EAbort ends the current command silently (after a denied right, or after a message that
// already told the user everything). The command wrapper of the windows catches both, so no
// exception ever crosses a Qt frame.
#include <QString>
#include <exception>

class EError : public std::exception {
public:
  explicit EError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
  const QString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

private:
  QString message_;
  QByteArray utf8_;
};

// An operator's mistake rather than a fault of the program: a value that does not fit its field,
// an empty name, a name already used, a refusal of the database the program could foresee. The
// command wrapper shows it with the information box (never with the defect report), and the
// windows leave the input in place for a correction. `details` (the database's own text and the
// statement, say) go under the box's details part.
class EInputError : public EError {
public:
  explicit EInputError(QString message, QString details = QString())
      : EError(std::move(message)), details_(std::move(details)) {}
  const QString& Details() const noexcept { return details_; }

private:
  QString details_;
};

// Silent abort: the command's remaining steps do not run and no further message is shown.
class EAbort : public std::exception {
public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }
