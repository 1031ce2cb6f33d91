#pragma once
// TClearDataFrm: "数据清理": deletes the documents and orders, or all data but the settings,
// when confirmed.
#include <memory>

#include "ui/base/tadlgfrm.h"

namespace Ui {
class TClearDataFrm;
}

class TClearDataFrm : public TADlgFrm {
  Q_OBJECT
public:
  explicit TClearDataFrm(QWidget* parent = nullptr);
  ~TClearDataFrm() override;
  bool CloseQuery() override;

private:
  std::unique_ptr<Ui::TClearDataFrm> ui;
};

// The menu command "初始化数据...".
void ShowClearData();
