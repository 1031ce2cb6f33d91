#include "production/forms/toureportxfrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "data/workcopy/dataset.h"
#include "production/touchanset.h"
#include "ui/base/command.h"
#include "ui/base/qxedit.h"
#include "ui/base/ttitle1fra.h"
#include "ui/grids/qxdbgrid.h"

namespace {

// The order's fields in the header, in box order; three pairs of label and box to a line.
const char* const kHeaderFields[] = {"ProductCode", "ProductName", "ProductS1", "ProductS2", "ProductS3",
                                     "ProductS4",   "ProductS5",   "TouDate",   "Qty"};
constexpr int kBoxes = 9;
constexpr int kPerLine = 3;

}  // namespace

TTouReportXFrm::TTouReportXFrm(const QString& objectName, const QString& caption, TqxDBGrid* grid, int layoutKey,
                               QWidget* owner)
    : TWinFrm(owner), grid_(grid), title_(new TTitle1Fra) {
  setObjectName(objectName);
  setWindowTitle(caption);
  title_->SetTitle(caption);
  grid_->SetTag(layoutKey);
  grid_->SetLayoutId(layoutKey);

  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title_);
  layout->addWidget(buildHeader());
  layout->addWidget(grid_, 1);
  setCentralWidget(client);
  countLabel_ = new QLabel(this);
  statusBar()->addWidget(countLabel_);
  resize(1000, 600);  // the size it takes when the operator restores it from maximized
  grid_->setFocus();  // the list is what is read and moved in; the header only tells the order
}

QWidget* TTouReportXFrm::buildHeader() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, kCream);
  panel->setPalette(p);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(10, 8, 10, 8);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  for (int i = 0; i < kBoxes; ++i) {
    auto* label = new QLabel(panel);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* box = new TqxEdit(panel);
    box->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1));
    box->setReadOnly(true);  // a report: the order is changed in the order list
    box->setMinimumWidth(120);
    label->setBuddy(box);
    const int line = i / kPerLine, pair = i % kPerLine;
    grid->addWidget(label, line, pair * 2);
    grid->addWidget(box, line, pair * 2 + 1);
    labels_ << label;
    edits_ << box;
  }
  // The third pair (规格 on the first line) holds the longest texts; its box column takes the room.
  for (int pair = 0; pair < kPerLine; ++pair) grid->setColumnStretch(pair * 2 + 1, pair == 2 ? 2 : 1);
  button1_ = new QPushButton(QStringLiteral("查询"), panel);
  button1_->setObjectName(QStringLiteral("Button1"));
  button2_ = new QPushButton(QStringLiteral("菜单▼"), panel);
  button2_->setObjectName(QStringLiteral("Button2"));
  grid->addWidget(button1_, 0, kPerLine * 2, Qt::AlignLeft);
  grid->addWidget(button2_, 1, kPerLine * 2, Qt::AlignLeft);
  connect(button2_, &QPushButton::clicked, this, Cmd([this] { grid_->PopupButtonClick(button2_); }));
  return panel;
}

void TTouReportXFrm::bindTo(TTouchanSet* order, TDataSet* lines) {
  TDataSet* ds = order->Query();
  for (int i = 0; i < kBoxes; ++i) {
    const QString name = QLatin1String(kHeaderFields[i]);
    edits_[i]->setDataField(ds, name);
    labels_[i]->setText(ds->FieldByName(name)->DisplayLabel());
  }
  lines_ = lines;
  connect(lines, &TDataSet::DataReset, this, [this] { showCount(); });
  connect(lines, &TDataSet::RowsInserted, this, [this] { showCount(); });
  connect(lines, &TDataSet::RowsRemoved, this, [this] { showCount(); });
  showCount();
}

QString TTouReportXFrm::StatusText() const { return countLabel_->text(); }

void TTouReportXFrm::showCount() {
  countLabel_->setText(QStringLiteral("共 %1 条记录").arg(lines_ && lines_->Active() ? lines_->RecordCount() : 0));
}
