/*
 * Lists the top-level menus of the given menu bar and, for the chosen one, its commands with
 * ticks; `lines_` is the working copy of the operator's layout, and ticks reach it only through
 * takeOverTicks, so every read of `lines_` (switching menus, Lines, CloseQuery) calls that first.
 */
#include "app/pickmenufrm.h"

#include <QMenu>
#include <QMenuBar>

#include "admin/operator.h"
#include "app/deskview.h"
#include "ui/base/command.h"
#include "ui_pickmenufrm.h"

namespace {

// The commands of a menu: every entry without submenu that is not a separator, depth-first.
void collectCommands(const QMenu* menu, QStringList& captions) {
  // Recurses into submenus, so a command nested two levels deep is still listed under its
  // top-level menu; captions are taken as the action text stands.
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (const QMenu* sub = a->menu())
      collectCommands(sub, captions);
    else
      captions << a->text();
  }
}

}  // namespace

TPickMenuFrm::TPickMenuFrm(QMenuBar* menu, QWidget* parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TPickMenuFrm>()), menu_(menu) {
  setObjectName(QStringLiteral("PickMenuFrm"));
  ui->setupUi(ContentArea());
  setWindowTitle(QStringLiteral("请选择您所常用的功能菜单"));
  // Selecting another menu on the left first stores the ticks of the commands shown, then lists
  // the new menu's commands.
  connect(ui->ListBox1, &QListWidget::currentRowChanged, this, Cmd([this] { ListBox1Click(); }));
  FormCreate();
}

TPickMenuFrm::~TPickMenuFrm() = default;

void TPickMenuFrm::FormCreate() {
  lines_ = SplitLayout(CurrentOperator->Menus());
  if (menu_) {
    for (QAction* a : menu_->actions()) {
      // Top-level actions without a menu are skipped in both lists, so row k of ListBox1 is always
      // menus_[k].
      if (!a->menu()) continue;
      menus_ << a->menu();
      ui->ListBox1->addItem(StripAccelerator(a->text()));
    }
  }
  // Selecting row 0 emits currentRowChanged and so fills the command list; with no menus both
  // lists stay empty.
  if (ui->ListBox1->count() > 0) ui->ListBox1->setCurrentRow(0);  // shows its commands
}

void TPickMenuFrm::takeOverTicks() {
  for (int i = 0; i < ui->CheckListBox1->count(); ++i) {
    const QListWidgetItem* item = ui->CheckListBox1->item(i);
    const int line = IndexOfCaption(lines_, item->text());
    // A newly ticked command is appended with "=0,0" (no place yet), an unticked one is removed,
    // and a command whose tick matches the layout is left alone, so it keeps its line and place.
    if (item->checkState() == Qt::Checked && line < 0)
      lines_ << item->text() + QStringLiteral("=0,0");
    else if (item->checkState() != Qt::Checked && line >= 0)
      lines_.removeAt(line);
  }
}

void TPickMenuFrm::ListBox1Click() {
  takeOverTicks();
  // The command list is cleared only after takeOverTicks; in the other order the previous menu's
  // ticks would be lost.
  ui->CheckListBox1->clear();
  const int row = ui->ListBox1->currentRow();
  // The row is -1 while the list is empty or being cleared.
  if (row < 0 || row >= menus_.size()) return;
  QStringList captions;
  collectCommands(menus_[row], captions);
  for (const QString& caption : captions) {
    auto* item = new QListWidgetItem(caption, ui->CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(IndexOfCaption(lines_, caption) >= 0 ? Qt::Checked : Qt::Unchecked);
  }
}

QStringList TPickMenuFrm::Lines() {
  takeOverTicks();
  return lines_;
}

bool TPickMenuFrm::CloseQuery() {
  // The dialog always closes, and the layout is saved on every close.
  CurrentOperator->SaveMenus(JoinLayout(Lines()));
  return true;
}
