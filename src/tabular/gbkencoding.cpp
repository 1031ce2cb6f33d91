/*
 * Converts text to GBK bytes and counts the characters GBK cannot hold. Encode first converts a
 * whole piece with the kept converter state. Only when the state's invalid count rises does it
 * drop those bytes and redo the piece character by character, replacing each unmappable one.
 */
#include "tabular/gbkencoding.h"

#include "data/errors.h"

namespace {

QTextCodec* gbkCodec() {
  static QTextCodec* codec = QTextCodec::codecForName("GBK");
  return codec;
}

// Character by character: what GBK cannot hold is replaced and counted.
int encodeEach(QTextCodec* codec, QStringView text, TGbkUnmappable mode, QByteArray& out) {
  int count = 0;
  QTextCodec::ConverterState probe;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is converted and replaced as one character: U+1F600 becomes &#128512; and
    // is counted once.
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const int len = pair ? 2 : 1;
    const int before = probe.invalidChars;
    const QByteArray bytes = codec->fromUnicode(text.constData() + i, len, &probe);
    if (probe.invalidChars == before) {
      out += bytes;
    } else {
      ++count;
      if (mode == TGbkUnmappable::HtmlReference)
        out += "&#" + QByteArray::number(text.mid(i, len).toUcs4().value(0)) + ';';
      else
        out += '?';
    }
    i += len;
  }
  return count;
}

}  // namespace

TGbkEncoder::TGbkEncoder(TGbkUnmappable mode) : codec_(gbkCodec()), mode_(mode) {
  if (!codec_) throw EError(QStringLiteral("系统缺少 GBK 编码支持, 无法导出."));
}

void TGbkEncoder::Encode(QStringView text, QByteArray& out) {
  if (text.isEmpty()) return;
  // Only the change in invalidChars is compared, because the kept state's counter grows across
  // calls.
  const int before = state_.invalidChars;
  const QByteArray bytes = codec_->fromUnicode(text.constData(), int(text.size()), &state_);
  if (state_.invalidChars == before)
    out += bytes;
  else  // rare: find the characters one by one
    replaced_ += encodeEach(codec_, text, mode_, out);
}
