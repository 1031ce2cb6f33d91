/*
 * Wires the order list grid to its own TTouchanSet, and every command checks for a current order
 * before acting. The popup menu, the keys scoped to the list and the double-click all lead to the
 * Click methods. A single edit goes through the editor dialog and SaveTouchanRow. Editing two or
 * more selected rows becomes a batch change of one column, run in one transaction, with
 * saveBatchRow saving each row. The status commands ask enabledActions, which reads the current
 * order's status, both when the menu opens and again when the command runs.
 */
#include "production/forms/touchangrid.h"

#include <QAction>
#include <QShortcut>
#include <QTableView>

#include "data/errors.h"
#include "data/sql/database.h"
#include "data/prompter.h"
#include "data/workcopy/dataset.h"
#include "production/forms/productspickfrm.h"
#include "production/forms/touchaneditorfrm.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"
#include "ui/base/command.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"
#include "ui/grids/batchupdatefrm.h"
#include "tabular/batchupdate.h"

namespace {

// Message used when a save finds the order gone: editCurrent passes it to SaveTouchanRow, and
// saveBatchRow throws it when Save returns false.
const QString kGone = QStringLiteral("该投产单已不在数据库中(可能已被其他操作员删除),修改没有保存.");

// The menu names the key; the key itself belongs to the list (see installCommands).
void showKey(QAction* item, QKeySequence key) {
  item->setShortcut(key);
  // On a menu action, WidgetShortcut makes the key active only while the menu itself has focus, so
  // the menu shows the key without a second binding competing with the QShortcuts on the view.
  item->setShortcutContext(Qt::WidgetShortcut);
}

}  // namespace

TTouchanGrid::TTouchanGrid(QWidget* parent) : TqxGridcx(parent), set_(new TTouchanSet(this)) {
  setObjectName(QStringLiteral("TouchanGrid"));
  // From here on, set_'s own fields, such as IdFld and StatusFld, are read as the current order by
  // the methods below.
  SetDataSet(set_->Query());
  SetBatchProc([this] { saveBatchRow(); });  // for callers that walk the rows themselves
  SetOnDblClick([this] { EditClick(); });
  installCommands();
}

// Detaches the query while the base class is still whole; set_ is a Qt child and is destroyed only
// later, by QObject's destructor.
TTouchanGrid::~TTouchanGrid() { SetDataSet(nullptr); }

