/*
 * Puts together the list grid shared by materials and products. The constructor parents the set to
 * the grid, opens every record, binds the grid to the set's query, loads the saved column layout
 * and registers saveBatchRow as the step run for each row of a batch change. SetClassId narrows
 * the list through the set's filter. The add, edit and delete commands are reached from the menu
 * items and the view's shortcuts that InstallCommands makes; the two subclasses supply the editors
 * and, for materials, the colour of the stock cell.
 */
#include "masterdata/forms/itemgrid.h"

#include <QAction>
#include <QShortcut>
#include <QTableView>

#include "data/errors.h"
#include "data/prompter.h"
#include "masterdata/forms/materialeditorfrm.h"
#include "masterdata/forms/producteditorfrm.h"
#include "masterdata/materialset.h"
#include "masterdata/productset.h"
#include "ui/base/command.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/griddelegate.h"

namespace {

// The menu names the key; the key itself belongs to the list (see InstallCommands).
void showKey(QAction* item, QKeySequence key) {
  item->setShortcut(key);
  // A widget-context shortcut on a menu item fires only while the menu itself has focus, so the
  // item just shows the key; the QShortcuts on the view do the work.
  item->setShortcutContext(Qt::WidgetShortcut);
}

}  // namespace

TItemGrid::TItemGrid(TItemSet* set, int layoutKey, QWidget* parent) : TqxGridcx(parent), set_(set) {
  // As the set's parent, the grid deletes the set together with itself.
  set_->setParent(this);
  set_->OpenAll();
  SetDataSet(set_->Query());
  SetTag(layoutKey);
  LoadLayout(layoutKey);
  SetBatchProc([this] { saveBatchRow(); });
}

// Unbinds the query while the set still exists; the set, a child, is deleted later by QObject's
// destructor.
TItemGrid::~TItemGrid() { SetDataSet(nullptr); }

void TItemGrid::SetClassId(const QString& code) {
  classId_ = code;
  set_->Filter()->ClassIdFld->SetAsString(code);
  // Filtering is switched on after the filter's class id is set, so the first filtered view
  // already uses the new code.
  set_->SetFiltered(true);
}

void TItemGrid::saveBatchRow() {
  // The row is already changed in the list: when the database does not take it, the list is
  // read again so that it shows what is stored, and the batch stops with the reason.
  bool saved = false;
  try {
    // A false result means the database did not take the row. An exception also reloads the list
    // and is rethrown, which stops the batch.
    saved = set_->Save();
  } catch (...) {
    set_->Refresh(set_->IdFld);
    throw;
  }
  if (saved) return;
  set_->Refresh(set_->IdFld);
  throw EError(QStringLiteral("该记录已不在数据库中,修改没有保存."));
}

void TItemGrid::EditCmd() {
  // With zero or one row selected, the current record opens in the editor.
  if (SelectedCount() < 2)
    editCurrent();
  else
    BatchUpdateClick();
}

void TItemGrid::DeleteCmd() {
  // A closed or empty list has nothing to delete, and the delete itself waits for confirmation.
  if (!set_->Query()->Active() || set_->Query()->IsEmpty()) return;
  if (!ConfirmDelete()) return;
  set_->DeleteCurrent();
}

void TItemGrid::InstallCommands(std::function<void()> onEnter) {
  // Added at the top in reverse order: the last one added comes first.
  TqxPopupMenu* menu = PopupMenuQx();
  // Because each item goes to the top, the final order reads 添加, 修改, -, 删除, -, followed by the
  // menu's existing items.
  menu->AddMenuItem(QStringLiteral("-"), {}, true);
  showKey(menu->AddMenuItem(QStringLiteral("删除"), [this] { DeleteCmd(); }, true), Qt::Key_Delete);
  menu->AddMenuItem(QStringLiteral("-"), {}, true);
  showKey(menu->AddMenuItem(QStringLiteral("修改"), [this] { EditCmd(); }, true), Qt::Key_Return);
  showKey(menu->AddMenuItem(QStringLiteral("添加"), [this] { AddCmd(); }, true), Qt::Key_Insert);
  // The keys act on the list only: Delete in the search boxes or the class tree deletes nothing.
  const auto key = [this](QKeySequence keys, std::function<void()> work) {
    // The shortcuts belong to the view with widget context, so they fire only while the list has
    // focus.
    auto* shortcut = new QShortcut(keys, View(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, Cmd(std::move(work)));
  };
  key(Qt::Key_Insert, [this] { AddCmd(); });
  key(Qt::Key_Delete, [this] { DeleteCmd(); });
  // Both the main Return key and the keypad Enter run onEnter.
  key(Qt::Key_Return, onEnter);
  key(Qt::Key_Enter, onEnter);
}

// ---------------------------------------------------------------------------------------------

const QColor TMaterialGrid::StockBelowColour(0xff, 0x8c, 0x8c);
const QColor TMaterialGrid::StockAboveColour(0xff, 0xc8, 0x50);

TMaterialGrid::TMaterialGrid(QWidget* parent) : TItemGrid(new TMaterialSet, LayoutKey, parent) {
  setObjectName(QStringLiteral("MaterialGrid"));
  // The delegate asks for each cell's background; an invalid QColor keeps the default.
  delegate_->BackgroundOf = [this](const QModelIndex& index) { return cellBackground(index); };
}

QColor TMaterialGrid::cellBackground(const QModelIndex& index) const {
  const TMaterialSet* set = MaterialSet();
  // Only the stock column is coloured; the view row is mapped through DataSetRow before the set is
  // asked for its warning.
  if (model_->FieldOf(index.column()) != set->StockFld) return {};
  switch (set->StockWarningAt(model_->DataSetRow(index.row()))) {
    case TStockWarning::BelowLower: return StockBelowColour;
    case TStockWarning::AboveUpper: return StockAboveColour;
    case TStockWarning::None: break;
  }
  return {};
}

TMaterialSet* TMaterialGrid::MaterialSet() const { return static_cast<TMaterialSet*>(ItemSet()); }

void TMaterialGrid::AddCmd() { TMaterialEditorFrm::Add(ClassId(), MaterialSet(), this); }

void TMaterialGrid::editCurrent() { TMaterialEditorFrm::Edit(MaterialSet(), this); }

// ---------------------------------------------------------------------------------------------

TProductGrid::TProductGrid(QWidget* parent) : TItemGrid(new TProductSet, LayoutKey, parent) {
  setObjectName(QStringLiteral("ProductGrid"));
}

TProductSet* TProductGrid::ProductSet() const { return static_cast<TProductSet*>(ItemSet()); }

void TProductGrid::AddCmd() {
  // An empty class id means no class or the root is chosen.
  if (ClassId().isEmpty()) {
    ShowInfo(QStringLiteral("请选择分类后再添加."));
    return;
  }
  TProductEditorFrm::Add(ClassId(), ProductSet(), this);
}

void TProductGrid::editCurrent() { TProductEditorFrm::Edit(ProductSet(), this); }
