#pragma once
// TGridDelegate: paints the grids' cells and hosts their in-place editors (number cells get an
// editor that takes numbers only, see TNumberValidator). The grid tells it the
// background of each cell (the lines grid shades read-only cells) and whether the current cell
// is drawn highlighted; it keeps track of the one open editor so that the grid can write the
// editor's text into the record whenever the dataset asks for pending input, and it hands Enter
// typed into an editor to the grid's own Enter navigation.
#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

class TGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TGridDelegate(QObject* parent = nullptr);

  std::function<QColor(const QModelIndex&)> BackgroundOf;  // invalid colour: the standard one
  std::function<QColor(const QModelIndex&)> ForegroundOf;  // text colour; invalid: the standard one
  // Paints a cell the owner draws itself (a bar, a mark) with the option as the standard
  // painting would use it (colours and selection applied); false leaves it to the standard one.
  std::function<bool(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)> PaintCell;
  std::function<bool()> EnterPressed;  // true when the grid handled Enter typed into an editor
  std::function<void()> EditorTyped;   // the operator typed into the open editor
  bool HighlightCurrent = false;       // the current cell of a focused grid shows as selected
  bool HighlightCurrentRow = false;    // ... and with it the whole current row

  QWidget* OpenEditor() const { return editor_; }
  void CommitOpenEditor();  // writes the open editor's text into the model

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  bool eventFilter(QObject* object, QEvent* event) override;

private:
  mutable QPointer<QWidget> editor_;
};
