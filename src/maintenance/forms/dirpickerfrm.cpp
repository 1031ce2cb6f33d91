/*
 * Shows a folder-only tree over a QFileSystemModel rooted at the file-system root. Each change of
 * the current item writes that folder, normalized with a trailing "/", into the label, and the
 * label's text is what Directory returns. SetPath moves the tree to a starting folder, and
 * PickDirectory runs the dialog and falls back to the given path.
 */
#include "maintenance/forms/dirpickerfrm.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "maintenance/backupplan.h"
#include "ui/base/filedialogs.h"
#include "ui/base/runmodal.h"

TDirPickerFrm::TDirPickerFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("DirPickerFrm"));
  setWindowTitle(QStringLiteral("选择目录"));
  auto* layout = new QVBoxLayout(ContentArea());
  layout->setContentsMargins(12, 12, 12, 8);
  auto* prompt = new QLabel(QStringLiteral("请选择备份目录"), ContentArea());
  prompt->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(prompt);
  model_ = new QFileSystemModel(this);
  // Folders only, and told by name: nothing in them is opened to choose an icon.
  static TNameOnlyIconProvider icons;
  model_->setIconProvider(&icons);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QDir::rootPath());
  tree_ = new QTreeView(ContentArea());
  tree_->setObjectName(QStringLiteral("DirectoryListBox1"));
  tree_->setModel(model_);
  // Only the name column stays visible; the model's other columns are hidden.
  for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
  tree_->header()->hide();
  tree_->setMinimumSize(360, 300);
  layout->addWidget(tree_, 1);
  lblDir1_ = new QLabel(ContentArea());
  lblDir1_->setObjectName(QStringLiteral("lblDir1"));
  layout->addWidget(lblDir1_);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { choose(current); });
  // Starts at the home folder; PickDirectory then moves to the caller's path when it exists.
  SetPath(QDir::homePath());
}

void TDirPickerFrm::SetPath(const QString& path) {
  QString dir = NormalizedBackDir(path);
  // Drops the "/" that NormalizedBackDir appended, except for the lone root "/", e.g. "/home/a/"
  // becomes "/home/a".
  if (dir.size() > 1) dir.chop(1);
  const QFileInfo info(dir);
  // An empty or missing folder leaves the tree and the label as they are.
  if (dir.isEmpty() || !info.isDir()) return;
  const QModelIndex index = model_->index(info.absoluteFilePath());
  if (!index.isValid()) return;
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  // Called directly as well, because no currentChanged fires when the index was already current,
  // and the label must still be set.
  choose(index);
}

void TDirPickerFrm::choose(const QModelIndex& index) {
  if (index.isValid()) lblDir1_->setText(NormalizedBackDir(model_->filePath(index)));
}

QString TDirPickerFrm::Directory() const { return lblDir1_->text(); }

QString PickDirectory(QWidget* parent, const QString& path) {
  TDirPickerFrm picker(parent);
  picker.SetPath(path);
  return RunModal(&picker) == QDialog::Accepted && !picker.Directory().isEmpty() ? picker.Directory() : path;
}
