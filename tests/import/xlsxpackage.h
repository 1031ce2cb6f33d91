#pragma once
// Small .xlsx packages written in the test, for workbooks no spreadsheet program would write:
// only the parts the reader needs, each worksheet given as the rows inside <sheetData>.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

// Writes the package to `path`. The workbook lists one sheet "表1", "表2", ... per entry of
// `listed`, each naming the worksheet it shows (an index into `worksheets`); by default every
// worksheet once. `sharedStrings`, when given, is the whole shared-string part.
inline QString WriteXlsxPackage(const QString& path, const QList<QByteArray>& worksheets, QList<int> listed = {},
                                const QByteArray& sharedStrings = QByteArray()) {
  if (listed.isEmpty())
    for (int i = 0; i < worksheets.size(); ++i) listed << i;
  QByteArray sheets, relations;
  for (int i = 0; i < listed.size(); ++i)
    sheets += QStringLiteral("<sheet name=\"表%1\" sheetId=\"%1\" r:id=\"rId%2\"/>")
                  .arg(i + 1)
                  .arg(listed[i] + 1)
                  .toUtf8();
  QList<QPair<QByteArray, QByteArray>> parts;
  for (int i = 0; i < worksheets.size(); ++i) {
    relations += QStringLiteral("<Relationship Id=\"rId%1\" Target=\"worksheets/sheet%1.xml\"/>").arg(i + 1).toUtf8();
    parts << qMakePair(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1).toUtf8(),
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
                           worksheets[i] + "</sheetData></worksheet>");
  }
  parts << qMakePair(QByteArray("xl/workbook.xml"),
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
                         sheets + "</sheets></workbook>");
  parts << qMakePair(QByteArray("xl/_rels/workbook.xml.rels"),
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                         relations + "</Relationships>");
  if (!sharedStrings.isEmpty()) parts << qMakePair(QByteArray("xl/sharedStrings.xml"), sharedStrings);

  QFile::remove(path);
  zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  EXPECT_NE(zip, nullptr) << path.toStdString();
  if (!zip) return path;
  for (const auto& [name, data] : parts) {
    EXPECT_EQ(zipOpenNewFileInZip(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9),
              ZIP_OK);
    zipWriteInFileInZip(zip, data.constData(), unsigned(data.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  return path;
}

// An inline text cell.
inline QByteArray TextCell(const char* ref, const QString& text) {
  return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(QLatin1String(ref), text).toUtf8();
}

// Row 1 titled A1, B1, ... J1 and one cell far down (A100000): within what one read may take,
// but not twenty times over.
inline QByteArray TenTitlesAndAFarCell() {
  QByteArray rows = "<row r=\"1\">";
  for (const char* ref : {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1", "I1", "J1"}) rows += TextCell(ref, ref);
  return rows + "</row><row r=\"100000\">" + TextCell("A100000", QStringLiteral("末")) + "</row>";
}

// One title over one value.
inline QByteArray TitleOverValue(const QString& title, const QString& value) {
  return "<row r=\"1\">" + TextCell("A1", title) + "</row><row r=\"2\">" + TextCell("A2", value) + "</row>";
}

// A title in the last column and a cell in row 1220: a few hundred bytes that would lay out as
// twenty million cells.
inline QByteArray FarTitleAndFarCell() {
  return "<row r=\"1\">" + TextCell("A1", QStringLiteral("编码")) + TextCell("XFD1", QStringLiteral("尾")) +
         "</row><row r=\"1220\">" + TextCell("A1220", QStringLiteral("远")) + "</row>";
}
