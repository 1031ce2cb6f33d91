/*
 * Builds the grid's two exports from a dataset read row by row by position. WriteHtmlTable streams
 * a page through a GBK writer, one tag or cell per line. WriteExcelTempFile reserves a unique name
 * in the temporary folder and hands WriteXlsxTextTable a callback that fetches each cell on
 * demand. In both exports the rows come only from an open dataset, and the captions are written in
 * every case.
 */
#include "tabular/gridexport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "tabular/textexport.h"
#include "tabular/xlsxexport.h"
#include "tabular/gbkwriter.h"

namespace {

// The trailing &nbsp; means even an empty value yields a cell with some content.
void cell(TGbkWriter& out, QStringView text) {
  out.Append(u"<td nowrap>");
  out.AppendHtmlEscaped(text);
  out.Append(u"&nbsp;</td>");
  out.EndLine();
}

}  // namespace

int WriteHtmlTable(const QString& path, const QStringList& captions, const TDataSet* ds, const QList<int>& fields) {
  TGbkWriter out(path, TGbkUnmappable::HtmlReference);
  for (const char* line :
       {"<html>", "<head>", kHtmlCharsetLine, "<title></title>", "</head>", "<body>", "<table>", "<tr>"})
    out.WriteLine(QString::fromLatin1(line));
  for (const QString& caption : captions) cell(out, caption);
  out.WriteLine(u"</tr>");
  // A null or closed dataset gives zero rows, so the page holds only the caption row.
  const int rows = ds && ds->Active() ? ds->RecordCount() : 0;
  for (int r = 0; r < rows; ++r) {
    out.WriteLine(u"<tr>");
    for (int f : fields) cell(out, ds->DisplayTextAt(r, f));
    out.WriteLine(u"</tr>");
  }
  for (const char16_t* line : {u"</table>", u"</body>", u"</html>"}) out.WriteLine(line);
  out.Commit();
  return out.Replaced();
}

QString WriteExcelTempFile(const QString& sheetName, const QStringList& captions, const QList<int>& widthsPx,
                           const TDataSet* ds, const QList<int>& fields) {
  QTemporaryFile file(QDir::temp().filePath(XlsxSheetName(sheetName) + QStringLiteral("_XXXXXX.xlsx")));
  // Without this, destroying the QTemporaryFile on return would delete the file.
  file.setAutoRemove(false);
  if (!file.open()) throw EError(QStringLiteral("无法在临时文件夹 %1 中建立文件.").arg(QDir::tempPath()));
  const QString path = file.fileName();
  // The file only reserves the name: WriteXlsxTextTable writes beside it as name.part, then
  // removes it and renames the part file over it.
  file.close();
  TXlsxTable table;
  table.SheetName = sheetName;
  table.Header = captions;
  table.WidthsPx = widthsPx;
  table.RowCount = ds && ds->Active() ? ds->RecordCount() : 0;
  // The lambda captures ds and fields by reference, which is sound because it runs only inside
  // WriteXlsxTextTable below; fields needs at least as many entries as captions, since column runs
  // over the header.
  table.Cell = [&](int row, int column) { return ds->DisplayTextAt(row, fields.at(column)); };
  try {
    WriteXlsxTextTable(path, table);
  } catch (...) {
    QFile::remove(path);  // no half-written or empty workbook is left behind
    throw;
  }
  return path;
}
