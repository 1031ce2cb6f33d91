#pragma once
// The one wrapper every user command (menu, button, double-click) runs through: a silent abort
// (EAbort, after a denied right) ends the command quietly; an operator's mistake (EInputError)
// is shown with the information box; any other error goes to the application-wide error
// handler. So no exception ever crosses a Qt frame.
#include <QString>
#include <exception>
#include <functional>
#include <utility>

// Receives what no command handled: the error's class name and its message.
using ErrorHandler = std::function<void(const QString& className, const QString& message)>;

// Installs the application-wide handler; returns the previous one. Empty restores the default,
// which shows the message with the information box.
ErrorHandler SetErrorHandler(ErrorHandler handler);
// Hands the exception currently being handled (inside a catch block) to the handler.
void HandleCurrentException();
// Runs `work`; returns false when it ended with an error or an abort.
bool RunCommand(const std::function<void()>& work);

// Wraps a slot so that it runs as a command: connect(b, &QPushButton::clicked, this, Cmd([this] {...}));
template <typename F>
auto Cmd(F f) {
  return [f = std::move(f)](auto&&...) { RunCommand(f); };
}
