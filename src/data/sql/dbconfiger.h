#pragma once
// TDBConfiger: the connection settings of section [db] of cfg.ini and the connection string
// built from them. The connection dialog owns the only instance while the program connects.
#include <QString>
#include <QStringList>
#include <memory>

class TIniFile;

class TDBConfiger {
public:
  enum Provider { PostgresProvider = 0, SqliteProvider = 1, DipProvider = 2 };
  static QStringList ProviderCaptions();  // the dialog's list, in index order

  // Opens cfg.ini beside the program and reads every setting (a missing file gives defaults).
  TDBConfiger();
  ~TDBConfiger();
  TDBConfiger(const TDBConfiger&) = delete;
  TDBConfiger& operator=(const TDBConfiger&) = delete;

  // Writes the settings and the connection string built from them. When cfg.ini cannot be
  // written, raises EError after everything is in place in memory, so the settings still hold
  // for this run.
  void Save();
  // The connection string for the current settings; for the look-up provider this asks the
  // look-up page (an empty string when it fails, after telling the user).
  QString ConnectionString();
  // Keeps the libpq service section named after the server (host and port) in the client alias
  // file, or removes it. Failures are silent: the connection attempt reports what is wrong.
  static void WriteClientAlias(const QString& server, const QString& port, bool remove);

  // The settings, in the order of the file.
  QString mssqlServer;
  int mssqlPort = 5432;
  QString mssqlDb;
  QString mssqlUser;
  QString mssqlPw;
  bool smartConnect = false;  // not stored: taken from the dialog at every save
  QString jetfile;
  QString jetUser;            // shown and stored, but never part of a connection string
  QString jetPw;
  QString dipUrl;
  QString dipUser;
  int providerIdx = PostgresProvider;
  bool defaultCon = true;     // use the database file beside the program
  QString defaultPw;          // the password given with the default database file

private:
  QString storedConnectionString() const;
  QString builtConnectionString() const;
  QString dipConnectionString();

  std::unique_ptr<TIniFile> ini_;
};
