#include "data/programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString& overridePath() {
  static QString path;
  return path;
}

}  // namespace

QString ProgramPath() {
  if (!overridePath().isEmpty()) return overridePath();
  return QCoreApplication::applicationFilePath();
}

QString ProgramDir() { return QFileInfo(ProgramPath()).absolutePath(); }

void SetProgramPathForTests(const QString& path) { overridePath() = path; }

QString ConfigFile() { return ProgramDir() + QStringLiteral("/cfg.ini"); }

QString DefaultDatabaseFile() {
  // Like changing the extension: only the part after the last dot of the file name goes.
  const QFileInfo program(ProgramPath());
  return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".db");
}

QString ClientAliasFile() { return ProgramDir() + QStringLiteral("/pg_service.conf"); }
