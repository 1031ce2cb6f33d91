#pragma once
// What a backup or restore reports on either engine: its progress while it runs, and the texts
// and the error of its failures.
#include <QString>
#include <QtGlobal>
#include <functional>

#include "data/errors.h"

// Called now and then while a backup or restore runs: `done` of `total` units (total 0: not
// known), with a short text of the stage. The windows repaint their progress there.
using TProgress = std::function<void(const QString& stage, qint64 done, qint64 total)>;

// A restore refused before anything was touched: the file is not a backup of our database.
class ENotABackup : public EError {
public:
  using EError::EError;
};

// The message lead of the failures (the reason follows on the next line).
QString BackupFailedText();
QString RestoreFailedText();
QString NotABackupText();
