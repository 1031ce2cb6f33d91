/*
 * Compiles a LIKE pattern once into the cheapest kind of match, then matches texts against it. A
 * pattern with '_' becomes a list of case-folded code points with marker values. A pattern with
 * only '%' becomes an exact, prefix, suffix, contains, any or ordered-segments match on the
 * literal pieces. IsCaselessText decides whether the comparisons may be exact.
 */
#include "data/workcopy/likepattern.h"

// ASCII letters and any non-ASCII character outside the three ranges the code treats as CJK make a
// text cased. An empty text counts as caseless.
bool IsCaselessText(QStringView s) {
  for (QChar c : s) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) return false;
      continue;
    }
    const bool cjk = (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF);
    if (!cjk) return false;
  }
  return true;
}

namespace {
// Both markers lie above the largest Unicode code point (0x10FFFF), so no real character can be
// mistaken for a wildcard.
constexpr char32_t kAnyRun = 0xFFFFFFFF;  // '%'
constexpr char32_t kAnyOne = 0xFFFFFFFE;  // '_'

// Joins a valid surrogate pair into one code point and advances i by 2. A lone surrogate is
// returned as it is, and i advances by 1.
char32_t nextCodePoint(QStringView s, qsizetype& i) {
  const char16_t c = s[i].unicode();
  if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
    const char32_t cp = QChar::surrogateToUcs4(c, s[i + 1].unicode());
    i += 2;
    return cp;
  }
  ++i;
  return c;
}
}  // namespace

TLikePattern::TLikePattern(const QString& pattern)
    : cs_(IsCaselessText(pattern) ? Qt::CaseSensitive : Qt::CaseInsensitive) {
  if (pattern.contains(u'_')) {
    kind_ = Kind::General;
    for (qsizetype i = 0; i < pattern.size();) {
      const char32_t c = nextCodePoint(pattern, i);
      if (c == U'%') {
        // Runs of '%' collapse into one marker, so "a%%b" backtracks like "a%b".
        if (folded_.empty() || folded_.back() != kAnyRun) folded_.push_back(kAnyRun);
      } else if (c == U'_') {
        folded_.push_back(kAnyOne);
      } else {
        folded_.push_back(QChar::toCaseFolded(c));
      }
    }
    return;
  }
  if (!pattern.contains(u'%')) {
    kind_ = Kind::Exact;
    literal_ = pattern;
    return;
  }
  // For example, "%ab%" splits into ["", "ab", ""], which is anchored at neither end with one
  // segment, so it becomes Contains. "ab%" becomes Prefix, and "%%" has no segments and becomes
  // Any.
  const QStringList parts = pattern.split(u'%');
  anchoredStart_ = !parts.first().isEmpty();
  anchoredEnd_ = !parts.last().isEmpty();
  for (const QString& p : parts)
    if (!p.isEmpty()) segments_.append(p);
  if (segments_.isEmpty()) {
    kind_ = Kind::Any;
  } else if (segments_.size() == 1) {
    literal_ = segments_.first();
    kind_ = anchoredStart_ ? Kind::Prefix : anchoredEnd_ ? Kind::Suffix : Kind::Contains;
  } else {
    kind_ = Kind::Segments;
  }
}

bool TLikePattern::Matches(QStringView text) const {
  switch (kind_) {
    case Kind::Exact: return text.size() == literal_.size() && text.compare(literal_, cs_) == 0;
    case Kind::Prefix: return text.startsWith(literal_, cs_);
    case Kind::Suffix: return text.endsWith(literal_, cs_);
    case Kind::Contains: return text.contains(literal_, cs_);
    case Kind::Any: return true;
    case Kind::Segments: return matchSegments(text);
    case Kind::General: return matchGeneral(text);
  }
  return false;
}

bool TLikePattern::matchSegments(QStringView text) const {
  qsizetype pos = 0;
  qsizetype end = text.size();
  qsizetype first = 0;
  qsizetype last = segments_.size();
  if (anchoredStart_) {
    if (!text.startsWith(segments_.first(), cs_)) return false;
    pos = segments_.first().size();
    first = 1;
  }
  if (anchoredEnd_) {
    const QString& tail = segments_.last();
    // The tail must fit after the anchored head. For "ab%b" against "ab", pos is 2 and end - pos
    // is 0, which is less than 1, so it fails instead of reusing the head's 'b'.
    if (end - pos < tail.size() || !text.endsWith(tail, cs_)) return false;
    end -= tail.size();
    --last;
  }
  const QStringView body = text.left(end);
  // The middle segments are found left to right, each after the previous one and within the text
  // before the tail.
  for (qsizetype k = first; k < last; ++k) {
    const qsizetype at = body.indexOf(segments_[k], pos, cs_);
    if (at < 0) return false;
    pos = at + segments_[k].size();
  }
  return true;
}

// Wildcard matching with one backtracking point per '%' run (linear in most cases, at worst
// text length times pattern length).
bool TLikePattern::matchGeneral(QStringView text) const {
  const size_t plen = folded_.size();
  size_t p = 0;
  qsizetype s = 0;
  size_t starP = size_t(-1);
  qsizetype starS = 0;
  const qsizetype n = text.size();
  while (s < n) {
    if (p < plen && folded_[p] == kAnyRun) {
      starP = p++;
      starS = s;
      continue;
    }
    if (p < plen) {
      qsizetype s2 = s;
      const char32_t c = nextCodePoint(text, s2);
      if (folded_[p] == kAnyOne || folded_[p] == QChar::toCaseFolded(c)) {
        ++p;
        s = s2;
        continue;
      }
    }
    // On a mismatch after a '%', matching resumes just past the '%' with the '%' taking one more
    // code point. For "a%c" against "abc", the '%' first takes nothing, 'b' fails against 'c', and
    // then it takes "b" and 'c' matches.
    if (starP != size_t(-1)) {
      p = starP + 1;
      nextCodePoint(text, starS);
      s = starS;
      continue;
    }
    return false;
  }
  while (p < plen && folded_[p] == kAnyRun) ++p;
  return p == plen;
}
