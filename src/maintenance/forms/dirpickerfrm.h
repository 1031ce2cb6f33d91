#pragma once
// TDirPickerFrm: "选择目录": the folders of this machine as a tree, the chosen one shown below.
#include "ui/base/tadlgfrm.h"

class QFileSystemModel;
class QLabel;
class QTreeView;

class TDirPickerFrm : public TADlgFrm {
  Q_OBJECT
public:
  explicit TDirPickerFrm(QWidget* parent = nullptr);

  // Opens on `path` when it exists; otherwise the tree stays at its start, without a message.
  void SetPath(const QString& path);
  QString Directory() const;  // the chosen directory, with a trailing "/"

private:
  void choose(const QModelIndex& index);

  QFileSystemModel* model_;
  QTreeView* tree_;
  QLabel* lblDir1_;
};

// The picker started with `path`; the chosen directory after OK, otherwise `path` unchanged.
QString PickDirectory(QWidget* parent, const QString& path);
