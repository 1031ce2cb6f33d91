#pragma once
// TPickMenuFrm: the desktop set-up. The main menu's top-level menus on the left, the commands of
// the chosen one on the right with a tick for each command on the operator's desktop; OK writes
// the ticked commands as the operator's desktop lines (new ones without a place).
#include <QStringList>
#include <memory>

#include "ui/base/tadlgfrm.h"

class QMenu;
class QMenuBar;

namespace Ui {
class TPickMenuFrm;
}

class TPickMenuFrm : public TADlgFrm {
  Q_OBJECT
public:
  TPickMenuFrm(QMenuBar* menu, QWidget* parent = nullptr);
  ~TPickMenuFrm() override;

  bool CloseQuery() override;
  // The layout lines as the ticks stand now (the ticks shown are taken over first).
  QStringList Lines();

private:
  void FormCreate();
  void ListBox1Click();
  void takeOverTicks();

  std::unique_ptr<Ui::TPickMenuFrm> ui;
  QMenuBar* menu_;
  QList<QMenu*> menus_;  // the top-level menus in ListBox1's order
  QStringList lines_;    // private copy of the operator's layout lines
};
