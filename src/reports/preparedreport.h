#pragma once
// A template merged with the data, ready to be printed, previewed and exported. The pages are
// laid out for each device anew (printer, PDF, images), so fonts keep their size in points; the
// page header and footer are painted on every page with its number, and a lines table's header
// row (the rows of its <thead>) repeats at the top of each page.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "reports/reportmerge.h"
#include "reports/reporttemplate.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

class TPreparedReport {
public:
  TPreparedReport(const TReportTemplate& tpl, const TReportData& data);
  ~TPreparedReport();

  const TReportTemplate& Template() const { return tpl_; }
  const QString& Html() const { return html_; }
  QTextDocument* Document() const { return doc_.get(); }  // laid out for the screen
  // Names nothing resolved and the warning line that lists them (empty when all is well).
  const QStringList& Unknown() const { return merge_->Unknown(); }
  QString Warning() const;

  // Prints on a printer or PDF writer set up by the caller (its page layout counts); returns
  // the number of pages.
  int Print(QPagedPaintDevice* device) const;
  void WritePdf(const QString& path) const;  // on the template's page
  QList<QImage> PageImages(int dpi) const;    // one picture per page, white paper
  void WriteOdf(const QString& path) const;   // the body as ODF text (no page header/footer)
  // The lines of the repeated row as a workbook: one column per field of that row, the field
  // captions as header. EError when the template has no lines row.
  void WriteLinesXlsx(const QString& path) const;

  // Draws the pages of this report laid out for one device.
  class Pages {
  public:
    Pages(const TPreparedReport& report, QPaintDevice* device, const QSizeF& paintSize);
    ~Pages();
    int Count() const;
    void Paint(QPainter& painter, int index) const;  // origin at the top left of the paint rect

  private:
    const TPreparedReport& report_;
    std::unique_ptr<QTextDocument> doc_;
    QPaintDevice* device_;
    QSizeF size_;
    double headerHeight_ = 0, footerHeight_ = 0, bodyHeight_ = 0;
  };

private:
  TReportTemplate tpl_;
  std::unique_ptr<TReportMerge> merge_;
  QString html_;
  std::unique_ptr<QTextDocument> doc_;
};
