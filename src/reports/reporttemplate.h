#pragma once
// A report template as it is stored (report.Fr3File, or a .mrt file): an HTML document in Qt's
// rich-text subset whose head carries what rich text itself cannot hold - the page set-up and
// the one-line page header and footer printed on every page. A browser opens the file as it is.
#include <QByteArray>
#include <QPageLayout>
#include <QString>

struct TReportTemplate {
  QString Body;    // the HTML document (fields in square brackets)
  QString Header;  // text of the page header, may name fields, e.g. "[u_Company]"
  QString Footer;  // text of the page footer, e.g. "第[Page]页 共[Pages]页"
  QPageLayout Page = DefaultPage();

  bool IsEmpty() const { return Body.trimmed().isEmpty(); }

  // Reads stored bytes (UTF-8); empty bytes give an empty template on the default page.
  static TReportTemplate FromBytes(const QByteArray& bytes);
  QByteArray ToBytes() const;

  static QPageLayout DefaultPage();  // A4 portrait, 15 mm margins
};

// The file extension of templates on disk and the file dialogs' filter naming it.
inline constexpr char kTemplateSuffix[] = "mrt";
QString TemplateFileFilter();
