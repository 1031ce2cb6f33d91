#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Matches texts against a LIKE pattern: '%' any run of characters, '_' exactly one character,
// letter case ignored.
class TLikePattern {
public:
  explicit TLikePattern(const QString& pattern);
  bool Matches(QStringView text) const;

private:
  enum class Kind { Exact, Prefix, Suffix, Contains, Any, Segments, General };
  bool matchSegments(QStringView text) const;
  bool matchGeneral(QStringView text) const;

  Kind kind_;
  QString literal_;            // Exact/Prefix/Suffix/Contains
  Qt::CaseSensitivity cs_;     // CaseSensitive when no character of the pattern has a case
  QStringList segments_;       // Segments: pieces between '%' (first anchored unless leading '%')
  bool anchoredStart_ = false;
  bool anchoredEnd_ = false;
  std::vector<char32_t> folded_;  // General: case-folded code points, wildcards as markers
};

// True when no character of `s` has a letter case and none is the case-folded form of another
// character (digits, punctuation, CJK): such texts can be compared exactly, which is faster.
bool IsCaselessText(QStringView s);
