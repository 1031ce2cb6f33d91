#pragma once
// The rich-text document of a report: images of a template travel inside it as data: URLs, so a
// template is one self-contained piece of text in the database or in a file.
#include <QTextDocument>

class TReportDocument : public QTextDocument {
  Q_OBJECT
public:
  explicit TReportDocument(QObject* parent = nullptr);

  // "data:image/png;base64,..." for the image in `file`; empty when it cannot be read.
  static QString ImageDataUrl(const QString& file);

protected:
  QVariant loadResource(int type, const QUrl& name) override;
};
