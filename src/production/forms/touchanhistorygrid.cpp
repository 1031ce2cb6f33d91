#include "production/forms/touchanhistorygrid.h"

#include <QShortcut>
#include <QTableView>

#include "data/prompter.h"
#include "production/forms/comnoteseditorfrm.h"
#include "production/touchanhistoryset.h"
#include "production/touchanstatus.h"
#include "ui/base/command.h"
#include "ui/base/qxpopupmenu.h"

TTouchanHistoryGrid::TTouchanHistoryGrid(QWidget* parent) : TqxGridcx(parent), set_(new TTouchanHistorySet(this)) {
  setObjectName(QStringLiteral("TouchanHistoryGrid"));
  set_->OpenCompleted();
  SetDataSet(set_->Query());
  SetTag(LayoutKey);
  LoadLayout(LayoutKey);
  // Added at the top in reverse order: the last one added comes first.
  TqxPopupMenu* menu = PopupMenuQx();
  menu->AddMenuItem(QStringLiteral("-"), {}, true);
  QAction* notes = menu->AddMenuItem(QStringLiteral("完工备注..."), [this] { ComNotesClick(); }, true);
  notes->setShortcut(Qt::Key_Return);
  notes->setShortcutContext(Qt::WidgetShortcut);  // shown only: the key belongs to the list
  menu->AddMenuItem(QStringLiteral("返工"), [this] { ReworkClick(); }, true);
  SetOnDblClick([this] { ComNotesClick(); });
  for (const QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(key, View(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, Cmd([this] { ComNotesClick(); }));
  }
}

TTouchanHistoryGrid::~TTouchanHistoryGrid() { SetDataSet(nullptr); }

void TTouchanHistoryGrid::ReworkClick() {
  const TDataSet* ds = set_->Query();
  if (!ds->Active() || ds->IsEmpty()) return;
  // A row reopened here stays listed; reopening it again would undo whatever the order list
  // has done with it since ("执行" put back to not started).
  if (set_->StatusFld->AsString() != TouchanStatus::Completed) {
    ShowInfo(QStringLiteral("该投产单已经返工."));
    return;
  }
  // An order deleted meanwhile cannot be reopened; saying "重置处理" then would report a
  // change that did not happen.
  if (set_->Reopen())
    ShowInfo(QStringLiteral("重置处理"));
  else
    ShowInfo(QStringLiteral("该投产单已不在数据库中,没有重置."));
}

void TTouchanHistoryGrid::ComNotesClick() { TComNotesEditorFrm::Edit(set_, this); }
