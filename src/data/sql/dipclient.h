#pragma once
// The connection look-up ("DIP"): a page of the customer's own answers
// "GET <page>?user=<user>" with five lines: server, port, login name, password, database.
#include <QString>
#include <QStringList>
#include <optional>

struct TDipReply {
  QString Server;
  QString Port;
  QString User;
  QString Password;
  QString Database;
};

// Splits a reply body into lines: CR, LF and CRLF each end a line, and a line break at the very
// end does not start a further (empty) line.
QStringList SplitReplyLines(const QString& body);

// Fetches the reply, waiting for it (input events are held back meanwhile). Raises EError when
// the request fails (network, time-out, HTTP status, an address that is not http/https); returns
// nothing when the reply is not exactly five lines. The reply itself is never logged.
std::optional<TDipReply> FetchDipReply(const QString& pageUrl, const QString& user,
                                       int timeoutMs = 30000);
