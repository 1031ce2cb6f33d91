#pragma once
// The class tree beside the material and product lists and inside the pickers. Each node carries
// its class code (the root "所有" the empty code); choosing a node emits ClassChanged so the host
// narrows its list to that class and everything below it. The context menu is the only place
// where classes are created, renamed or deleted.
#include <QIcon>
#include <QList>
#include <QTreeWidget>
#include <functional>

class TClassSet;
class TqxPopupMenu;

class TClassTree : public QTreeWidget {
  Q_OBJECT
public:
  static constexpr int CodeRole = Qt::UserRole;
  static constexpr int ImageIndexRole = Qt::UserRole + 1;
  static constexpr int RootImage = 5;
  static constexpr int ClassImage = 18;

  // Takes ownership of `classSet`; `right` guards adding, renaming and deleting.
  TClassTree(TClassSet* classSet, int right, QWidget* parent = nullptr);

  TClassSet* ClassSet() const { return set_; }
  TqxPopupMenu* PopupMenu() const { return menu_; }
  int Right() const { return right_; }
  // The host's shared image list; nodes show the picture at their image index.
  void SetImages(const QList<QIcon>& images);

  void RebuildTree();
  QString SelectedCode() const;
  static QString NodeCode(const QTreeWidgetItem* node);

  // The context menu's commands (each throws EAbort when the operator lacks the right).
  void AddSubclass();
  void RenameClass();
  void DeleteClass();

  QSize sizeHint() const override;

signals:
  void ClassChanged(const QString& code);

private:
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& code, const QString& text, int image);
  void setImage(QTreeWidgetItem* node, int image);
  bool locateSelected() const;
  // Starts the record (append or edit), sets its name and saves it; an operator's mistake is
  // shown and gives false, with the record cancelled.
  bool saveName(const std::function<void()>& startRecord, const QString& name);
  void showMenu(const QPoint& pos);
  static QTreeWidgetItem* lastDescendant(QTreeWidgetItem* node);
  static QTreeWidgetItem* previousInOrder(QTreeWidgetItem* node);

  TClassSet* set_;
  int right_;
  TqxPopupMenu* menu_;
  QList<QIcon> images_;
};

// The pictures the list windows give their trees: the root and the classes as folders.
QList<QIcon> StandardClassImages();

class TMaterialclassTree : public TClassTree {
  Q_OBJECT
public:
  explicit TMaterialclassTree(QWidget* parent = nullptr);
};

class TProductclassTree : public TClassTree {
  Q_OBJECT
public:
  explicit TProductclassTree(QWidget* parent = nullptr);
};
