/*
 * Writes the data exporter's files. WriteExport checks the captions, posts a pending edit and
 * picks a row writer: tab or comma text, or an HTML table. Each row is built as a string and
 * passed to TExportWriter, which encodes it to GBK into a buffer and writes the buffer to the
 * device once it reaches the flush size. A progress callback is consulted every ExportProgressStep
 * rows and can abort. ExportToFile wraps this in a QSaveFile that replaces the target only on
 * commit. The remaining functions supply the format table, dialog filters and file extensions.
 */
#include "tabular/textexport.h"

#include <algorithm>
#include <QSaveFile>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "tabular/gbkencoding.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Written to the device in pieces of about this size, so a large export does not sit in memory.
constexpr int kFlushBytes = 1 << 18;

bool isTextFormat(TExportFormat format) {
  // Excel is written as the same tab-separated text as Text; only the extension differs.
  return format == TExportFormat::Text || format == TExportFormat::Excel || format == TExportFormat::Csv;
}

QChar separatorOf(TExportFormat format) { return format == TExportFormat::Csv ? u',' : u'\t'; }

// Whether the value needs quotes to be read back as one value of one line.
bool needsQuotes(const QString& value, QChar separator) {
  // An empty value is never quoted.
  if (value.isEmpty()) return false;
  // In tab separated text a quote is only special at the start of a value.
  if (separator == u'\t' && value.front() == u'"') return true;
  for (QChar c : value) {
    if (c == separator || c == u'\r' || c == u'\n') return true;
    if (c == u'"' && separator != u'\t') return true;
  }
  return false;
}

// HTML text of a value: markup characters escaped, each line break (CR LF, CR or LF) a <br>.
QString htmlText(const QString& value) {
  const auto special = [](QChar c) {
    return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\r' || c == u'\n';
  };
  // Values without special characters are returned as they are, without building a copy.
  if (std::none_of(value.begin(), value.end(), special)) return value;
  QString out;
  out.reserve(value.size() + 8);
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    switch (c.unicode()) {
      case u'&': out += QLatin1String("&amp;"); break;
      case u'<': out += QLatin1String("&lt;"); break;
      case u'>': out += QLatin1String("&gt;"); break;
      case u'"': out += QLatin1String("&quot;"); break;
      case u'\r':
        // A CR LF pair is skipped as one break, so it gives a single <br>, not two.
        if (i + 1 < value.size() && value[i + 1] == u'\n') ++i;
        out += QLatin1String("<br>");
        break;
      case u'\n': out += QLatin1String("<br>"); break;
      default: out += c;
    }
  }
  return out;
}

class TExportWriter {
public:
  TExportWriter(QIODevice& device, TExportFormat format)
      : device_(device),
        format_(format),
        encoder_(format == TExportFormat::Html ? TGbkUnmappable::HtmlReference : TGbkUnmappable::Question) {}

  void Line(const QString& line) { Add(line + kLineEnd); }
  void Add(const QString& text) {
    encoder_.Encode(text, buffer_);
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  void Flush() {
    if (buffer_.isEmpty()) return;
    // A short write raises EError, and the unwritten bytes remain in the buffer.
    if (device_.write(buffer_) != buffer_.size())
      throw EError(QStringLiteral("写入文件时出错: %1").arg(device_.errorString()));
    buffer_.clear();
  }
  // Characters written as '?' (HTML keeps them as character references: nothing is lost).
  int Unencodable() const { return format_ == TExportFormat::Html ? 0 : encoder_.Replaced(); }

private:
  QIODevice& device_;
  TExportFormat format_;
  TGbkEncoder encoder_;
  QByteArray buffer_;
};

void writeTextRows(TDataSet& ds, const QList<int>& fields, const QStringList& captions, QChar separator,
                   TExportWriter& out, const TExportProgress& progress) {
  QString line;
  // Every value, the last one included, is followed by the separator, so a header of a and b reads
  // "a\tb\t".
  for (const QString& caption : captions) line += TextExportValue(caption, separator) + separator;
  out.Line(line);
  const int total = ds.RecordCount();
  for (int row = 0; row < total; ++row) {
    line.clear();
    for (int f : fields) {
      line += TextExportValue(ds.DisplayTextAt(row, f), separator);
      line += separator;
    }
    line += kLineEnd;
    out.Add(line);
    // At 4000, 8000 and so on the callback gets the rows done and the total; false ends the export
    // through Abort, leaving only a partial output behind.
    if (progress && (row + 1) % ExportProgressStep == 0 && !progress(row + 1, total)) Abort();
  }
}

void writeHtmlRows(TDataSet& ds, const QList<int>& fields, const QStringList& captions, TExportWriter& out,
                   const TExportProgress& progress) {
  for (const char* line :
       {"<html>", "<head>", kHtmlCharsetLine, "<title></title>", "</head>", "<body>", "<table>", "<tr>"})
    out.Line(QLatin1String(line));
  for (const QString& caption : captions) out.Line(HtmlExportCell(caption));
  out.Line(QStringLiteral("</tr>"));
  const int total = ds.RecordCount();
  QString block;
  for (int row = 0; row < total; ++row) {
    // Each row is built as one block of lines and handed to the writer in a single call.
    block = QStringLiteral("<tr>") + kLineEnd;
    for (int f : fields) {
      block += HtmlExportCell(ds.DisplayTextAt(row, f));
      block += kLineEnd;
    }
    block += QStringLiteral("</tr>") + kLineEnd;
    out.Add(block);
    if (progress && (row + 1) % ExportProgressStep == 0 && !progress(row + 1, total)) Abort();
  }
  // The closing tags go through the same buffer and are written out by the Flush in WriteExport.
  for (const char* line : {"</table>", "</body>", "</html>"}) out.Line(QLatin1String(line));
}

}  // namespace

