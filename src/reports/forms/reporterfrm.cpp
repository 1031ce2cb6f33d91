/*
 * Dialog listing the report templates of one group, from which the user previews, adds, deletes,
 * renames or designs a template. SetGroupId fills the list. Each button handler reads the current
 * item's Id from its UserRole data and hands the work to reper_, after which reload refills the
 * list and reselects the affected template. When shown, the dialog places itself near the mouse
 * pointer, using ChooserPosition.
 */
#include "reports/forms/reporterfrm.h"

#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "data/prompter.h"
#include "data/sql/database.h"
#include "reports/readytemplates.h"
#include "reports/rep.h"
#include "reports/repset.h"
#include "ui/base/command.h"
#include "ui/base/help.h"
#include "ui_reporterfrm.h"

TReporterFrm::TReporterFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TReporterFrm>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("ReporterFrm"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  connect(ui->Button4, &QPushButton::clicked, this, Cmd([this] { Button4Click(); }));
  connect(ui->tbNew1, &QPushButton::clicked, this, Cmd([this] { tbNew1Click(); }));
  connect(ui->tbDelete1, &QPushButton::clicked, this, Cmd([this] { tbDelete1Click(); }));
  connect(ui->tbRename1, &QPushButton::clicked, this, Cmd([this] { tbRename1Click(); }));
  connect(ui->tbDesign1, &QPushButton::clicked, this, Cmd([this] { tbDesign1Click(); }));
  // Double-clicking a template does the same as Button4: preview it and close the chooser.
  connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this, Cmd([this] { Button4Click(); }));
}

TReporterFrm::~TReporterFrm() = default;

void TReporterFrm::SetGroupId(int groupId) {
  groupId_ = groupId;
  reload();
}

void TReporterFrm::SetCanDesign(bool can) {
  // Only the editing buttons are switched; previewing stays available either way.
  for (QPushButton* b : {ui->tbNew1, ui->tbDelete1, ui->tbRename1, ui->tbDesign1}) b->setEnabled(can);
}

// selectId picks the row to make current. If no row matches it, the first row is taken, and an
// empty group leaves no current item.
void TReporterFrm::reload(int selectId) {
  ui->ListBox1->clear();
  TRepSet set;
  set.OpenGroup(groupId_);
  TDataSet* ds = set.DataSet();
  for (int r = 0; r < ds->RecordCount(); ++r) {
    auto* item = new QListWidgetItem(ds->ValueAt(r, set.TitleField->Index()).toString(), ui->ListBox1);
    const int id = ds->ValueAt(r, set.IdField->Index()).toInt();
    item->setData(Qt::UserRole, id);
    if (id == selectId) ui->ListBox1->setCurrentItem(item);
  }
  if (!ui->ListBox1->currentItem() && ui->ListBox1->count() > 0) ui->ListBox1->setCurrentRow(0);
}

bool TReporterFrm::selected(int& id, QString& title) const {
  const QListWidgetItem* item = ui->ListBox1->currentItem();
  // A current item alone is not enough; it must also be selected. Otherwise the user is told to
  // pick one, and false is returned.
  if (!item || !item->isSelected()) {
    ShowInfo(QStringLiteral("请先从左框列表中选中您要操作的项目."));
    return false;
  }
  id = item->data(Qt::UserRole).toInt();
  title = item->text();
  return true;
}

void TReporterFrm::Button4Click() {
  int id;
  QString title;
  if (!selected(id, title)) return;
  reper_->Preview(id);
  // The chooser closes once the preview call returns.
  accept();
}

