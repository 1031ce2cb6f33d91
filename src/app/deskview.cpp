#include "app/deskview.h"

#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>

#include "admin/operator.h"
#include "app/pickmenufrm.h"
#include "data/prompter.h"
#include "ui/base/command.h"
#include "ui/base/runmodal.h"
#include "ui/base/uiresources.h"

namespace {

// The place an icon keeps through the view's own re-layouts (it re-flows every icon whenever
// icons come or go); icons without one are placed by the view.
constexpr int kPlaceRole = Qt::UserRole + 1;
const QSize kIconCell(104, 66);
const char* const kDragFormat = "application/x-mochuan-desk-icons";

// The hourglass over the main window while a command from the desktop starts; restored on every
// way out, so an error reaches the handler with the normal cursor. Only the main window gets
// it: a modal dialog the command opens shows its normal cursor.
class WaitCursor {
public:
  explicit WaitCursor(QWidget* window) : window_(window) { window_->setCursor(Qt::WaitCursor); }
  ~WaitCursor() { window_->unsetCursor(); }

private:
  QWidget* window_;
};

bool sameCaption(const QString& a, const QString& b) {
  return QString(a).remove(QLatin1Char('&')).compare(QString(b).remove(QLatin1Char('&')), Qt::CaseInsensitive) == 0;
}

QAction* findDepthFirst(const QList<QAction*>& actions, const QString& caption) {
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    if (sameCaption(a->text(), caption)) return a;
    if (QMenu* sub = a->menu())
      if (QAction* found = findDepthFirst(sub->actions(), caption)) return found;
  }
  return nullptr;
}

// "left,top" → the place; "0,0", no comma or no numbers leave the view's own placement.
bool parsePlace(const QString& value, QPoint& place) {
  if (value == QLatin1String("0,0")) return false;
  const int comma = value.indexOf(QLatin1Char(','));
  if (comma < 0) return false;
  bool okLeft = false, okTop = false;
  const int left = value.left(comma).trimmed().toInt(&okLeft);
  const int top = value.mid(comma + 1).trimmed().toInt(&okTop);
  if (!okLeft || !okTop) return false;
  place = QPoint(left, top);
  return true;
}

QIcon shortcutIcon() {
  InitUiResources();
  static const QIcon icon(QStringLiteral(":/images/desk_shortcut.png"));
  return icon;
}

}  // namespace

// --- menu commands --------------------------------------------------------------------------

TMenuAction::TMenuAction(const QString& caption, std::function<void()> work, QObject* parent, int right)
    : QAction(caption, parent), work_(std::move(work)), right_(right) {
  connect(this, &QAction::triggered, this, Cmd([this] { Run(); }));
}

void TMenuAction::Run() const {
  if (work_) work_();
}

QAction* FindMenuCommand(QMenuBar* menu, const QString& caption) {
  if (!menu) return nullptr;
  const QList<QAction*> top = menu->actions();
  for (QAction* a : top)
    if (sameCaption(a->text(), caption)) return a;
  for (QAction* a : top)
    if (QMenu* sub = a->menu())
      if (QAction* found = findDepthFirst(sub->actions(), caption)) return found;
  return nullptr;
}

QString StripAccelerator(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;  // "&&" keeps one "&"
    out += caption[i];
  }
  return out;
}

QStringList SplitLayout(const QString& text) {
  QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the break after the last line
  return lines;
}

QString JoinLayout(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text;
}

QString LayoutCaption(const QString& line) {
  const int eq = line.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : line.left(eq);
}

