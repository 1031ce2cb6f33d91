/*
 * Extends the standard item delegate with hooks that the owning grid sets as std::function
 * members: cell colours, custom painting, Enter handling and a typing notice. createEditor records
 * the editor it makes in editor_ and destroyEditor clears it, so OpenEditor and CommitOpenEditor
 * act on the editor made last. Integer and Float fields get a validator on their line edit, and
 * setModelData refuses text that the validator does not accept as complete.
 */
#include "ui/grids/griddelegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

#include "data/workcopy/dataset.h"
#include "ui/grids/datasetmodel.h"
#include "ui/grids/numbervalidator.h"

namespace {

const TField* fieldOf(const QModelIndex& index) {
  // Fields are only known under a TDataSetModel; under any other model no validator is set.
  const auto* model = qobject_cast<const TDataSetModel*>(index.model());
  return model ? model->FieldOf(index.column()) : nullptr;
}

}  // namespace

TGridDelegate::TGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TGridDelegate::CommitOpenEditor() {
  if (editor_) emit commitData(editor_);
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
  // Number cells take only what their field converts, so letters never reach the record.
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    const TField* f = fieldOf(index);
    if (f && f->DataType() == TFieldType::Integer)
      line->setValidator(new TNumberValidator(TNumberValidator::Integer, line));
    else if (f && f->DataType() == TFieldType::Float)
      line->setValidator(new TNumberValidator(TNumberValidator::Decimal, line));
    // Only textEdited is used, not textChanged, so text set by the program does not count as
    // typing.
    connect(line, &QLineEdit::textEdited, this, [this] {
      if (EditorTyped) EditorTyped();
    });
  }
  // editor_ is mutable because createEditor is const; as a QPointer it becomes null if the editor
  // is deleted elsewhere.
  editor_ = w;
  return w;
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  // A number left half typed ("-", ".") is dropped as a number box drops it: the cell keeps its
  // value, and no message interrupts the typing.
  if (const auto* line = qobject_cast<QLineEdit*>(editor); line && line->validator() && !line->hasAcceptableInput())
    return;
  QStyledItemDelegate::setModelData(editor, model, index);
}

void TGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // Cleared only when the closing editor is the tracked one, so an older editor closing after a
  // newer one opened leaves the newer one tracked.
  if (editor_ == editor) editor_ = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (PaintCell) {
    // PaintCell gets a copy with initStyleOption applied, including the colour and highlight rules
    // below, so custom drawing matches the standard cells.
    QStyleOptionViewItem prepared = option;
    initStyleOption(&prepared, index);
    if (PaintCell(painter, prepared, index)) return;
  }
  QStyledItemDelegate::paint(painter, option, index);
}

void TGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (ForegroundOf) {
    const QColor c = ForegroundOf(index);
    if (c.isValid()) option->palette.setColor(QPalette::Text, c);
  }
  const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
  const QModelIndex currentIndex = view ? view->currentIndex() : QModelIndex();
  // With HighlightCurrentRow, every cell in the current row counts as current; otherwise only the
  // current cell itself counts.
  const bool current = currentIndex.isValid() &&
                       (HighlightCurrentRow ? currentIndex.row() == index.row() : currentIndex == index);
  // The forced selection shows only while the view has focus. Here view is non-null, because
  // current needs a valid index obtained from it.
  if (current && HighlightCurrent && view->hasFocus()) {
    option->state |= QStyle::State_Selected;
    return;
  }
  // Selected cells keep the selection colour; BackgroundOf only tints unselected cells.
  if (option->state & QStyle::State_Selected) return;
  if (BackgroundOf) {
    const QColor c = BackgroundOf(index);
    if (c.isValid()) option->backgroundBrush = c;
  }
}

bool TGridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress && EnterPressed) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only plain Enter is handled here; Enter with any modifier goes to the standard handling.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      // The text is committed before EnterPressed runs, so the grid's navigation sees the typed
      // value in the record.
      if (auto* editor = qobject_cast<QWidget*>(object)) emit commitData(editor);
      // When the grid does not handle the key, the standard filter still receives it.
      if (EnterPressed()) return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}
