#pragma once
// Text to GBK, the code page exported files are read in. A character GBK cannot hold is never
// dropped silently: it is written as '?' or, in web pages, as a character reference (&#N;) that
// keeps it, and every such character is counted (a surrogate pair once) so the caller can tell
// the user.
#include <QByteArray>
#include <QStringView>
#include <QTextCodec>

enum class TGbkUnmappable { Question, HtmlReference };

class TGbkEncoder {
public:
  // Raises EError when the system has no GBK codec.
  explicit TGbkEncoder(TGbkUnmappable mode);
  TGbkEncoder(const TGbkEncoder&) = delete;
  TGbkEncoder& operator=(const TGbkEncoder&) = delete;

  // Appends the bytes of `text` to `out`. Pieces must not split a surrogate pair.
  void Encode(QStringView text, QByteArray& out);
  QByteArray Encode(QStringView text) {
    QByteArray out;
    Encode(text, out);
    return out;
  }
  int Replaced() const { return replaced_; }  // characters GBK could not hold, so far

private:
  QTextCodec* codec_;
  TGbkUnmappable mode_;
  QTextCodec::ConverterState state_;  // kept: the converter is set up once, not per piece
  int replaced_ = 0;
};
