#pragma once
// The program's file dialogs. SQLite's locks are POSIX locks, which a process loses on a file as
// soon as it closes any descriptor of that file; a dialog that peeked into the database (or its
// -wal/-shm) to choose an icon would silently drop the locks of the open connection. These
// dialogs tell file types by name only and never open what they list.
#include <QAbstractFileIconProvider>
#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

// Icons and type names from the file name alone.
class TNameOnlyIconProvider : public QAbstractFileIconProvider {
public:
  QIcon icon(IconType type) const override;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

// A non-native dialog with the name-only icon provider. An empty `dir` starts in the user's
// home folder rather than the working folder, which is often the program's own, beside the
// database.
std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& caption, const QString& dir,
                                           const QString& filter);
