/*
 * Keeps one replaceable error handler and sorts the exception in flight by type: aborts end
 * silently, input errors show as information, and anything else is reported with a class name and
 * message. RunCommand and TApplication::notify both end in HandleCurrentException.
 */
#include "ui/base/command.h"

#include <typeinfo>

#include "data/errors.h"
#include "data/prompter.h"

namespace {

ErrorHandler installedHandler;

void defaultHandler(const QString&, const QString& message) { ShowInfo(message); }

void report(const QString& className, const QString& message) {
  try {
    if (installedHandler)
      installedHandler(className, message);
    else
      defaultHandler(className, message);
  } catch (...) {
    // The handler itself failed (say, while building its report): the message must still show.
    defaultHandler(className, message);
  }
}

}  // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler) {
  // Moving the old handler out lets the caller keep it and restore it later.
  ErrorHandler previous = std::move(installedHandler);
  installedHandler = std::move(handler);
  return previous;
}

void HandleCurrentException() {
  try {
    // Rethrows the exception being handled so that the clauses below can sort it; called outside a
    // catch block, this would terminate the program.
    throw;
  } catch (const EAbort&) {
  } catch (const EInputError& e) {
    // The operator's to correct, not the program's: no defect report.
    ShowInfo(e);
  } catch (const EError& e) {
    report(QStringLiteral("EError"), e.Message());
  } catch (const std::bad_alloc&) {
    report(QStringLiteral("EOutOfMemory"), QStringLiteral("内存不足."));
  } catch (const std::exception& e) {
    report(QString::fromLatin1(typeid(e).name()), QString::fromLocal8Bit(e.what()));
  } catch (...) {
    report(QStringLiteral("Exception"), QStringLiteral("未知错误."));
  }
}

bool RunCommand(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    HandleCurrentException();
    return false;
  }
}