const TExportFormatInfo& ExportFormatInfo(TExportFormat format) {
  static const TExportFormatInfo infos[] = {
      {QStringLiteral("文本文件 (*.txt)"), QStringLiteral("文本文件(*.txt)|*.txt"), QStringLiteral("txt")},
      {QStringLiteral("Microsoft Excel电子表格 (*.xls)"), QStringLiteral("Microsoft Excel 电子表格 (*.xls)|*.xls"),
       QStringLiteral("xls")},
      {QStringLiteral("网页 (*.html)"), QStringLiteral("网页文件(*.htm;*.html)|*.htm;*.html"), QStringLiteral("html")},
      {QStringLiteral("CSV文件 (*.csv)"), QStringLiteral("CSV文件(*.csv)|*.csv"), QStringLiteral("csv")},
  };
  // The enum values 0 to 3 index the table, so None (-1) and anything past Csv raise an error.
  const int i = int(format);
  if (i < 0 || i > 3) throw EError(QStringLiteral("未知的导出格式."));
  return infos[i];
}

QString FileDialogFilter(const QString& pipeFilter) {
  const qsizetype bar = pipeFilter.indexOf(u'|');
  // A filter without '|' is returned unchanged.
  if (bar < 0) return pipeFilter;
  QString description = pipeFilter.left(bar);
  // "网页文件(*.htm;*.html)|*.htm;*.html" gives the patterns "*.htm *.html".
  const QString patterns = pipeFilter.mid(bar + 1).split(u';', Qt::SkipEmptyParts).join(u' ');
  // The description already shows the patterns in brackets; the dialogs read them from there.
  const qsizetype open = description.lastIndexOf(u'(');
  // Only a bracket group at the very end is removed, and the result is rebuilt from the patterns
  // after the bar: "网页文件(*.htm *.html)".
  if (open >= 0 && description.endsWith(u')')) description.truncate(open);
  return description + u'(' + patterns + u')';
}

QString ChangeFileExt(const QString& fileName, const QString& ext) {
  // Both separator kinds count; with neither, max gives -1, so any dot in "a.txt" lies after it.
  const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
  const qsizetype dot = fileName.lastIndexOf(u'.');
  // A dot in a folder name is ignored: "d:\a.b\c" becomes "d:\a.b\c.html".
  const QString base = dot > slash ? fileName.left(dot) : fileName;
  return base + u'.' + ext;
}

QString TextExportValue(const QString& value, QChar separator) {
  if (!needsQuotes(value, separator)) return value;
  QString quoted = value;
  // In CSV, `a,"b"` becomes `"a,""b"""`.
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return u'"' + quoted + u'"';
}

QString HtmlExportCell(const QString& value) {
  return QStringLiteral("<td nowrap>") + htmlText(value) + QStringLiteral("&nbsp;</td>");
}

TExportResult WriteExport(TDataSet& ds, const QList<int>& fields, const QStringList& captions,
                          TExportFormat format, QIODevice& device, const TExportProgress& progress) {
  // The check runs before the writer is created, so nothing is written for mismatched lists.
  if (captions.size() != fields.size()) throw EError(QStringLiteral("导出列的标题与字段数不符."));
  // Only an open dataset is asked to leave edit mode; a closed one is exported with its
  // RecordCount.
  if (ds.Active()) ds.CheckBrowseMode();
  TExportWriter out(device, format);
  if (isTextFormat(format))
    writeTextRows(ds, fields, captions, separatorOf(format), out, progress);
  else if (format == TExportFormat::Html)
    writeHtmlRows(ds, fields, captions, out, progress);
  else
    throw EError(QStringLiteral("必须指定要导出的格式."));
  out.Flush();
  // Unencodable is always 0 for HTML, because nothing there is replaced.
  return {ds.RecordCount(), out.Unencodable()};
}

TExportResult ExportToFile(TDataSet& ds, const QList<int>& fields, const QStringList& captions,
                           TExportFormat format, const QString& fileName, const TExportProgress& progress) {
  // QSaveFile writes to a separate file and replaces fileName only at commit.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EError(QStringLiteral("无法创建文件 %1: %2").arg(fileName, file.errorString()));
  // If WriteExport throws, the QSaveFile is destroyed without commit and the existing file stays
  // as it was.
  const TExportResult result = WriteExport(ds, fields, captions, format, file, progress);  // raises: file dropped
  if (!file.commit()) throw EError(QStringLiteral("无法写入文件 %1: %2").arg(fileName, file.errorString()));
  return result;
}

QStringList ExportCaptions(const TDataSet& ds, const QList<int>& fields) {
  QStringList captions;
  // Each index in fields must name an existing field, since the pointer from Fields is used
  // without a check.
  for (int f : fields) captions << ds.Fields(f)->DisplayLabel();
  return captions;
}
