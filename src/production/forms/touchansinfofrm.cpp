/*
 * Builds the order list window around a TTouchanGrid. A command bar calls the grid's click
 * methods, and a record count in the status bar is kept current by the query's reset, insert and
 * remove signals. The set is opened for the order-list statuses only after those connections
 * exist, and the count is then set once directly. The 操作 button opens the grid's popup menu
 * against its tool button.
 */
#include "production/forms/touchansinfofrm.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "data/workcopy/dataset.h"
#include "production/forms/touchangrid.h"
#include "production/forms/touchanshistoryfrm.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"
#include "ui/base/command.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/base/windowplacement.h"
#include "ui/base/commandbar.h"

TTouchansInfoFrm::TTouchansInfoFrm(QWidget* owner) : TWinFrm(owner) {
  setObjectName(QStringLiteral("TouchansInfoFrm"));
  setWindowTitle(QStringLiteral("投产"));
  grid_ = new TTouchanGrid(this);
  grid_->SetTag(LayoutKey);
  grid_->LoadLayout(LayoutKey);
  setCentralWidget(grid_);
  buildToolBar();

  countLabel_ = new QLabel(this);
  countLabel_->setObjectName(QStringLiteral("lblCount1"));
  statusBar()->addWidget(countLabel_);
  TDataSet* ds = grid_->TouchanSet()->Query();
  connect(ds, &TDataSet::DataReset, this, [this] { showCount(); });
  connect(ds, &TDataSet::RowsInserted, this, [this] { showCount(); });
  connect(ds, &TDataSet::RowsRemoved, this, [this] { showCount(); });

  // Opened after the count signals are connected, so the load can update the label; showCount
  // follows anyway.
  grid_->TouchanSet()->OpenByStatus(*OpenByStatusArgument(TTouchanReader::OrderList));
  showCount();
  resize(1000, 620);
  // Centered on the main window at the normal size of 1000 by 620.
  CenterOn(this, MainWindow());
}

void TTouchansInfoFrm::buildToolBar() {
  toolBar_ = AddCommandBar(this);
  const auto add = [this](const QString& caption, std::function<void()> work) {
    // Returns the QAction, which is used below for tool tips and for finding the button.
    return AddBarCommand(toolBar_, this, caption, std::move(work));
  };
  add(QStringLiteral("添加"), [this] { grid_->AddClick(); })->setToolTip(QStringLiteral("添加 (Ins)"));
  add(QStringLiteral("修改"), [this] { grid_->EditClick(); })->setToolTip(QStringLiteral("修改 (Enter 或双击)"));
  toolBar_->addSeparator();
  QAction* operate = add(QStringLiteral("操作"), [this] { grid_->PopupButtonClick(operateBtn_); });
  operate->setToolTip(QStringLiteral("删除、执行、暂停、完工等"));
  // The button exists only once the action has been added to the tool bar. The lambda above reads
  // operateBtn_ at click time, so its being null when the lambda is made does not matter.
  operateBtn_ = qobject_cast<QToolButton*>(toolBar_->widgetForAction(operate));
  toolBar_->addSeparator();
  // Captures nothing, since the history window does not depend on this one.
  add(QStringLiteral("历史"), [] { ShowTouchansHistory(); })->setToolTip(QStringLiteral("已完工的投产"));
  toolBar_->addSeparator();
  add(QStringLiteral("  退出  "), [this] { close(); });
}

// The match is exact, spaces included: the exit command's caption is "  退出  ".
QAction* TTouchansInfoFrm::ToolAction(const QString& caption) const {
  for (QAction* a : toolBar_->actions())
    if (a->text() == caption) return a;
  return nullptr;
}

void TTouchansInfoFrm::showCount() {
  const TDataSet* ds = grid_->TouchanSet()->Query();
  countLabel_->setText(QStringLiteral("共 %1 条记录").arg(ds->Active() ? ds->RecordCount() : 0));
}

void TTouchansInfoFrm::showEvent(QShowEvent* event) {
  TWinFrm::showEvent(event);
  grid_->View()->setFocus();  // the keys of the list work at once
}

// A new window for each call, shown at its normal size rather than maximized.
void ShowTouchans() { (new TTouchansInfoFrm)->show(); }
