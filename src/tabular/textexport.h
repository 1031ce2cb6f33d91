#pragma once
// The data exporter's file writers: chosen fields of every visible row of a working copy, as tab
// separated text (".txt", and the same text under ".xls"), an HTML table or comma separated
// values, in GBK, lines ended with CR LF.
//
// Values that would break the line structure are protected: in the text formats a value holding
// the separator, a quote or a line break is put in double quotes with its quotes doubled (the way
// spreadsheet programs read such files); in HTML the markup characters are escaped and line
// breaks become <br>. Characters GBK cannot hold are counted (so the user can be told): in HTML
// they are written as character references and nothing is lost, in the text formats they
// become '?'.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class TDataSet;

enum class TExportFormat { None = -1, Text = 0, Excel = 1, Html = 2, Csv = 3 };

struct TExportFormatInfo {
  QString Caption;       // the item of the format choice
  QString DialogFilter;  // "description|*.a;*.b"
  QString DefaultExt;    // without the dot
};

// The four formats in the order the format choice lists them.
const TExportFormatInfo& ExportFormatInfo(TExportFormat format);
// "网页文件(*.htm;*.html)|*.htm;*.html" in the form the file dialogs take: "网页文件(*.htm *.html)".
QString FileDialogFilter(const QString& pipeFilter);
// The name with its extension replaced by `ext` (added when it has none); "d:\a.txt" → "d:\a.html".
QString ChangeFileExt(const QString& fileName, const QString& ext);

// The line after "<head>" of every exported web page. The bytes are GBK; a browser that is not
// told so takes them for UTF-8 and shows garbage.
inline constexpr char kHtmlCharsetLine[] = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">";

// One line of each format, without the line end (exposed for the tests and the grid's export).
QString TextExportValue(const QString& value, QChar separator);  // quoted when needed
QString HtmlExportCell(const QString& value);                    // "<td nowrap>" ... "&nbsp;</td>"

struct TExportResult {
  int Rows = 0;         // records written
  int Unencodable = 0;  // characters GBK cannot hold ('?' in the text formats)
};

// Called every `ExportProgressStep` rows with the rows written so far; false cancels the export.
using TExportProgress = std::function<bool(int done, int total)>;
constexpr int ExportProgressStep = 4000;

// Writes the fields `fields` (indexes, in this order) of every visible row of `ds` under the
// captions `captions` (same length) into `device`. A pending edit is posted first; the current
// record does not move. Raises EError when the device refuses to write and EAbort when the
// progress callback cancels.
TExportResult WriteExport(TDataSet& ds, const QList<int>& fields, const QStringList& captions,
                          TExportFormat format, QIODevice& device, const TExportProgress& progress = {});

// The same into the file `fileName`, created new; an existing file is replaced only once the new
// one is complete, so a failed or cancelled export leaves it as it was.
TExportResult ExportToFile(TDataSet& ds, const QList<int>& fields, const QStringList& captions,
                           TExportFormat format, const QString& fileName, const TExportProgress& progress = {});

// The field captions of the export: each field's display label.
QStringList ExportCaptions(const TDataSet& ds, const QList<int>& fields);
