#pragma once
// The progress window of a backup or restore. A large database takes minutes; the work calls
// the callback between its steps, which moves the bar and lets the windows repaint. The window
// is modal, so no other command starts meanwhile. It appears with the first report of the work.
#include <QString>
#include <memory>

#include "maintenance/dbbackup.h"

class QProgressDialog;
class QWidget;

class TBackupProgress {
public:
  TBackupProgress(QWidget* parent, const QString& title);
  ~TBackupProgress();
  TBackupProgress(const TBackupProgress&) = delete;
  TBackupProgress& operator=(const TBackupProgress&) = delete;

  TProgress Callback();
  QProgressDialog* Window() const { return window_.get(); }

  // Tests look at the window while the work runs; empty in the program.
  static std::function<void(QProgressDialog*)> SeenHook;

private:
  void update(const QString& stage, qint64 done, qint64 total);
  std::unique_ptr<QProgressDialog> window_;
};
