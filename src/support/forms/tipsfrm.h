#pragma once
// TTipsFrm: the tip of the day. It shows one tip at a time, picked at random, and its check box
// says whether the window opens at every start (setting 1).
#include <QStringList>
#include <memory>

#include "ui/base/tainfodlgfrm.h"

namespace Ui {
class TTipsFrm;
}

class TTipsFrm : public TAInfoDlgFrm {
  Q_OBJECT
public:
  // Reads setting 1 into the check box (raises on a database error).
  explicit TTipsFrm(QWidget* parent = nullptr);
  ~TTipsFrm() override;

  void SetTips(const QStringList& tips) { tips_ = tips; }
  const QStringList& Tips() const { return tips_; }
  // "前一贴" and "后一贴": both show another tip chosen at random.
  void Button1Click() { showRandomTip(); }
  void Button2Click() { showRandomTip(); }

private:
  void CheckBox1Click(bool checked);
  void showRandomTip();

  std::unique_ptr<Ui::TTipsFrm> ui;
  QStringList tips_;
  int shown_ = -1;
};

// The delivered tips, in the order the window receives them.
QStringList DailyTips();

// Opens the tips window modally with a first tip (menu "每日一贴"). With `atStart` it opens only
// when setting 1 asks for it (the start of the program). Raises on a database error, so call it
// through the command wrapper.
void ShowTips(bool atStart = false);
