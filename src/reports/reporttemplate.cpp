/*
 * Converts a TReportTemplate to and from its stored HTML, where the page layout, header and footer
 * travel as three meta tags with fixed names. FromBytes decodes UTF-8, strips those tags from the
 * body and reads them back. ToBytes strips any stale copies from Body and inserts fresh ones into
 * the head; it creates a head, or a whole html skeleton, when the body has none.
 */
#include "reports/reporttemplate.h"

#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>

namespace {

const QString kPageMeta = QStringLiteral("mochuan-page");
const QString kHeaderMeta = QStringLiteral("mochuan-header");
const QString kFooterMeta = QStringLiteral("mochuan-footer");

QString unescapeAttribute(QString s) {
  s.replace(QLatin1String("&quot;"), QLatin1String("\""));
  s.replace(QLatin1String("&lt;"), QLatin1String("<"));
  s.replace(QLatin1String("&gt;"), QLatin1String(">"));
  // &amp; is undone last, so escaped text such as "&amp;lt;" comes back as "&lt;" and not "<".
  // This mirrors toHtmlEscaped in metaTag.
  s.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return s;
}

QString metaContent(const QString& html, const QString& name) {
  // Matches only the layout that metaTag writes, with name before content in double quotes; a
  // missing tag gives a null string.
  const QRegularExpression re(QStringLiteral("<meta\\s+name=\"%1\"\\s+content=\"([^\"]*)\"").arg(name));
  const auto m = re.match(html);
  return m.hasMatch() ? unescapeAttribute(m.captured(1)) : QString();
}

QString metaTag(const QString& name, const QString& content) {
  return QStringLiteral("<meta name=\"%1\" content=\"%2\" />").arg(name, content.toHtmlEscaped());
}

// "A4 portrait 15 15 15 15": page size id, orientation, margins left top right bottom in mm.
QString pageText(const QPageLayout& page) {
  // A4 portrait with 15 mm margins is written as "210x297 portrait 15 15 15 15", taking the width
  // and height of the page size itself.
  const QMarginsF m = page.margins(QPageLayout::Millimeter);
  const QSizeF size = page.pageSize().size(QPageSize::Millimeter);
  return QStringLiteral("%1x%2 %3 %4 %5 %6 %7")
      .arg(size.width())
      .arg(size.height())
      .arg(page.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
      .arg(m.left())
      .arg(m.top())
      .arg(m.right())
      .arg(m.bottom());
}

QPageLayout pageFromText(const QString& text) {
  const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
  // Anything other than six parts, or a non-positive width or height, falls back to the default
  // page. FuzzyMatch snaps sizes close to a standard size onto that size.
  if (parts.size() != 6) return TReportTemplate::DefaultPage();
  const QStringList wh = parts[0].split(u'x');
  const double w = wh.value(0).toDouble(), h = wh.value(1).toDouble();
  if (w <= 0 || h <= 0) return TReportTemplate::DefaultPage();
  const QPageSize size(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  const auto orientation = parts[1] == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait;
  const QMarginsF margins(parts[2].toDouble(), parts[3].toDouble(), parts[4].toDouble(), parts[5].toDouble());
  return QPageLayout(size, orientation, margins, QPageLayout::Millimeter);
}

// The body without our own meta tags (they are written anew on saving).
QString withoutOwnMeta(QString html) {
  // Trailing whitespace is removed too, so repeated saves do not pile up tags or blank lines.
  static const QRegularExpression re(QStringLiteral("<meta\\s+name=\"mochuan-[a-z]+\"[^>]*>\\s*"));
  return html.remove(re);
}

}  // namespace

QPageLayout TReportTemplate::DefaultPage() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

TReportTemplate TReportTemplate::FromBytes(const QByteArray& bytes) {
  TReportTemplate t;
  if (bytes.isEmpty()) return t;
  const QString html = QString::fromUtf8(bytes);
  t.Body = withoutOwnMeta(html);
  t.Header = metaContent(html, kHeaderMeta);
  t.Footer = metaContent(html, kFooterMeta);
  const QString page = metaContent(html, kPageMeta);
  if (!page.isEmpty()) t.Page = pageFromText(page);
  return t;
}

QByteArray TReportTemplate::ToBytes() const {
  const QString meta = metaTag(kPageMeta, pageText(Page)) + metaTag(kHeaderMeta, Header) + metaTag(kFooterMeta, Footer);
  QString html = withoutOwnMeta(Body);
  // The meta tags go right after "<head>". With only "<html ...>", a head is made after its ">";
  // otherwise the body is wrapped in a new document.
  const int head = html.indexOf(QLatin1String("<head>"), 0, Qt::CaseInsensitive);
  const int open = html.indexOf(QLatin1String("<html"), 0, Qt::CaseInsensitive);
  const int openEnd = open >= 0 ? html.indexOf(u'>', open) : -1;
  if (head >= 0) {
    html.insert(head + 6, meta);
  } else if (openEnd >= 0) {
    html.insert(openEnd + 1, QStringLiteral("<head>") + meta + QStringLiteral("</head>"));
  } else {
    html = QStringLiteral("<html><head>") + meta + QStringLiteral("</head><body>") + html +
           QStringLiteral("</body></html>");
  }
  return html.toUtf8();
}

QString TemplateFileFilter() {
  return QStringLiteral("报表样式文件 (*.%1);;所有文件 (*)").arg(QLatin1String(kTemplateSuffix));
}
