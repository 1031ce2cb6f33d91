/*
 * Supplies a file-dialog icon provider that takes icons and type labels from file names through
 * the MIME database, and a factory that builds non-native dialogs sharing one such provider.
 * Nothing here opens or reads a listed file.
 */
#include "ui/base/filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>

namespace {

QMimeType mimeTypeByName(const QFileInfo& info) {
  static const QMimeDatabase database;
  // MatchExtension looks at the name only, whereas the default mode may read the file's contents.
  return database.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

}  // namespace

QIcon TNameOnlyIconProvider::icon(IconType type) const {
  QStyle* style = QApplication::style();
  switch (type) {
    case Folder: return style->standardIcon(QStyle::SP_DirIcon);
    case Drive: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Computer: return style->standardIcon(QStyle::SP_ComputerIcon);
    default: return style->standardIcon(QStyle::SP_FileIcon);
  }
}

QIcon TNameOnlyIconProvider::icon(const QFileInfo& info) const {
  if (info.isDir()) return icon(Folder);
  const QMimeType mime = mimeTypeByName(info);
  // Falls back from the type's own theme icon to its generic one, then to the style's plain file
  // icon.
  return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
}

QString TNameOnlyIconProvider::type(const QFileInfo& info) const {
  if (info.isDir()) return QStringLiteral("文件夹");
  const QMimeType mime = mimeTypeByName(info);
  // An unknown extension gives the default type, so "data.xyz" is labelled "XYZ 文件" and a name
  // without a suffix just "文件".
  if (mime.isDefault()) {
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("文件") : QStringLiteral("%1 文件").arg(suffix.toUpper());
  }
  return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& caption, const QString& dir,
                                           const QString& filter) {
  // Static so that it outlives every dialog that points to it.
  static TNameOnlyIconProvider provider;  // the dialog does not own its provider
  auto dialog = std::make_unique<QFileDialog>(parent, caption, dir.isEmpty() ? QDir::homePath() : dir, filter);
  // A native dialog would run the desktop's own file chooser inside this process, which reads
  // files to guess their types.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setIconProvider(&provider);
  return dialog;
}
