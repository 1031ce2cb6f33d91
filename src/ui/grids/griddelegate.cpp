#include "ui/grids/griddelegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

TGridDelegate::TGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TGridDelegate::CommitOpenEditor() {
  if (editor_) emit commitData(editor_);
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
  editor_ = w;
  return w;
}

void TGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  if (editor_ == editor) editor_ = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
}

void TGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
  const QModelIndex currentIndex = view ? view->currentIndex() : QModelIndex();
  const bool current = currentIndex.isValid() &&
                       (HighlightCurrentRow ? currentIndex.row() == index.row() : currentIndex == index);
  if (current && HighlightCurrent && view->hasFocus()) {
    option->state |= QStyle::State_Selected;
    return;
  }
  if (option->state & QStyle::State_Selected) return;
  if (BackgroundOf) {
    const QColor c = BackgroundOf(index);
    if (c.isValid()) option->backgroundBrush = c;
  }
}

bool TGridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress && EnterPressed) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      if (auto* editor = qobject_cast<QWidget*>(object)) emit commitData(editor);
      if (EnterPressed()) return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}
