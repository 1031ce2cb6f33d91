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

// Silent abort: the command's remaining steps do not run and no further message is shown.
class EAbort : public std::exception {
public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }
