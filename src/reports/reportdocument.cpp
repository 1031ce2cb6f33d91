/*
 * A text document for reports with a fixed list of CJK font families at 10.5 points and no undo
 * history. It decodes base64 image data URLs itself, so pictures embedded as data URLs need no
 * files.
 */
#include "reports/reportdocument.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QMimeDatabase>
#include <QUrl>

TReportDocument::TReportDocument(QObject* parent) : QTextDocument(parent) {
  QFont font(QStringList{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                         QStringLiteral("Droid Sans Fallback")});
  font.setPointSizeF(10.5);
  setDefaultFont(font);
  setUndoRedoEnabled(false);
}

QString TReportDocument::ImageDataUrl(const QString& file) {
  QFile f(file);
  // Returns an empty string when the file cannot be read or is not an image. The MIME type comes
  // from the bytes, not from the file name.
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = f.readAll();
  if (QImage::fromData(bytes).isNull()) return QString();
  const QString mime = QMimeDatabase().mimeTypeForData(bytes).name();
  return QStringLiteral("data:%1;base64,%2").arg(mime, QString::fromLatin1(bytes.toBase64()));
}

QVariant TReportDocument::loadResource(int type, const QUrl& name) {
  // Only image requests with the data scheme are handled here; anything else, or a decode that
  // fails, goes to the base loader.
  if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("data")) {
    const QString text = name.toString(QUrl::FullyEncoded);
    const int comma = text.indexOf(u',');
    // The text before the first comma must end in ";base64".
    if (comma > 0 && text.left(comma).endsWith(QLatin1String(";base64"))) {
      // The payload is percent-decoded before base64 decoding, because the URL text was taken
      // fully encoded.
      const QImage image = QImage::fromData(QByteArray::fromBase64(QUrl::fromPercentEncoding(text.mid(comma + 1).toLatin1()).toLatin1()));
      if (!image.isNull()) return image;
    }
  }
  return QTextDocument::loadResource(type, name);
}
