/*
 * Merges a template with the report data once, into HTML and a screen document. The same HTML is
 * then laid out again for each output device through Pages, which cuts the body into page-high
 * slices and paints the header and footer bands around each slice. Print drives a paged device one
 * page at a time. The PDF writer reuses Print, and the image export reuses Pages on an image of
 * the page's resolution. The ODF and workbook exports work from the screen document and from the
 * merge's line data set.
 */
#include "reports/preparedreport.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocumentWriter>

#include "data/errors.h"
#include "data/workcopy/dataset.h"
#include "reports/reportdocument.h"
#include "tabular/xlsxexport.h"

namespace {

// Uses the document's default family at 9 points, bound to the device, so the metrics match the
// device's resolution.
QFont marginFont(const QTextDocument& doc, QPaintDevice* device) {
  QFont font(doc.defaultFont(), device);
  font.setPointSizeF(9);
  return font;
}

}  // namespace

TPreparedReport::TPreparedReport(const TReportTemplate& tpl, const TReportData& data)
    : tpl_(tpl), merge_(std::make_unique<TReportMerge>(data)) {
  // The merge object is kept after the body is merged, because the header and footer are merged
  // again on each page with its number and the page count.
  html_ = merge_->MergeHtml(tpl.Body);
  // Page header and footer are merged on every page; merging them once here lists their
  // unknown names with the body's.
  merge_->MergeText(tpl.Header);
  merge_->MergeText(tpl.Footer);
  // This document is for the screen only, since each device lays out its own copy in Pages.
  doc_ = std::make_unique<TReportDocument>();
  doc_->setHtml(html_);
}

TPreparedReport::~TPreparedReport() = default;

QString TPreparedReport::Warning() const {
  if (Unknown().isEmpty()) return QString();
  // For example, the unknown names A and B end the line with "A, B".
  return QStringLiteral("报表样式中有无法识别的名称(显示为 [?名称]): %1").arg(Unknown().join(QStringLiteral(", ")));
}

TPreparedReport::Pages::Pages(const TPreparedReport& report, QPaintDevice* device, const QSizeF& paintSize)
    : report_(report), doc_(std::make_unique<TReportDocument>()), device_(device), size_(paintSize) {
  // The layout is bound to the device before setHtml, so font sizes in points resolve at that
  // device's resolution.
  doc_->documentLayout()->setPaintDevice(device);
  doc_->setHtml(report.html_);
  const QFontMetricsF metrics(marginFont(*doc_, device), device);
  const double gap = metrics.height() * 0.8;
  // A band exists only when its template text is not blank after trimming, and it is one text line
  // high plus a gap of 0.8 of a line.
  if (!report.tpl_.Header.trimmed().isEmpty()) headerHeight_ = metrics.height() + gap;
  if (!report.tpl_.Footer.trimmed().isEmpty()) footerHeight_ = metrics.height() + gap;
  // The body is the paint height less both bands, but at least 1. For example, a paint height of
  // 1000 with 30-high bands leaves 940 per page.
  bodyHeight_ = std::max(1.0, size_.height() - headerHeight_ - footerHeight_);
  // Setting the page size makes the document paginate, and Count reads the resulting page count.
  doc_->setPageSize(QSizeF(size_.width(), bodyHeight_));
}

TPreparedReport::Pages::~Pages() = default;

int TPreparedReport::Pages::Count() const { return doc_->pageCount(); }

