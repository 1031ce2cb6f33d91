/*
 * The tips dialog holds a list of tips and shows one at a time, picking a different one at random
 * on each button press. Its check box reads and writes settings key 1. ShowTips checks that key
 * when called at start, loads DailyTips and shows a first tip before running the dialog modally.
 */
#include "support/forms/tipsfrm.h"

#include <QRandomGenerator>

#include "admin/keyvalue.h"
#include "ui/base/command.h"
#include "ui/base/runmodal.h"
#include "ui/base/uiresources.h"
#include "ui/base/windowplacement.h"
#include "ui_tipsfrm.h"

namespace {
// Settings key: show the tip of the day at start.
constexpr int kShowTipsAtStart = 1;
}  // namespace

TTipsFrm::TTipsFrm(QWidget* parent) : TAInfoDlgFrm(parent), ui(std::make_unique<Ui::TTipsFrm>()) {
  InitUiResources();
  setObjectName(QStringLiteral("TipsFrm"));
  setWindowTitle(QStringLiteral("每日一贴"));
  ui->setupUi(ContentArea());
  ui->Image1->setPixmap(QPixmap(QStringLiteral(":/images/mochuan.png")));
  ui->CheckBox1->setChecked(Settings->GetBool(kShowTipsAtStart));
  // Only the user's clicks write the setting, not the check box's filling above.
  connect(ui->CheckBox1, &QCheckBox::clicked, this, Cmd([this] { CheckBox1Click(ui->CheckBox1->isChecked()); }));
  connect(ui->Button1, &QPushButton::clicked, this, Cmd([this] { Button1Click(); }));
  connect(ui->Button2, &QPushButton::clicked, this, Cmd([this] { Button2Click(); }));
}

TTipsFrm::~TTipsFrm() = default;

void TTipsFrm::CheckBox1Click(bool checked) { Settings->SetBool(kShowTipsAtStart, checked); }

void TTipsFrm::showRandomTip() {
  // With no tips nothing is shown and shown_ stays -1.
  if (tips_.isEmpty()) return;
  // Another tip than the one on show, so each press visibly changes the text.
  const int count = static_cast<int>(tips_.size());
  QRandomGenerator* random = QRandomGenerator::global();
  // An offset from 1 to count-1 never lands on the current tip. Example: count 7 and shown_ 3 give
  // (4 + 0..5) % 7, that is 4, 5, 6, 0, 1 or 2, but never 3. The first pick, or a single tip, may
  // be any index.
  const int next = (shown_ < 0 || count == 1) ? random->bounded(count)
                                              : (shown_ + 1 + random->bounded(count - 1)) % count;
  shown_ = next;
  // Two leading newlines push the tip down inside the memo.
  ui->Memo1->setPlainText(QStringLiteral("\n\n") + tips_.at(next));
}

QStringList DailyTips() {
  return {
      QStringLiteral("在所有录入和编辑界面中,敲回车可将焦点移到下一个框内"),
      QStringLiteral("在所有录入和编辑界面中,“Ctrl+回车”相当于按“确定”按纽"),
      QStringLiteral("在所有模式窗体中,按ESC键相当于按“取消”按纽退出该窗体"),
      QStringLiteral("双击列表中的某记录可自动弹出相应的编辑界面或其详情界面"),
      QStringLiteral("所有打印都是可以自定义的，请点开“打印设计”来操作"),
      QStringLiteral("数据都可以选择特定列来导出到文本文件、Excel、网页和CSV文件格式"),
      QStringLiteral("在所有窗体上按F1键可打开相应的帮助"),
  };
}

void ShowTips(bool atStart) {
  // At start with the setting off no window is made; without atStart it always opens.
  if (atStart && !Settings->GetBool(kShowTipsAtStart)) return;
  TTipsFrm frm(MainWindow());
  frm.SetTips(DailyTips());
  // A tip is picked before the window shows so the memo is not empty when it opens.
  frm.Button1Click();
  RunModal(&frm);
}
