// Feeds arbitrary bytes to the .xls reader (compound file + BIFF8 records). A file it cannot read
// must raise EError; nothing may crash, hang or allocate without bound. Seed it with
// tests/import/fixtures/materials.xls.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "data/errors.h"
#include "masterdata/xlsreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ReadXlsWorkbook(QByteArray(reinterpret_cast<const char*>(data), int(size)), "fuzz.xls");
  } catch (const EError&) {
  }
  return 0;
}
