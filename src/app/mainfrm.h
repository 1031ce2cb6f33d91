#pragma once
// TmainFrm: the application's main window. Its menus and toolbar open every other window; the
// side panel shows today's date, the lunar date and the operator; the personal desktop fills the
// rest. Closing it saves the per-operator state, runs the automatic backup and closes the
// connection, which ends the program.
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "ui/base/tafrm.h"

class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class TDeskView;
class TmainFrm;

namespace Ui {
class TmainFrm;
}

// The automatic backup run by the close handler; the backup unit installs it.
extern std::function<void()> AutoBackupHook;

// A main menu command's work; the main window tests the entry's right before it.
using TMainCommand = void (*)(TmainFrm&);

// One row per main menu entry, in menu order: the menu, the entry's caption ("-" for a
// separator), the right tested first (0: none), the work and the picture. An entry without work
// stays disabled until the window it opens is written.
struct TMainMenuEntry {
  const char* Menu;
  const char* Caption;
  int Right;
  TMainCommand Work;
  const char* Picture;
};
const QList<TMainMenuEntry>& MainMenuEntries();

class TmainFrm : public TaFrm {
  Q_OBJECT
public:
  explicit TmainFrm(QWidget* parent = nullptr);
  ~TmainFrm() override;

  // The login window; after a successful login the operator label, the status bar and the
  // desktop show the new operator. False when cancelled (nothing changes then).
  bool Login();
  // Runs the main menu command of that caption through its menu item, as a click would.
  // False when no enabled command has the caption.
  bool RunMenuCommand(const QString& caption);
  void ToggleStatusBar();

  TDeskView* DeskView() const { return deskView_; }
  QMenu* PopupMenu() const { return popupMenu1_; }
  QToolBar* ToolBar() const { return toolBar1_; }
  QString StatusText(int panel) const;
  QString OperatorText() const;
  QString DateText() const;
  QString LunarText() const;

  // "2007年11月13日 星期二": the date label's text.
  static QString DateLabelText(const QDate& day);
  // Puts `day` into the side panel's date and lunar labels (today's date when the window opens).
  void ShowDate(const QDate& day);

signals:
  // After the close handler has run: the message loop may end.
  void Closed();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void FormCreate();
  void FormClose();
  void buildMenu();
  void buildToolBar();
  void buildPopupMenu();
  void buildStatusBar();

  std::unique_ptr<Ui::TmainFrm> ui;
  TDeskView* deskView_ = nullptr;
  QMenu* popupMenu1_ = nullptr;
  QToolBar* toolBar1_ = nullptr;
  QList<QLabel*> panels_;
  bool closed_ = false;
};
