/*
 * Splits filter text into tokens for the filter parser: quoted texts with '' standing for one
 * quote, bracketed field names, unsigned numbers, identifiers and keywords, and one- or
 * two-character operators. Each token records its 0-based start so that errors can point at it.
 * failAt reports a 1-based position and fail reports none. Signs are separate tokens, and the
 * parser joins them to the number that follows.
 */
#include "data/workcopy/filterlexer.h"

#include "data/errors.h"

namespace filterlexer {

[[noreturn]] void failAt(int pos, const QString& what) {
  throw EError(QStringLiteral("过滤条件错误: 第 %1 个字符附近%2").arg(pos + 1).arg(what));
}

[[noreturn]] void fail(const QString& what) { throw EError(QStringLiteral("过滤条件错误: ") + what); }

namespace {

// Combines a surrogate pair into one code point, so letters outside the basic plane can form
// identifiers; a lone surrogate comes back as its own unit with len 1.
char32_t codePointAt(const QString& s, int i, int* len) {
  const char16_t c = s[i].unicode();
  if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
    *len = 2;
    return QChar::surrogateToUcs4(c, s[i + 1].unicode());
  }
  *len = 1;
  return c;
}

bool isIdentStart(char32_t c) { return c == U'_' || QChar::isLetter(c); }
// Digits and combining marks only continue an identifier, never start one, so "2x" lexes as the
// number 2 followed by the identifier x.
bool isIdentPart(char32_t c) { return isIdentStart(c) || QChar::isDigit(c) || QChar::isMark(c); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Matching ignores case, so "AND" and "And" both give Tok::And; any other word is an identifier,
// and a field named like a keyword must be written in brackets.
Tok keywordOf(const QString& word) {
  static const struct {
    const char* word;
    Tok tok;
  } keywords[] = {{"and", Tok::And},   {"or", Tok::Or},     {"not", Tok::Not},   {"like", Tok::Like},
                  {"is", Tok::Is},     {"null", Tok::Null}, {"true", Tok::True}, {"false", Tok::False}};
  for (const auto& k : keywords)
    if (word.compare(QLatin1String(k.word), Qt::CaseInsensitive) == 0) return k.tok;
  return Tok::Ident;
}

}  // namespace

std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  int i = 0;
  const int n = int(s.size());
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    const int start = i;
    // Example: 'it''s' yields the text it's; text that reaches the end without a closing quote
    // raises, naming the position where it began.
    if (c == u'\'') {
      QString value;
      ++i;
      for (;;) {
        if (i >= n)
          fail(QStringLiteral("第 %1 个字符开始的文本缺少结束的单引号").arg(start + 1));
        if (s[i] == u'\'') {
          if (i + 1 < n && s[i + 1] == u'\'') {
            value += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += s[i++];
      }
      out.push_back({Tok::Text, start, value});
      continue;
    }
    // Everything up to the first ']' is the name, trimmed, so [Unit Price] names a field
    // containing a space.
    if (c == u'[') {
      const int close = int(s.indexOf(u']', i + 1));
      if (close < 0) failAt(start, QStringLiteral("缺少 ']'"));
      const QString name = s.mid(i + 1, close - i - 1).trimmed();
      if (name.isEmpty()) failAt(start, QStringLiteral("方括号中缺少字段名"));
      out.push_back({Tok::Ident, start, name});
      i = close + 1;
      continue;
    }
    // A number may start with a point (".5"). An exponent is consumed only when a digit follows,
    // so "1e" lexes as the number 1 and then the identifier e.
    if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1]))) {
      while (i < n && isDigit(s[i])) ++i;
      if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) ++i;
      }
      if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < n && isDigit(s[j])) {
          i = j;
          while (i < n && isDigit(s[i])) ++i;
        }
      }
      out.push_back({Tok::Number, start, s.mid(start, i - start)});
      continue;
    }
    int len;
    const char32_t cp = codePointAt(s, i, &len);
    if (isIdentStart(cp)) {
      i += len;
      while (i < n) {
        const char32_t p = codePointAt(s, i, &len);
        if (!isIdentPart(p)) break;
        i += len;
      }
      const QString word = s.mid(start, i - start);
      const Tok kind = keywordOf(word);
      out.push_back({kind, start, word});
      continue;
    }
    Tok kind;
    int width = 1;
    // "<>" and "<=" are tried before a plain "<"; any other character raises, quoting the whole
    // code point through len.
    switch (c.unicode()) {
      case u'(': kind = Tok::LParen; break;
      case u')': kind = Tok::RParen; break;
      case u'=': kind = Tok::Eq; break;
      case u'-': kind = Tok::Minus; break;
      case u'+': kind = Tok::Plus; break;
      case u'<':
        if (i + 1 < n && s[i + 1] == u'>') {
          kind = Tok::Ne;
          width = 2;
        } else if (i + 1 < n && s[i + 1] == u'=') {
          kind = Tok::Le;
          width = 2;
        } else {
          kind = Tok::Lt;
        }
        break;
      case u'>':
        if (i + 1 < n && s[i + 1] == u'=') {
          kind = Tok::Ge;
          width = 2;
        } else {
          kind = Tok::Gt;
        }
        break;
      default: failAt(start, QStringLiteral("无法识别的字符 '%1'").arg(s.mid(i, len)));
    }
    out.push_back({kind, start, s.mid(i, width)});
    i += width;
  }
  // The End token sits at the text's length, so errors at the end point just past the last
  // character.
  out.push_back({Tok::End, n, QString()});
  return out;
}

}  // namespace filterlexer
