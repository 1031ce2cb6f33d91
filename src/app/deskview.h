#pragma once
// TDeskView: the operator's personal desktop, a free-form icon view of the main menu commands the
// operator chose. Its layout is kept in the operator's row as lines "caption=left,top" ("0,0":
// not placed yet, the view places the icon itself).
#include <QAction>
#include <QListWidget>
#include <QPoint>
#include <functional>

class QMenuBar;

// A main menu command. The menu item runs it, and so does a desktop icon with its caption; the
// work tests the command's right first and raises like any command (the menu item wraps it).
// `right` is that right's number (0: none), known also while the command is disabled.
class TMenuAction : public QAction {
public:
  TMenuAction(const QString& caption, std::function<void()> work, QObject* parent, int right = 0);
  void Run() const;
  int Right() const { return right_; }

private:
  std::function<void()> work_;
  int right_;
};

// The first command of `menu` whose caption equals `caption`, ignoring letter case and the
// accelerator marker "&": the menu bar's own entries first, then each menu's entries in order,
// depth-first through submenus. nullptr when none.
QAction* FindMenuCommand(QMenuBar* menu, const QString& caption);
// The caption without accelerator markers ("文件(&F)" gives "文件(F)"; "&&" stays one "&").
QString StripAccelerator(const QString& caption);

// Layout lines "caption=value" as the operator's row keeps them: split on any line break,
// joined with a line break after every line, captions found ignoring letter case.
QStringList SplitLayout(const QString& text);
QString JoinLayout(const QStringList& lines);
QString LayoutCaption(const QString& line);  // the part before the first "="
int IndexOfCaption(const QStringList& lines, const QString& caption);  // -1 when absent

class TDeskView : public QListWidget {
  Q_OBJECT
public:
  TDeskView(QMenuBar* menu, QWidget* parent = nullptr);

  // Rebuilds the icons from CurrentOperator's layout; with positions, every line with a chosen
  // place puts its icon there, the others (and all, without positions) are placed by the view.
  void LoadDesktop(bool withPositions);
  // Writes one line per icon with its current place; a caption held twice keeps the later place.
  void SaveDesktop();
  // The layout text SaveDesktop writes.
  QString LayoutText() const;

  void SetUp();            // save, the set-up dialog, reload when confirmed
  // Double-click and "打开": the command of the selected icon, or the set-up. A command that
  // cannot run says why: the missing right, else that it is not open yet.
  void OpenSelected();
  void AlignTops();
  void AlignLefts();
  void RemoveSelected();
  void Rearrange();        // save, then reload letting the view place every icon

  // An icon's place (left, top) in the desktop's own coordinates.
  QPoint ItemPos(const QListWidgetItem* item) const;
  void SetItemPos(QListWidgetItem* item, const QPoint& pos);
  // Dragging: the start remembers the selected icon's place; the end at `drop` moves every
  // selected icon by drop - start - (26, 74), stopping at the view's top and left edges.
  void DragStart();
  void DragEnd(const QPoint& drop);
  // Where the drag picture hangs from the cursor: the icon lands where its picture was shown.
  static QPoint DragOffset() { return {26, 74}; }

  void doItemsLayout() override;

protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  QListWidgetItem* firstSelected() const;
  QList<QListWidgetItem*> selectedInOrder() const;
  void addIcons(const QStringList& lines, bool withPositions);
  void alignSelected(bool tops);
  QPoint contentOffset() const;

  QMenuBar* menu_;
  QPoint dragStart_;
};
