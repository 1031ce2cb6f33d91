// Feeds arbitrary bytes to the .xlsx reader. minizip reads from a file, so each input is written
// to one temporary file first. Input that starts as a zip is taken as the package itself (this
// mostly exercises the zip layer, since a mutated entry fails its checksum). Any other input is
// split at the byte 0x01 into the workbook, its relationships, the shared strings, the styles
// and one sheet, which are packed into a valid package, so that mutations reach the XML readers.
// A package it cannot read must raise EError; nothing may crash, hang or allocate without bound.
// Seeds: tests/import/fixtures/*.xlsx, and those parts joined by 0x01.
#include <minizip/zip.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "data/errors.h"
#include "masterdata/xlsxreader.h"

namespace {

void packParts(const QString& path, const QByteArray& input) {
  static const char* const names[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                      "xl/sharedStrings.xml", "xl/styles.xml",
                                      "xl/worksheets/sheet1.xml"};
  const QList<QByteArray> parts = input.split('\x01');
  zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (!zip) return;
  for (int i = 0; i < 5 && i < parts.size(); ++i) {
    if (zipOpenNewFileInZip(zip, names[i], nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK)
      break;
    zipWriteInFileInZip(zip, parts[i].constData(), unsigned(parts[i].size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static const QString path = dir.filePath("fuzz.xlsx");
  const QByteArray input(reinterpret_cast<const char*>(data), int(size));
  QFile::remove(path);
  if (input.startsWith("PK")) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(input);
  } else {
    packParts(path, input);
  }
  try {
    ReadXlsxWorkbook(path);
  } catch (const EError&) {
  }
  return 0;
}
