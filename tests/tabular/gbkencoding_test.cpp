// The one GBK encoder of the exports: the bytes of what GBK holds, and what happens to what it
// does not hold in each mode, counted once per character.
#include <gtest/gtest.h>

#include "tabular/gbkencoding.h"

namespace {

struct EncodeCase {
  const char* what;
  const char16_t* text;
  TGbkUnmappable mode;
  QByteArray bytes;
  int replaced;
};

TEST(GbkEncoder, EncodesAndCountsWhatGbkCannotHold) {
  const EncodeCase cases[] = {
      {"ascii", u"Qty 12.5", TGbkUnmappable::Question, "Qty 12.5", 0},
      {"chinese", u"中文", TGbkUnmappable::Question, "\xD6\xD0\xCE\xC4", 0},
      {"emoji as '?', counted once", u"a\U0001F600b", TGbkUnmappable::Question, "a?b", 1},
      {"emoji as a reference", u"a\U0001F600b", TGbkUnmappable::HtmlReference, "a&#128512;b", 1},
      {"two of them beside text", u"中\U0001F600\U0001F601", TGbkUnmappable::HtmlReference,
       "\xD6\xD0&#128512;&#128513;", 2},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    TGbkEncoder encoder(c.mode);
    EXPECT_EQ(encoder.Encode(QStringView(c.text)), c.bytes);
    EXPECT_EQ(encoder.Replaced(), c.replaced);
  }
}

TEST(GbkEncoder, PiecesAppendAndTheCountGrows) {
  TGbkEncoder encoder(TGbkUnmappable::Question);
  QByteArray out;
  encoder.Encode(u"中\U0001F600", out);
  encoder.Encode(u"", out);
  encoder.Encode(u"文\U0001F600", out);
  EXPECT_EQ(out, QByteArray("\xD6\xD0?\xCE\xC4?"));
  EXPECT_EQ(encoder.Replaced(), 2);
}

}  // namespace
