/*
 * Asks the look-up page for connection settings. The user is percent-encoded into a GET address,
 * which must be http or https with a host. The reply is awaited in a local event loop, and network
 * errors and non-2xx statuses become EError. The body is decoded by the charset the reply names,
 * or as UTF-8 with a fallback, then split by SplitReplyLines; exactly five lines become a
 * TDipReply.
 */
#include "data/sql/dipclient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTextCodec>
#include <QUrl>

#include "data/errors.h"
#include "data/inifile.h"

namespace {

// The look-up user is percent-encoded, so a name with '&', '#' or blanks cannot change the
// request.
QUrl lookupUrl(const QString& pageUrl, const QString& user) {
  // For example, the user "a&b c" becomes "a%26b%20c", so it stays a single query value.
  const QUrl url(pageUrl + QStringLiteral("?user=") + QString::fromLatin1(QUrl::toPercentEncoding(user)));
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    throw EError(QStringLiteral("DIP地址无效: %1").arg(pageUrl));
  return url;
}

// The page may name its charset; otherwise UTF-8 when the bytes are valid UTF-8, else GBK.
QString replyText(QNetworkReply& reply, const QByteArray& body) {
  const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString();
  const int at = type.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
  if (at >= 0) {
    // "text/plain; charset=\"GBK\"; x=y" gives GBK; an unknown name yields no codec and the UTF-8
    // test below decides.
    const QString charset = type.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed().remove(QLatin1Char('"'));
    if (QTextCodec* codec = QTextCodec::codecForName(charset.toLatin1())) return codec->toUnicode(body);
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(body);
  // A decoding error means the bytes are not valid UTF-8, so TIniFile::Decode takes over.
  return utf8.hasError() ? TIniFile::Decode(body) : text;
}

}  // namespace

QStringList SplitReplyLines(const QString& body) {
  QStringList lines;
  QString current;
  for (int i = 0; i < body.size(); ++i) {
    const QChar c = body.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines << current;
      current.clear();
      // A CRLF pair is one break: "a\r\nb" gives ["a","b"], while "a\n\nb" gives ["a","","b"].
      if (c == QLatin1Char('\r') && i + 1 < body.size() && body.at(i + 1) == QLatin1Char('\n')) ++i;
    } else {
      current += c;
    }
  }
  // A final line without a break is kept, and a trailing break adds no empty line.
  if (!current.isEmpty()) lines << current;
  return lines;
}

std::optional<TDipReply> FetchDipReply(const QString& pageUrl, const QString& user, int timeoutMs) {
  QNetworkAccessManager manager;
  QNetworkRequest request(lookupUrl(pageUrl, user));
  // A stalled transfer is aborted after this time, which shows up as a reply error and thus as
  // EError.
  request.setTransferTimeout(timeoutMs);
  // The reply dies with the manager at the end of this function, so everything needed is read
  // before returning.
  QNetworkReply* reply = manager.get(request);  // owned by the manager
  // A reply that is already finished would never emit finished again, so the loop runs only while
  // it is pending.
  if (!reply->isFinished()) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (reply->error() != QNetworkReply::NoError) throw EError(reply->errorString());
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status < 200 || status > 299) throw EError(QStringLiteral("HTTP %1").arg(status));

  const QStringList lines = SplitReplyLines(replyText(*reply, reply->readAll()));
  // An extra blank line in the body makes six lines and gives nothing.
  if (lines.size() != 5) return std::nullopt;
  return TDipReply{lines[0], lines[1], lines[2], lines[3], lines[4]};
}
