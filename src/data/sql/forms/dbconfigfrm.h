#pragma once
// TDBConfigFrm: the connection dialog. Start-up creates it before the first connection attempt
// and shows it after every failed attempt; confirming it saves the settings to cfg.ini.
#include <QDialog>
#include <memory>

#include "data/sql/dbconfiger.h"

namespace Ui {
class TDBConfigFrm;
}

class TDBConfigFrm : public QDialog {
  Q_OBJECT
public:
  explicit TDBConfigFrm(QWidget* parent = nullptr);
  ~TDBConfigFrm() override;

  // The connection string of the saved settings (for the look-up provider: asks the page).
  QString ConnectionString();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void FormCreate();
  void ComboBox1Select(int index);
  void jetDefaultCheckBox1Click();
  void jetFileButton1Click();
  void Button1Click();
  void Button2Click();
  bool copyFields();
  void setFieldColour(QWidget* field, bool disabled);

  std::unique_ptr<Ui::TDBConfigFrm> ui;
  std::unique_ptr<TDBConfiger> configer_;
};
