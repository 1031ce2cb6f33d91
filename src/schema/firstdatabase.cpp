#include "schema/firstdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/durablefile.h"
#include "data/errors.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "data/sql/database.h"
#include "data/sql/dbconfiger.h"
#include "schema/demodata.h"
#include "schema/schemainstaller.h"

namespace {

bool usesDefaultFile() {
  const TDBConfiger settings;
  return settings.providerIdx == TDBConfiger::SqliteProvider && settings.defaultCon;
}

void fillDatabase(const QString& building, TNewDatabaseKind kind) {
  if (!Database->Connect(QStringLiteral("Provider=%1;Data Source=%2").arg(QLatin1String(kSqliteProvider), building),
                         TSchemaCheck::None))
    throw EError(QStringLiteral("无法创建数据库文件 %1").arg(QDir::toNativeSeparators(building)));
  InstallSchema(*Database);
  if (kind == TNewDatabaseKind::Demo) InstallDemoData(*Database);
  // Everything into the file itself, so that the rename below moves the whole database.
  Database->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  Database->SetConnected(false);
  for (const QString& suffix : SqliteSideFiles())
    if (QFileInfo::exists(building + suffix))
      throw EError(QStringLiteral("数据库文件 %1 未能正常关闭").arg(QDir::toNativeSeparators(building)));
}

// Without settings the program would first try a database server; the new file is the one to use.
void writeDefaultSettings() {
  TIniFile ini(ConfigFile());
  ini.WriteInteger(QStringLiteral("db"), QStringLiteral("providerIdx"), TDBConfiger::SqliteProvider);
  ini.WriteBool(QStringLiteral("db"), QStringLiteral("defaultCon"), true);
  if (!ini.UpdateFile())
    throw EError(QStringLiteral("无法保存连接设置到文件 %1").arg(QDir::toNativeSeparators(ini.FileName())));
}

}  // namespace

bool FirstDatabaseNeeded() {
  if (FilesBesideProgram()) return false;
  if (QFileInfo::exists(ConfigFile()) && !usesDefaultFile()) return false;
  const QFileInfo file(DefaultDatabaseFile());
  return !file.exists() || (file.isFile() && file.size() == 0);
}

void CreateFirstDatabase(TNewDatabaseKind kind) {
  const bool settingsExist = QFileInfo::exists(ConfigFile());
  CreateSqliteDatabaseFile(DefaultDatabaseFile(), kind);
  if (!settingsExist) writeDefaultSettings();
}

void CreateSqliteDatabaseFile(const QString& file, TNewDatabaseKind kind) {
  const QString building = HiddenBeside(file, QStringLiteral("new"));
  RemoveWithSideFiles(building);
  QFile created(building);  // a file of no bytes is an empty SQLite database
  if (!created.open(QIODevice::WriteOnly))
    throw EError(QStringLiteral("无法创建数据库文件 %1:\r\n%2").arg(QDir::toNativeSeparators(file), created.errorString()));
  created.close();
  try {
    fillDatabase(building, kind);
  } catch (...) {
    Database->SetConnected(false);
    RemoveWithSideFiles(building);
    throw;
  }
  // A stale WAL of an old file would be applied to the new one.
  for (const QString& suffix : SqliteSideFiles()) QFile::remove(file + suffix);
  // The rename itself reaches the disk before the program reports a database.
  if (!RenameDurably(building, file)) {
    RemoveWithSideFiles(building);
    throw EError(QStringLiteral("无法创建数据库文件 %1").arg(QDir::toNativeSeparators(file)));
  }
}