void TPreparedReport::Pages::Paint(QPainter& painter, int index) const {
  const int count = Count();
  // The save and restore pair keeps this page's font, pen, transform and clip from carrying over
  // to the next page.
  painter.save();
  painter.setFont(marginFont(*doc_, device_));
  painter.setPen(QColor(80, 80, 80));
  if (headerHeight_ > 0)
    painter.drawText(QRectF(0, 0, size_.width(), headerHeight_), Qt::AlignHCenter | Qt::AlignTop,
                     report_.merge_->MergeText(report_.tpl_.Header, index + 1, count));
  if (footerHeight_ > 0)
    painter.drawText(QRectF(0, size_.height() - footerHeight_, size_.width(), footerHeight_),
                     Qt::AlignHCenter | Qt::AlignBottom, report_.merge_->MergeText(report_.tpl_.Footer, index + 1, count));
  // With a header of 30, a body of 940 and index 2, the shift is 30 - 1880 = -1850, so document y
  // 1880 lands right under the header band. The clip set below is in the shifted coordinates and
  // keeps only document y 1880 to 2820.
  painter.translate(0, headerHeight_ - index * bodyHeight_);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(0, index * bodyHeight_, size_.width(), bodyHeight_);
  // Text is forced to black whatever the application palette is.
  context.palette.setColor(QPalette::Text, Qt::black);
  painter.setClipRect(context.clip);
  doc_->documentLayout()->draw(&painter, context);
  painter.restore();
}

int TPreparedReport::Print(QPagedPaintDevice* device) const {
  // The pages are laid out for the device's own width and height, so the caller's page layout
  // decides the paint area.
  const Pages pages(*this, device, QSizeF(device->width(), device->height()));
  QPainter painter(device);
  if (!painter.isActive()) throw EError(QStringLiteral("无法开始打印."));
  for (int i = 0; i < pages.Count(); ++i) {
    // The painter already stands on the first page, so a new page is started only before each
    // later page.
    if (i > 0) device->newPage();
    pages.Paint(painter, i);
  }
  return pages.Count();
}

void TPreparedReport::WritePdf(const QString& path) const {
  QPdfWriter writer(path);
  writer.setPageLayout(tpl_.Page);
  // The PDF gets the template's page at 600 dpi, and Print lays the body out anew for that
  // resolution.
  writer.setResolution(600);
  writer.setCreator(QStringLiteral("墨川生产管理系统"));
  Print(&writer);
}

QList<QImage> TPreparedReport::PageImages(int dpi) const {
  // The full page size sets the image's size, while the paint rect gives the layout size and the
  // margin offset.
  const QRect full = tpl_.Page.fullRectPixels(dpi);
  const QRect paint = tpl_.Page.paintRectPixels(dpi);
  QImage probe(full.size(), QImage::Format_RGB32);
  // The dots per metre are set to match the dpi, for example 150 / 0.0254 ≈ 5906, so Pages
  // measures fonts at that resolution.
  probe.setDotsPerMeterX(qRound(dpi / 0.0254));
  probe.setDotsPerMeterY(qRound(dpi / 0.0254));
  const Pages pages(*this, &probe, paint.size());
  QList<QImage> out;
  for (int i = 0; i < pages.Count(); ++i) {
    // Each page starts as a white copy of the probe. The painter moves to the paint rect's top
    // left, leaving the margins blank.
    QImage image = probe.copy();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(paint.topLeft());
    pages.Paint(painter, i);
    painter.end();
    out << image;
  }
  return out;
}

void TPreparedReport::WriteOdf(const QString& path) const {
  QTextDocumentWriter writer(path, "odf");
  // The screen document is written as it stands, so the page header and footer are not part of the
  // file. A failed write throws EError.
  if (!writer.write(doc_.get())) throw EError(QStringLiteral("无法写入文件 %1.").arg(path));
}

void TPreparedReport::WriteLinesXlsx(const QString& path) const {
  // The merge supplies the lines row's data set and fields, and both are required.
  const TDataSet* set = merge_->LineDataSet();
  const QList<TField*> fields = merge_->LineFields();
  if (!set || fields.isEmpty()) throw EError(QStringLiteral("此报表样式没有明细行."));
  TXlsxTable table;
  table.SheetName = QStringLiteral("明细");
  for (const TField* f : fields) table.Header << f->DisplayLabel();
  table.RowCount = set->RecordCount();
  // Cells are produced on demand: each one takes the field at its column, reads the value by row
  // and field index, and formats it with the field's display format.
  table.Cell = [&](int row, int column) {
    const TField* f = fields[column];
    return TField::FormatValue(f->DataType(), set->ValueAt(row, f->Index()), f->DisplayFormat());
  };
  WriteXlsxTextTable(path, table);
}
