/*
 * Loads the [db] settings from the configuration file into public fields, and Save writes them
 * back with the passwords and the database file path scrambled. Save also stores the connection
 * string built from those fields. ConnectionString returns that stored string for the server and
 * file providers, so edits reach it only after Save; the default file and the look-up provider
 * build their strings at each call. For a server connection the host and port also go to a section
 * of the client alias file named after the server, kept by both Save and the look-up path.
 */
#include "data/sql/dbconfiger.h"

#include "data/sql/dipclient.h"
#include "data/errors.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "data/prompter.h"
#include "data/sql/scramble.h"

namespace {

const QString kDb = QStringLiteral("db");
const QString kConnStr = QStringLiteral("ConnStr");

// A server name becomes a section header of the service file; anything that could break the
// file's structure is refused.
bool usableAliasName(const QString& server) {
  // Empty names and names with leading or trailing blanks are refused, so "db1 " writes nothing.
  if (server.isEmpty() || server != server.trimmed()) return false;
  for (const QChar c : server)
    if (c.unicode() < 0x20 || QStringLiteral("[]=#;").contains(c)) return false;
  return true;
}

bool isPortNumber(const QString& port) {
  bool ok = false;
  const int value = port.toInt(&ok, 10);
  // The range check refuses "0" and "70000"; a leading '+' is refused too, so "+5432" is not
  // written as a port.
  return ok && value > 0 && value <= 65535 && !port.startsWith(QLatin1Char('+'));
}

}  // namespace

QStringList TDBConfiger::ProviderCaptions() {
  return {QStringLiteral("Qt SQL Provider for PostgreSQL"), QStringLiteral("Qt SQL Provider for SQLite"),
          QStringLiteral("Tamrix Dip Provider for PostgreSQL")};
}

TDBConfiger::TDBConfiger() : ini_(std::make_unique<TIniFile>(ConfigFile())) {
  mssqlServer = ini_->ReadString(kDb, QStringLiteral("mssqlServer"));
  mssqlPort = ini_->ReadInteger(kDb, QStringLiteral("mssqlPort"), 5432);
  mssqlDb = ini_->ReadString(kDb, QStringLiteral("mssqlDb"));
  mssqlUser = ini_->ReadString(kDb, QStringLiteral("mssqlUser"));
  mssqlPw = Unscramble(ini_->ReadRaw(kDb, QStringLiteral("mssqlPw")));
  jetfile = Unscramble(ini_->ReadRaw(kDb, QStringLiteral("jetfile")));
  jetUser = ini_->ReadString(kDb, QStringLiteral("jetUser"));
  jetPw = Unscramble(ini_->ReadRaw(kDb, QStringLiteral("jetPw")));
  dipUrl = ini_->ReadString(kDb, QStringLiteral("dipUrl"));
  dipUser = ini_->ReadString(kDb, QStringLiteral("dipUser"));
  providerIdx = ini_->ReadInteger(kDb, QStringLiteral("providerIdx"), PostgresProvider);
  defaultCon = ini_->ReadBool(kDb, QStringLiteral("defaultCon"), true);
  // ValueExists keeps a stored empty password empty; only a missing key falls back to the built-in
  // default.
  defaultPw = ini_->ValueExists(kDb, QStringLiteral("defaultPw"))
                  ? Unscramble(ini_->ReadRaw(kDb, QStringLiteral("defaultPw")))
                  : QStringLiteral("tulipnet");
}

TDBConfiger::~TDBConfiger() = default;

