#pragma once
// TFrmBackup: "备份设置与恢复": the backup plan with its directory, and a backup or a restore
// made at once.
#include <memory>

#include "ui/base/tadlgfrm.h"

class QButtonGroup;

namespace Ui {
class TFrmBackup;
}

class TFrmBackup : public TADlgFrm {
  Q_OBJECT
public:
  explicit TFrmBackup(QWidget* parent = nullptr);
  ~TFrmBackup() override;

  int TypeId() const;
  void SetTypeId(int typeId);
  QString BackDir() const;
  void SetBackDir(const QString& dir);

private:
  void Button1Click();  // restore
  void Button2Click();  // directory picker
  void Button3Click();  // back up now
  QString startDir() const;

  std::unique_ptr<Ui::TFrmBackup> ui;
  QButtonGroup* radioGroup1_;
};

// The menu command "备份设置与恢复".
void ShowBackupDialog();
// The automatic backup at program end, with its progress shown; a failure is shown with the
// information box. The main window's close handler runs it.
void RunAutoBackup();
