/*
 * Helpers for replacing a file in one step: a hidden name beside the target to build under,
 * removal of a database with its SQLite side files, and syncing a file, a folder or a rename to
 * disk.
 */
#include "data/durablefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString HiddenBeside(const QString& file, const QString& what) {
  const QFileInfo info(file);
  // For "/data/a.db", what "new" and process id 1234 this gives "/data/.a.db.new-1234"; the
  // process id keeps two running instances apart.
  return info.absoluteDir().filePath(
      QStringLiteral(".%1.%2-%3").arg(info.fileName(), what).arg(QCoreApplication::applicationPid()));
}

const QStringList& SqliteSideFiles() {
  static const QStringList suffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
  return suffixes;
}

void RemoveWithSideFiles(const QString& file) {
  // The empty suffix comes first, so the database file itself is removed before its side files;
  // missing files are skipped.
  for (const QString& suffix : QStringList{QString()} + SqliteSideFiles()) QFile::remove(file + suffix);
}

void SyncFile(const QString& file) {
  // A file or folder that cannot be opened is not synced, and the call returns silently.
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Syncs the folder's entries, which is where a rename is recorded.
void SyncFolderOf(const QString& file) { SyncFile(QFileInfo(file).absolutePath()); }

bool RenameDurably(const QString& from, const QString& to, QString* error) {
  // On POSIX systems std::rename replaces an existing target in one step when both names are on
  // the same file system; errno is read at once, before any other call can change it.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  // The folder is synced only after a successful rename.
  SyncFolderOf(to);
  return true;
}
