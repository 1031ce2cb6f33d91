/*
 * Sends a list of name=value form fields as a UTF-8 URL-encoded POST and blocks the caller until
 * the answer arrives. SetValue and Fields fill the list, FormBody encodes it, and Post checks the
 * address, sends the body through the owned network manager and waits in a local event loop.
 */
#include "support/httper.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

THttper::THttper() : http_(std::make_unique<QNetworkAccessManager>()) {}

THttper::~THttper() = default;

void THttper::SetValue(const QString& name, const QString& value) {
  // Names are matched case-insensitively together with their '=', so only the first matching line
  // is replaced.
  const QString prefix = name + QLatin1Char('=');
  for (QString& field : fields_) {
    if (field.startsWith(prefix, Qt::CaseInsensitive)) {
      field = prefix + value;
      return;
    }
  }
  fields_.append(prefix + value);
}

QByteArray THttper::FormBody() const {
  QByteArray body;
  for (const QString& field : fields_) {
    // The line is split at its first '=', so a value may itself hold '='; a line without one sends
    // an empty value.
    const int eq = field.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? field : field.left(eq);
    const QString value = eq < 0 ? QString() : field.mid(eq + 1);
    if (!body.isEmpty()) body += '&';
    // Everything but the unreserved characters is escaped, '+' included, so no form decoder can
    // mistake a plus sign in the text for a blank.
    body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return body;
}

bool THttper::Post(const QString& url, QString& reply) {
  reply.clear();
  const QUrl target(url.trimmed());
  const QString scheme = target.scheme().toLower();
  if (!target.isValid() || target.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return false;

  QNetworkRequest request(target);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
  request.setTransferTimeout(timeoutMs_);
  std::unique_ptr<QNetworkReply> answer(http_->post(request, FormBody()));
  // Timers and queued events of this thread still run while the loop waits.
  if (!answer->isFinished()) {
    QEventLoop loop;
    QObject::connect(answer.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (answer->error() != QNetworkReply::NoError) return false;
  reply = QString::fromUtf8(answer->readAll());
  // The comparison is exact: "OK", or "ok" followed by a line break, returns false, though reply
  // still keeps the body.
  return reply == QLatin1String("ok");
}