void TReporterFrm::tbNew1Click() {
  QString title;
  if (!CurrentPrompter().InputQuery(QStringLiteral("添加报表"), QStringLiteral("请输入报表名称:\t\t"), title)) return;
  if (title.trimmed().isEmpty()) {
    ShowInfo(QStringLiteral("报表名称不能为空."));
    return;
  }
  const TReadyTemplate ready = ReadyTemplateOf(groupId_);
  // The question is asked only when the group has a ready template (a non-zero GroupId). Otherwise
  // the new template is added without one.
  const bool fromReady =
      ready.GroupId != 0 &&
      CurrentPrompter().Message(Prompter::Icon::Question, windowTitle(),
                                QStringLiteral("是否以系统提供的“%1”样式为基础?").arg(ready.Title),
                                Prompter::Yes | Prompter::No) == Prompter::Yes;
  int id = 0;
  // Adding the row and, for a ready template, loading the new id, replacing its template and
  // saving it all run inside one InTransaction call.
  InTransaction([&] {
    id = reper_->AddTemplate(title.trimmed(), groupId_);
    if (!fromReady) return;
    reper_->LoadTemplate(id);
    reper_->Template() = TReportTemplate::FromBytes(ready.Bytes);
    reper_->DesignerSave();
  });
  // Selects the new template. id stays 0 only if the transaction body did not run to its
  // assignment.
  reload(id);
}

void TReporterFrm::tbDelete1Click() {
  int id;
  QString title;
  if (!selected(id, title)) return;
  if (CurrentPrompter().Message(Prompter::Icon::Warning, windowTitle(), QStringLiteral("确定要删除") + title + QStringLiteral("吗?"),
                                Prompter::Ok | Prompter::Cancel) != Prompter::Ok)
    return;
  reper_->DeleteTemplate(id);
  // The deleted item is gone, so the list falls back to its first row.
  reload();
}

void TReporterFrm::tbRename1Click() {
  int id;
  QString title;
  if (!selected(id, title)) return;
  QString text = title;
  if (!CurrentPrompter().InputQuery(QStringLiteral("修改报表标题"), QStringLiteral("请输入新的报表名称:\t\t"), text)) return;
  if (text.trimmed().isEmpty()) {
    ShowInfo(QStringLiteral("报表名称不能为空."));
    return;
  }
  // The new title is stored trimmed, as on add.
  reper_->RenameTemplate(id, text.trimmed());
  reload(id);
}

void TReporterFrm::tbDesign1Click() {
  int id;
  QString title;
  if (!selected(id, title)) return;
  reper_->Design(id);
}

void TReporterFrm::ShowHelp() { ShowHelpFor(this, QString()); }

void TReporterFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    RunCommand([this] { ShowHelp(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

void TReporterFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect available = screen->geometry();
  // The position is worked out relative to the screen (the pointer less the screen's top-left
  // corner) and shifted back afterwards. frameGeometry includes the title bar, so the whole window
  // is kept in view.
  move(available.topLeft() + ChooserPosition(QCursor::pos(screen) - available.topLeft(), frameGeometry().size(), available.size()));
  ui->ListBox1->setFocus();
}

// For a 1920x1080 screen and a 400x300 window: pointer (100,200) fits, giving top 200-75=125 and
// left 100-200=-100, which becomes 10, so the result is (10,125). Pointer (1700,900) does not fit,
// so the window is centred: top 540-150=390, left 960-200=760.
QPoint ChooserPosition(const QPoint& pointer, const QSize& window, const QSize& screen) {
  int top, left;
  if (pointer.y() + window.height() > screen.height() || pointer.x() + window.width() > screen.width()) {
    top = screen.height() / 2 - window.height() / 2;
    left = screen.width() / 2;
  } else {
    top = pointer.y() - window.height() / 4;
    left = pointer.x();
  }
  left -= window.width() / 2;
  // Negative coordinates become 10, not 0, leaving a small margin; too large ones are pulled back
  // so the far edge meets the screen's edge.
  if (top < 0) top = 10;
  else if (top > screen.height() - window.height()) top = screen.height() - window.height();
  if (left < 0) left = 10;
  else if (left > screen.width() - window.width()) left = screen.width() - window.width();
  return {left, top};
}