int IndexOfCaption(const QStringList& lines, const QString& caption) {
  for (int i = 0; i < lines.size(); ++i)
    if (LayoutCaption(lines[i]).compare(caption, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// --- the desktop ----------------------------------------------------------------------------

TDeskView::TDeskView(QMenuBar* menu, QWidget* parent) : QListWidget(parent), menu_(menu) {
  setObjectName(QStringLiteral("DeskView"));
  setViewMode(QListView::IconMode);
  setMovement(QListView::Free);
  setResizeMode(QListView::Adjust);  // icons without a place re-flow; placed ones stay
  setFlow(QListView::TopToBottom);
  setWrapping(true);
  setIconSize(QSize(32, 32));
  setGridSize(kIconCell + QSize(4, 6));
  setWordWrap(true);
  setFrameShape(QFrame::NoFrame);
  setViewportMargins(6, 8, 0, 0);  // keeps the first row and column off the edges
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionRectVisible(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setStyleSheet(QStringLiteral("QListWidget#DeskView { background: #ffffff; }"));
  QPalette p = palette();
  p.setColor(QPalette::Base, Qt::white);
  setPalette(p);
}

void TDeskView::LoadDesktop(bool withPositions) {
  clear();
  addIcons(SplitLayout(CurrentOperator->Menus()), withPositions);
  viewport()->update();
}

void TDeskView::addIcons(const QStringList& lines, bool withPositions) {
  const QIcon icon = shortcutIcon();
  for (const QString& line : lines) {
    const QString caption = LayoutCaption(line);
    if (caption.isEmpty()) continue;  // a stray line names no command
    auto* item = new QListWidgetItem(icon, caption, this);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    item->setToolTip(caption);
    item->setSizeHint(kIconCell);  // one size for all, so captions centre under their pictures
    if (!withPositions) continue;
    // The first line of a caption holds its place (the save keeps one line per caption).
    const QString& own = lines[IndexOfCaption(lines, caption)];
    QPoint place;
    if (parsePlace(own.mid(own.indexOf(QLatin1Char('=')) + 1), place)) item->setData(kPlaceRole, place);
  }
  scheduleDelayedItemsLayout();
}

QString TDeskView::LayoutText() const {
  QStringList lines;
  for (int i = 0; i < count(); ++i) {
    const QListWidgetItem* it = item(i);
    const QPoint p = ItemPos(it);
    const QString line = QStringLiteral("%1=%2,%3").arg(it->text()).arg(p.x()).arg(p.y());
    const int known = IndexOfCaption(lines, it->text());
    if (known < 0)
      lines << line;
    else
      lines[known] = line;
  }
  return JoinLayout(lines);
}

void TDeskView::SaveDesktop() { CurrentOperator->SaveMenus(LayoutText()); }

void TDeskView::SetUp() {
  SaveDesktop();  // so that moved icons keep their places
  TPickMenuFrm dialog(menu_, window());
  if (RunModal(&dialog) == QDialog::Accepted) LoadDesktop(true);
}

void TDeskView::OpenSelected() {
  QListWidgetItem* icon = firstSelected();
  if (!icon) {
    SetUp();
    return;
  }
  QAction* command = FindMenuCommand(menu_, icon->text());
  if (!command) {
    ShowInfo(QStringLiteral("没有找到该功能, 请删除该快捷方式."));
    return;
  }
  auto* own = dynamic_cast<TMenuAction*>(command);
  if (!command->isEnabled()) {
    // A greyed menu item explains itself; an icon looks the same whatever its command can do.
    // The right comes first, as the command itself would test it.
    if (own && own->Right()) CheckRight(own->Right(), true);
    ShowInfo(QStringLiteral("该功能尚未开放"));
    return;
  }
  WaitCursor wait(window());
  if (own)
    own->Run();
  else
    command->trigger();
}

void TDeskView::alignSelected(bool tops) {
  const QList<QListWidgetItem*> chosen = selectedInOrder();
  QListWidgetItem* focused = currentItem();
  if (chosen.size() < 2 || !focused) return;
  const QPoint ref = ItemPos(focused);
  for (QListWidgetItem* it : chosen) {
    const QPoint p = ItemPos(it);
    SetItemPos(it, tops ? QPoint(p.x(), ref.y()) : QPoint(ref.x(), p.y()));
  }
}

void TDeskView::AlignTops() { alignSelected(true); }
void TDeskView::AlignLefts() { alignSelected(false); }

void TDeskView::RemoveSelected() {
  const QList<QListWidgetItem*> chosen = selectedInOrder();
  for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) delete *it;
}

void TDeskView::Rearrange() {
  SaveDesktop();
  LoadDesktop(false);
}

QPoint TDeskView::ItemPos(const QListWidgetItem* it) const {
  return rectForIndex(indexFromItem(it)).topLeft();
}

void TDeskView::SetItemPos(QListWidgetItem* it, const QPoint& pos) {
  it->setData(kPlaceRole, pos);
  setPositionForIndex(pos, indexFromItem(it));
}

void TDeskView::doItemsLayout() {
  QListWidget::doItemsLayout();
  for (int i = 0; i < count(); ++i) {
    const QVariant place = item(i)->data(kPlaceRole);
    if (place.isValid()) setPositionForIndex(place.toPoint(), indexFromItem(item(i)));
  }
}

void TDeskView::DragStart() {
  if (QListWidgetItem* it = firstSelected()) dragStart_ = ItemPos(it);
}

void TDeskView::DragEnd(const QPoint& drop) {
  const QPoint by = drop - dragStart_ - DragOffset();
  for (QListWidgetItem* it : selectedInOrder()) {
    // The offsets push a drop near the top or left edge past it, where the view cannot scroll:
    // such an icon stops at the edge instead of vanishing.
    const QPoint to = ItemPos(it) + by;
    SetItemPos(it, QPoint(qMax(0, to.x()), qMax(0, to.y())));
  }
}

QPoint TDeskView::contentOffset() const { return {horizontalOffset(), verticalOffset()}; }

void TDeskView::startDrag(Qt::DropActions) {
  QListWidgetItem* lead = firstSelected();
  if (!lead) return;
  DragStart();
  // The picture of the selected icons hangs from the cursor by the drag offset, so each icon
  // lands where its picture was shown.
  QRect bounds;
  for (QListWidgetItem* it : selectedInOrder()) bounds |= visualItemRect(it);
  bounds &= viewport()->rect();
  auto* data = new QMimeData;
  data->setData(QLatin1String(kDragFormat), QByteArray());
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  if (!bounds.isEmpty()) {
    drag->setPixmap(viewport()->grab(bounds));
    drag->setHotSpot(DragOffset() + visualItemRect(lead).topLeft() - bounds.topLeft());
  }
  drag->exec(Qt::MoveAction);
}

void TDeskView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() == this && event->mimeData()->hasFormat(QLatin1String(kDragFormat)))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TDeskView::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() == this && event->mimeData()->hasFormat(QLatin1String(kDragFormat)))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TDeskView::dropEvent(QDropEvent* event) {
  if (event->source() != this || !event->mimeData()->hasFormat(QLatin1String(kDragFormat))) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::MoveAction);
  event->accept();
  RunCommand([&] { DragEnd(event->position().toPoint() + contentOffset()); });
}

void TDeskView::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) RunCommand([this] { OpenSelected(); });
}

QList<QListWidgetItem*> TDeskView::selectedInOrder() const {
  QList<QListWidgetItem*> chosen = selectedItems();
  std::sort(chosen.begin(), chosen.end(),
            [this](QListWidgetItem* a, QListWidgetItem* b) { return row(a) < row(b); });
  return chosen;
}

QListWidgetItem* TDeskView::firstSelected() const {
  const QList<QListWidgetItem*> chosen = selectedInOrder();
  return chosen.isEmpty() ? nullptr : chosen.first();
}
