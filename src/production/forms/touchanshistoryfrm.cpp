/*
 * Builds the history window: a banner with a menu button, the product class tree beside the
 * history grid, and a record count in the status bar. Choosing a class in the tree writes it into
 * the history set's filter and applies it. The count is rewritten whenever the grid's query is
 * reset or gains or loses rows. The menu button opens the grid's own popup, which is how 返工 and
 * 完工备注 are reached here.
 */
#include "production/forms/touchanshistoryfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "masterdata/forms/classtree.h"
#include "masterdata/productset.h"
#include "production/forms/touchanhistorygrid.h"
#include "production/touchanhistoryset.h"
#include "ui/base/command.h"
#include "ui/base/ttitle1fra.h"

TTouchansHistoryFrm::TTouchansHistoryFrm(QWidget* owner)
    : TWinFrm(owner), title_(new TTitle1Fra(this)), tree_(new TProductclassTree(this)),
      grid_(new TTouchanHistoryGrid(this)), button1_(new QPushButton(QStringLiteral("菜单▼"), this)) {
  setObjectName(QStringLiteral("TouchansHistoryFrm"));
  setWindowTitle(QStringLiteral("投产"));
  title_->SetTitle(QStringLiteral("历史投产记录"));
  button1_->setObjectName(QStringLiteral("Button1"));
  title_->layout()->addWidget(button1_);  // at the right end of the banner, above the list
  connect(button1_, &QPushButton::clicked, this, Cmd([this] { grid_->PopupButtonClick(button1_); }));

  tree_->SetImages(StandardClassImages());
  tree_->RebuildTree();
  // Each class change refilters at once; SetClassId is public, so the same filter can also be set
  // without the tree.
  connect(tree_, &TClassTree::ClassChanged, this, [this](const QString& code) { RunCommand([&] { SetClassId(code); }); });

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  splitter->addWidget(tree_);
  splitter->addWidget(grid_);
  splitter->setStretchFactor(1, 1);
  // Only the grid grows when the window widens; 220 and 780 are the starting widths and add up to
  // 1000, the width given by resize below.
  splitter->setSizes({220, 780});
  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title_);
  layout->addWidget(splitter, 1);
  setCentralWidget(client);

  countLabel_ = new QLabel(this);
  statusBar()->addWidget(countLabel_);
  TDataSet* ds = grid_->TouchanSet()->Query();
  connect(ds, &TDataSet::DataReset, this, [this] { showCount(); });
  connect(ds, &TDataSet::RowsInserted, this, [this] { showCount(); });
  connect(ds, &TDataSet::RowsRemoved, this, [this] { showCount(); });
  // The grid's constructor already opened the set, before these connections existed, so no signal
  // reports that first load and the count is set here directly.
  showCount();
  resize(1000, 620);  // the size it takes when the operator restores it from maximized
  grid_->setFocus();
}

void TTouchansHistoryFrm::SetClassId(const QString& code) {
  TTouchanHistorySet* set = grid_->TouchanSet();
  set->Filter()->ClassIdFld->SetAsString(code);
  // Setting the filter field alone changes nothing; SetFilterActive applies it to the query.
  set->SetFilterActive(true);
}

QString TTouchansHistoryFrm::StatusText() const { return countLabel_->text(); }

void TTouchansHistoryFrm::showCount() {
  const TDataSet* ds = grid_->TouchanSet()->Query();
  // A closed query counts as 0 instead of being asked for RecordCount.
  countLabel_->setText(QStringLiteral("共 %1 条记录").arg(ds->Active() ? ds->RecordCount() : 0));
}

// Each call creates a separate window with no owner.
void ShowTouchansHistory() { (new TTouchansHistoryFrm)->showMaximized(); }
