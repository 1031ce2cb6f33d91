/*
 * Wraps a QProgressDialog that the object owns. The callback handed to the work forwards each
 * report to update, which shows the window, sets the bar and label, and pumps events.
 */
#include "maintenance/forms/backupprogress.h"

#include <QApplication>
#include <QLocale>
#include <QProgressDialog>

std::function<void(QProgressDialog*)> TBackupProgress::SeenHook;

TBackupProgress::TBackupProgress(QWidget* parent, const QString& title)
    : window_(std::make_unique<QProgressDialog>(parent)) {
  window_->setObjectName(QStringLiteral("BackupProgress"));
  window_->setWindowTitle(title);
  // Without a cancel button the window offers no way to interrupt the work.
  window_->setCancelButton(nullptr);
  window_->setWindowModality(Qt::ApplicationModal);
  window_->setMinimumDuration(0);
  window_->setMinimumWidth(420);
  // Both are off so that reaching the maximum in one stage neither hides nor resets the window
  // before the next stage reports.
  window_->setAutoClose(false);
  window_->setAutoReset(false);
  window_->setRange(0, 0);
  window_->setLabelText(title);
}

TBackupProgress::~TBackupProgress() = default;

TProgress TBackupProgress::Callback() {
  // The lambda captures this, so the TBackupProgress must outlive every call made through the
  // callback.
  return [this](const QString& stage, qint64 done, qint64 total) { update(stage, done, total); };
}

// Shown with the first report: an automatic backup that is not due shows nothing.
void TBackupProgress::update(const QString& stage, qint64 done, qint64 total) {
  if (!window_->isVisible()) window_->show();
  if (total > 0) {
    window_->setRange(0, 1000);
    // Scaled to per mille and bounded, e.g. done 350 of total 1400 gives 250; a done above total
    // is held at 1000.
    window_->setValue(int(qBound(qint64(0), done * 1000 / total, qint64(1000))));
    window_->setLabelText(stage);
  } else {
    window_->setRange(0, 0);  // a moving bar: the end is not known
    // With an unknown total but a byte count, the count is shown in locale units beside the stage
    // text.
    window_->setLabelText(done > 0 ? QStringLiteral("%1 (%2)").arg(stage, QLocale().formattedDataSize(done)) : stage);
  }
  if (SeenHook) SeenHook(window_.get());
  // Lets the windows repaint while the work runs on this same thread between its reports.
  QApplication::processEvents();
}