void TTouchanGrid::installCommands() {
  // Added at the top in reverse order: the last one added comes first.
  TqxPopupMenu* menu = PopupMenuQx();
  // With the reverse order, the menu reads 添加, 修改, 删除, separator, 执行, 暂停, 完工, separator, and then
  // the grid's own items.
  menu->AddMenuItem(QStringLiteral("-"), {}, true);
  menu->AddMenuItem(QStringLiteral("完工"), [this] { FinishClick(); }, true);
  menu->AddMenuItem(QStringLiteral("暂停"), [this] { PauseClick(); }, true);
  menu->AddMenuItem(QStringLiteral("执行"), [this] { StartClick(); }, true);
  menu->AddMenuItem(QStringLiteral("-"), {}, true);
  showKey(menu->AddMenuItem(QStringLiteral("删除"), [this] { DropClick(); }, true), Qt::Key_Delete);
  showKey(menu->AddMenuItem(QStringLiteral("修改"), [this] { EditClick(); }, true), Qt::Key_Return);
  showKey(menu->AddMenuItem(QStringLiteral("添加"), [this] { AddClick(); }, true), Qt::Key_Insert);
  // Runs every time the menu is about to open, so the status items reflect the order that is
  // current at that moment.
  connect(menu, &QMenu::aboutToShow, this, Cmd([this] { MenuPopup(); }));
  // The keys act on the list only, not on the window's other controls.
  const auto key = [this](QKeySequence keys, std::function<void()> work) {
    // Parented to the view, so each shortcut lives exactly as long as the list widget.
    auto* shortcut = new QShortcut(keys, View(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, Cmd(std::move(work)));
  };
  key(Qt::Key_Insert, [this] { AddClick(); });
  key(Qt::Key_Delete, [this] { DropClick(); });
  key(Qt::Key_Return, [this] { EditClick(); });
  // Return and the keypad Enter are separate keys; both are bound so either one edits.
  key(Qt::Key_Enter, [this] { EditClick(); });
}

// Searches by exact caption and returns the first match or null, so MenuPopup depends on the
// captions in installCommands staying the same.
QAction* TTouchanGrid::MenuItem(const QString& caption) const {
  for (QAction* a : PopupMenuQx()->actions())
    if (a->text() == caption) return a;
  return nullptr;
}

bool TTouchanGrid::hasCurrentOrder() const {
  const TDataSet* q = set_->Query();
  // Both checks are needed: an inactive query is not read at all, and an open but empty one has no
  // record for IdFld or StatusFld.
  return q->Active() && !q->IsEmpty();
}

void TTouchanGrid::MenuPopup() {
  // An empty list has no order to change.
  const TTouchanActions enabled = enabledActions();
  MenuItem(QStringLiteral("执行"))->setEnabled(enabled.Start);
  MenuItem(QStringLiteral("暂停"))->setEnabled(enabled.Pause);
  MenuItem(QStringLiteral("完工"))->setEnabled(enabled.Finish);
}

// Adding needs no current order, so it also works on an empty list.
void TTouchanGrid::AddClick() { PickForOrder(set_); }

void TTouchanGrid::EditClick() {
  if (!hasCurrentOrder()) return;
  // Two or more selected rows turn Edit into a batch change of one column; with one or none
  // selected, the current order opens in the editor.
  if (SelectedCount() >= 2)
    BatchUpdateClick();
  else
    editCurrent();
}

void TTouchanGrid::editCurrent() {
  TTouchanEditorFrm dlg(OwnerWindow(this));
  dlg.setWindowTitle(QStringLiteral("修改投产"));
  dlg.ReadFrom(*set_);
  // Edit is begun only after the dialog is accepted, so cancelling the dialog leaves no record in
  // edit state.
  if (RunModal(&dlg) != QDialog::Accepted) return;
  set_->Query()->Edit();
  try {
    dlg.WriteTo(*set_);
  } catch (const EError& e) {
    set_->CancelEdits();
    ShowInfo(e);
    return;
  }
  SaveTouchanRow(*set_, kGone);
}

void TTouchanGrid::BatchUpdateClick() {
  if (!CheckDataSet()) return;
  TDataSet* ds = DataSet();
  // The rows are captured as bookmarks before the dialog runs, so the batch covers the selection
  // as it was at the click.
  QList<TBookmark> rows;
  for (int r : SelectedGridRows())
    if (RowRecordIndex(r) >= 0) rows << ds->BookmarkAt(RowRecordIndex(r));
  TBatchUpdateFrm frm(OwnerWindow(this));
  for (const TGridColumn& column : Columns()) {
    const TField* field = ds->FindField(column.FieldName);
    // Only visible columns whose field can be modified are offered as targets of the batch.
    if (column.Visible && field && field->CanModify()) frm.AddItem(field->DisplayLabel(), field->FieldName());
  }
  // The question comes before the transaction: nothing is held while the operator chooses.
  if (RunModal(&frm) != QDialog::Accepted || frm.ItemIndex() < 0) return;
  try {
    // BatchUpdateRecords writes the chosen value into each bookmarked row and calls saveBatchRow
    // for each one; a throw from any row leaves InTransaction with the exception.
    InTransaction([&] {
      BatchUpdateRecords(*ds, frm.ItemField(frm.ItemIndex()), frm.Value(), rows, [this] { saveBatchRow(); }, false);
    });
  } catch (...) {
    // The rows before the failure show values the rollback took back.
    set_->Refresh(set_->IdFld);
    // Rethrown so the caller still reports the failure after the list is read again.
    throw;
  }
}

void TTouchanGrid::saveBatchRow() {
  // Save takes an order deleted meanwhile out of the list; the batch stops with the reason.
  if (!set_->Save()) throw EInputError(kGone);
}

QList<int> TTouchanGrid::chosenIds() const {
  QList<int> ids;
  const TDataSet* q = set_->Query();
  const int idColumn = set_->IdFld->Index();
  for (int row : SelectedGridRows()) {
    const int record = RowRecordIndex(row);
    // Reads each id by record index through ValueAt, without moving the current record.
    if (record >= 0) ids << q->ValueAt(record, idColumn).toInt();
  }
  // With nothing selected the list falls back to the current order; DropClick's hasCurrentOrder
  // check ensures there is one. Example: rows mapped to records 2 and 5 give their two ids, and no
  // selection gives only the current id.
  if (ids.isEmpty()) ids << set_->IdFld->AsInteger();
  return ids;
}

void TTouchanGrid::DropClick() {
  if (!hasCurrentOrder()) return;
  // One confirmation, then the whole selection is deleted in a single call.
  if (!ConfirmDelete()) return;
  set_->DeleteTouchans(chosenIds());
}

bool TTouchanGrid::setStatus(const QString& status) {
  // A false result from SetStatus is reported to the operator as the order having left the
  // database.
  if (set_->SetStatus(status)) return true;
  ShowInfo(QStringLiteral("该投产单已不在数据库中(可能已被其他操作员删除),状态没有改变."));
  return false;
}

TTouchanActions TTouchanGrid::enabledActions() const {
  // A default-constructed value, with every action disabled.
  if (!hasCurrentOrder()) return {};
  return EnabledActions(set_->StatusFld->AsString());
}

void TTouchanGrid::StartClick() {
  // Checked again when the command runs, because the status can change after the menu enabled the
  // item, and MenuItem lets callers other than the menu reach these methods.
  if (enabledActions().Start) setStatus(TouchanStatus::Running);
}

void TTouchanGrid::PauseClick() {
  if (enabledActions().Pause) setStatus(TouchanStatus::Paused);
}

void TTouchanGrid::FinishClick() {
  // The notice appears only when the status change succeeded; on failure setStatus has already
  // shown its own message.
  if (enabledActions().Finish && setStatus(TouchanStatus::Completed)) ShowInfo(QStringLiteral("完工处理"));
}
