#include "data/programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& overridePath() {
  static QString path;
  return path;
}

// Fixed, not the application name: the program, mochuan-admin and every language of the
// desktop must find the same folder.
const QString kFolderName = QStringLiteral("mochuan");

TFileFolders currentFolders() { return ChooseFileFolders(CurrentFolderFacts()); }

}  // namespace

QString ProgramPath() {
  if (!overridePath().isEmpty()) return overridePath();
  return QCoreApplication::applicationFilePath();
}

QString ProgramDir() { return QFileInfo(ProgramPath()).absolutePath(); }

void SetProgramPathForTests(const QString& path) { overridePath() = path; }

void ActForProgram(const QString& fileName) {
  overridePath() = QFileInfo(QCoreApplication::applicationFilePath()).absoluteDir().filePath(fileName);
}

TFileFolders ChooseFileFolders(const TFolderFacts& facts) {
  // root may write to /usr/bin, so writability alone does not tell an installation apart.
  const bool installed = !facts.ProgramDirWritable || !facts.ShareDir.isEmpty();
  TFileFolders folders;
  folders.Resources = facts.ShareDir.isEmpty() ? facts.ProgramDir : facts.ShareDir;
  if (!facts.DataDirEnv.isEmpty())
    folders.Data = QDir::cleanPath(facts.DataDirEnv);
  else
    folders.Data = installed ? facts.UserDataDir : facts.ProgramDir;
  folders.BesideProgram = folders.Data == facts.ProgramDir && folders.Resources == facts.ProgramDir;
  return folders;
}

TFolderFacts CurrentFolderFacts() {
  TFolderFacts facts;
  facts.ProgramDir = ProgramDir();
  // Only a folder that exists and refuses writes counts as installed; one that is not there (a
  // program path made up by a test) is taken as the program's own.
  const QFileInfo programDir(facts.ProgramDir);
  facts.ProgramDirWritable = !programDir.exists() || programDir.isWritable();
  const QString share = QDir::cleanPath(facts.ProgramDir + QStringLiteral("/../share/") + kFolderName);
  // A build tree has no share folder beside bin/; an installation always brings its help pages.
  if (QFileInfo(share + QStringLiteral("/help")).isDir()) facts.ShareDir = share;
  facts.DataDirEnv = qEnvironmentVariable("MOCHUAN_DATA_DIR");
  facts.UserDataDir = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                      QLatin1Char('/') + kFolderName);
  return facts;
}

QString DataDir() {
  const TFileFolders folders = currentFolders();
  // Settings and a new database are written here before anything else could create it.
  if (!folders.BesideProgram && !QFileInfo::exists(folders.Data) && QDir().mkpath(folders.Data))
    QFile::setPermissions(folders.Data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folders.Data;
}

QString ResourceDir() { return currentFolders().Resources; }

bool FilesBesideProgram() { return currentFolders().BesideProgram; }

QString ConfigFile() { return DataDir() + QStringLiteral("/cfg.ini"); }

QString DefaultDatabaseFile() {
  // Like changing the extension: only the part after the last dot of the file name goes.
  return DataDir() + QLatin1Char('/') + QFileInfo(ProgramPath()).completeBaseName() + QStringLiteral(".db");
}

QString ClientAliasFile() { return DataDir() + QStringLiteral("/pg_service.conf"); }
