/*
 * Buffers text as QString and converts it to GBK in chunks of about 64K characters, writing each
 * chunk to a QSaveFile that replaces the target file only on Commit. WriteLine, Append,
 * AppendHtmlEscaped and EndLine only add to the pending buffer; flush runs only from EndLine and
 * Commit, so a chunk written mid-file always ends with a CR LF. A chunk that converts cleanly is
 * written as it is. A chunk with any unconvertible character is converted again one character at a
 * time, so each such character can be replaced and counted.
 */
#include "ui/grids/gbkwriter.h"

#include "data/errors.h"

namespace {

constexpr int kChunk = 64 * 1024;  // characters converted at a time

// Looked up once for the whole process; it is null when the platform has no GBK codec, and the
// constructor turns that into an error.
QTextCodec* gbk() {
  static QTextCodec* codec = QTextCodec::codecForName("GBK");
  return codec;
}

// Character by character: what GBK cannot hold is replaced and counted.
int encodeEach(QTextCodec* codec, const QString& text, TGbkWriter::Unmappable mode, QByteArray& out) {
  int count = 0;
  QTextCodec::ConverterState probe;
  for (int i = 0; i < text.size();) {
    // A surrogate pair is converted as one unit, so a character outside the BMP counts once and
    // its reference carries its full code point. For example, U+20000 is two QChars, so len is 2
    // and it is written as &#131072;. A lone surrogate goes on its own.
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const int len = pair ? 2 : 1;
    const int before = probe.invalidChars;
    const QByteArray bytes = codec->fromUnicode(text.constData() + i, len, &probe);
    // The probe state carries over from call to call, so only a rise in its invalid count marks
    // this character as unmappable.
    if (probe.invalidChars == before) {
      out += bytes;
    } else {
      ++count;
      if (mode == TGbkWriter::Unmappable::HtmlReference)
        out += "&#" + QByteArray::number(QStringView(text).mid(i, len).toUcs4().value(0)) + ';';
      else
        out += '?';
    }
    i += len;
  }
  return count;
}

}  // namespace

TGbkWriter::TGbkWriter(const QString& path, Unmappable mode) : file_(path), mode_(mode), codec_(gbk()) {
  // Room for a full chunk plus the line that crosses the threshold, so most lines do not make the
  // buffer grow again.
  pending_.reserve(kChunk + 4096);
  if (!codec_) throw EError(QStringLiteral("系统缺少 GBK 编码支持, 无法导出."));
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
  // Flushing only here keeps each converted chunk on whole lines; a buffer that reaches 65536
  // characters after its CR LF is written out.
  pending_ += QLatin1String("\r\n");
  if (pending_.size() >= kChunk) flush();
}

void TGbkWriter::AppendHtmlEscaped(QStringView text) {
  qsizetype plain = 0;  // start of the run not yet copied
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // Only these four characters are replaced, and the text between them is copied as whole runs.
    // For example, "a<b" copies "a", then "&lt;", then "b" after the loop.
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
  // The counts are compared instead of testing for zero because state_ keeps adding up over the
  // whole file.
  const int before = state_.invalidChars;
  QByteArray bytes = codec_->fromUnicode(pending_.constData(), int(pending_.size()), &state_);
  if (state_.invalidChars != before) {  // rare: find the characters one by one
    bytes.clear();
    replaced_ += encodeEach(codec_, pending_, mode_, bytes);
  }
  pending_.truncate(0);  // keeps the buffer for the next chunk
  // A partial write raises EError; the QSaveFile is then never committed, so the target file is
  // not replaced.
  if (file_.write(bytes) != bytes.size()) fail();
}

void TGbkWriter::Commit() {
  flush();
  // commit() is what replaces the target file; nothing written before it becomes visible there.
  if (!file_.commit()) fail();
}

QByteArray TGbkWriter::Encode(const QString& text, Unmappable mode, int* replaced) {
  QByteArray out;
  const int count = encodeEach(gbk(), text, mode, out);
  // replaced may be null when the caller does not need the count.
  if (replaced) *replaced = count;
  return out;
}
