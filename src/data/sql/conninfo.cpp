/*
 * Turns the libpq keyword=value text into the program's semicolon-separated connection string.
 * ParseConninfo splits the text into ordered pairs, and PostgresConnectionString checks each
 * keyword against a fixed table, renames it, and joins the parts behind the provider entry. Any
 * malformed text, unknown keyword, unsafe value or missing dbname raises EError, so a partial
 * string is never returned.
 */
#include "data/sql/conninfo.h"

#include <algorithm>

#include "data/errors.h"
#include "data/sql/database.h"

QList<QPair<QString, QString>> ParseConninfo(const QString& text) {
  QList<QPair<QString, QString>> pairs;
  int i = 0;
  const auto skipSpace = [&] {
    while (i < text.size() && text[i].isSpace()) ++i;
  };
  while (true) {
    skipSpace();
    if (i >= text.size()) break;
    // The key is everything up to the next '=', trimmed, so "host = db1" reads as key "host" with
    // the blanks after '=' skipped.
    const int eq = text.indexOf(QLatin1Char('='), i);
    if (eq < 0) throw EError(QStringLiteral("--pg: expected keyword=value at \"%1\"").arg(text.mid(i)));
    const QString key = text.mid(i, eq - i).trimmed();
    i = eq + 1;
    skipSpace();
    QString value;
    if (i < text.size() && text[i] == QLatin1Char('\'')) {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const QChar c = text[i++];
        // Inside quotes a backslash takes the next character literally, whatever it is: 'a b\'c'
        // gives a b'c.
        if (c == QLatin1Char('\\') && i < text.size()) {
          value += text[i++];
        } else if (c == QLatin1Char('\'')) {
          closed = true;
          break;
        } else {
          value += c;
        }
      }
      // A backslash or an open quote at the very end leaves the quote unclosed.
      if (!closed) throw EError(QStringLiteral("--pg: unterminated quote after %1=").arg(key));
    } else {
      while (i < text.size() && !text[i].isSpace()) value += text[i++];
    }
    // Pairs keep their input order, and a repeated keyword is kept each time.
    pairs.append({key, value});
  }
  return pairs;
}

QString PostgresConnectionString(const QString& conninfo, QString* describe) {
  // Each libpq keyword paired with the key our connection string uses for it.
  static const QList<QPair<QString, QString>> keys = {{QStringLiteral("host"), QStringLiteral("Data Source")},
                                                      {QStringLiteral("port"), QStringLiteral("Port")},
                                                      {QStringLiteral("dbname"), QStringLiteral("Initial Catalog")},
                                                      {QStringLiteral("user"), QStringLiteral("User ID")},
                                                      {QStringLiteral("password"), QStringLiteral("Password")}};
  QStringList parts{QStringLiteral("Provider=%1").arg(QLatin1String(kPostgresProvider))};
  QString host, port, dbname;
  for (const auto& [key, value] : ParseConninfo(conninfo)) {
    auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
    if (it == keys.end())
      throw EError(QStringLiteral("--pg: unsupported keyword \"%1\" (use host, port, dbname, user, password)").arg(key));
    // A ';' would split the joined string, and blanks at either end would be trimmed away by the
    // reader, so a quoted value such as ' x' is refused.
    if (value.contains(QLatin1Char(';')) || value.trimmed() != value)
      throw EError(QStringLiteral("--pg: the value of %1 may not contain ';' or surrounding blanks").arg(key));
    // The parts follow the input order; with a repeated keyword both parts are written and the
    // later value is the one remembered below.
    parts << it->second + QLatin1Char('=') + value;
    if (key == QLatin1String("host")) host = value;
    if (key == QLatin1String("port")) port = value;
    if (key == QLatin1String("dbname")) dbname = value;
  }
  // An empty quoted value (dbname='') also fails here.
  if (dbname.isEmpty()) throw EError(QStringLiteral("--pg: dbname is required"));
  // "host=db1 port=5433 dbname=shop" describes "PostgreSQL database shop on db1:5433"; without
  // host it reads "on the local server", and without port the colon is left out.
  if (describe)
    *describe = QStringLiteral("PostgreSQL database %1 on %2%3")
                  .arg(dbname, host.isEmpty() ? QStringLiteral("the local server") : host,
                       port.isEmpty() ? QString() : QLatin1Char(':') + port);
  return parts.join(QLatin1Char(';'));
}

