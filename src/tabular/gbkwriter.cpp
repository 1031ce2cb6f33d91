/*
 * Writes a text file in GBK through a save file. Lines collect in a pending text buffer, which
 * flush converts in chunks with the encoder and writes out. Commit flushes the rest and replaces
 * the file.
 */
#include "tabular/gbkwriter.h"

#include "data/errors.h"

namespace {

constexpr int kChunk = 64 * 1024;  // characters converted at a time

}  // namespace

// file_ is constructed before encoder_, so a missing GBK codec raises before the file is opened.
TGbkWriter::TGbkWriter(const QString& path, TGbkUnmappable mode) : file_(path), encoder_(mode) {
  pending_.reserve(kChunk + 4096);
  if (!file_.open(QIODevice::WriteOnly)) fail();
}

void TGbkWriter::fail() const {
  throw EError(QStringLiteral("无法写入文件 %1: %2").arg(file_.fileName(), file_.errorString()));
}

void TGbkWriter::WriteLine(QStringView line) {
  pending_ += line;
  EndLine();
}

void TGbkWriter::EndLine() {
  pending_ += QLatin1String("\r\n");
  // Flushing only at a line end keeps a chunk from splitting a surrogate pair; Append alone never
  // flushes.
  if (pending_.size() >= kChunk) flush();
}

void TGbkWriter::AppendHtmlEscaped(QStringView text) {
  qsizetype plain = 0;  // start of the run not yet copied
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const char* entity = c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : c == u'&' ? "&amp;" : c == u'"' ? "&quot;" : nullptr;
    if (!entity) continue;
    pending_ += text.mid(plain, i - plain);
    pending_ += QLatin1String(entity);
    plain = i + 1;
  }
  pending_ += text.mid(plain);
}

void TGbkWriter::flush() {
  if (pending_.isEmpty()) return;
  bytes_.truncate(0);
  encoder_.Encode(pending_, bytes_);
  pending_.truncate(0);  // keeps the buffer for the next chunk
  if (file_.write(bytes_) != bytes_.size()) fail();
}

void TGbkWriter::Commit() {
  flush();
  if (!file_.commit()) fail();
}