void TDBConfiger::Save() {
  ini_->WriteString(kDb, QStringLiteral("mssqlServer"), mssqlServer);
  ini_->WriteInteger(kDb, QStringLiteral("mssqlPort"), mssqlPort);
  ini_->WriteString(kDb, QStringLiteral("mssqlDb"), mssqlDb);
  ini_->WriteString(kDb, QStringLiteral("mssqlUser"), mssqlUser);
  ini_->WriteRaw(kDb, QStringLiteral("mssqlPw"), Scramble(mssqlPw));
  ini_->WriteRaw(kDb, QStringLiteral("jetfile"), Scramble(jetfile));
  ini_->WriteString(kDb, QStringLiteral("jetUser"), jetUser);
  ini_->WriteRaw(kDb, QStringLiteral("jetPw"), Scramble(jetPw));
  ini_->WriteString(kDb, QStringLiteral("dipUrl"), dipUrl);
  ini_->WriteString(kDb, QStringLiteral("dipUser"), dipUser);
  ini_->WriteInteger(kDb, QStringLiteral("providerIdx"), providerIdx);
  ini_->WriteBool(kDb, QStringLiteral("defaultCon"), defaultCon);
  ini_->WriteRaw(kDb, QStringLiteral("defaultPw"), Scramble(defaultPw));

  // smartConnect is passed as `remove`, so with smart connection the server's alias section is
  // erased and the library's default port applies.
  if (providerIdx == PostgresProvider)
    WriteClientAlias(mssqlServer, QString::number(mssqlPort), smartConnect);
  // The alias is written before the string is stored, and the string is built from the fields just
  // saved.
  ini_->WriteRaw(kDb, kConnStr, Scramble(builtConnectionString()));

  // All values are already in the in-memory file by now, so ConnectionString returns the new
  // string even when this write to disk fails.
  if (!ini_->UpdateFile())
    throw EError(QStringLiteral("无法保存连接设置到文件 %1,本次运行仍使用新的设置.").arg(ini_->FileName()));
}

// The port does not appear here: it reaches the client library through the alias of the same
// name (or, with smart connection, the library's default applies).
QString TDBConfiger::builtConnectionString() const {
  // The look-up provider falls to the default case, so its stored string is empty;
  // dipConnectionString builds its string at connect time instead.
  switch (providerIdx) {
    case PostgresProvider:
      return QStringLiteral(
                 "Provider=PostgreSQL;Persist Security Info=False;User ID=%1;Password=%2;Initial Catalog=%3;"
                 "Data Source=%4;Application Name=mochuan;Connect Timeout=60")
          .arg(mssqlUser, mssqlPw, mssqlDb, mssqlServer);
    case SqliteProvider:
      return QStringLiteral(
                 "Provider=SQLite;Mode = ReadWrite;Database Password=%1;Data Source=%2;Persist Security Info=True")
          .arg(jetPw, jetfile);
    default:
      return QString();
  }
}

QString TDBConfiger::ConnectionString() {
  // With the default file chosen, jetfile and the stored string are ignored, whatever they hold.
  if (providerIdx == SqliteProvider && defaultCon)
    return QStringLiteral("Provider=SQLite;Data Source=%1;Database Password=%2;Persist Security Info=True")
        .arg(DefaultDatabaseFile(), defaultPw);
  if (providerIdx == DipProvider) return dipConnectionString();
  return storedConnectionString();
}

QString TDBConfiger::storedConnectionString() const { return Unscramble(ini_->ReadRaw(kDb, kConnStr)); }

QString TDBConfiger::dipConnectionString() {
  try {
    const std::optional<TDipReply> reply = FetchDipReply(dipUrl, dipUser);
    // An empty reply returns an empty string with no message here; only an EError from the fetch
    // is reported to the user.
    if (!reply) return QString();
    // The reply's server and port go into the alias file so the client library finds the port,
    // since the string below carries no port.
    WriteClientAlias(reply->Server, reply->Port, false);
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;User ID=%2;Password=%3;Initial Catalog=%4;"
                          "Persist Security Info=True")
        .arg(reply->Server, reply->User, reply->Password, reply->Database);
  } catch (const EError&) {
    ShowInfo(QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
    return QString();
  }
}

void TDBConfiger::WriteClientAlias(const QString& server, const QString& port, bool remove) {
  if (!usableAliasName(server)) return;
  TIniFile aliases(ClientAliasFile());
  if (remove) {
    // Removing a section that does not exist leaves the file untouched rather than rewriting it.
    if (!aliases.SectionExists(server)) return;
    aliases.EraseSection(server);
  } else {
    aliases.WriteString(server, QStringLiteral("host"), server);
    // An unusable port deletes any earlier port key, so a stale port never outlives a change of
    // settings.
    if (isPortNumber(port))
      aliases.WriteString(server, QStringLiteral("port"), port);
    else
      aliases.DeleteKey(server, QStringLiteral("port"));
  }
  aliases.UpdateFile();
}
