/*
 * Compiles a filter text into a tree of nodes that decide, row by row, whether a row passes. The
 * tokenizer turns the text into tokens ending with an End token; the Parser descends through or,
 * and, not or brackets, and single predicates, and chooses a node for each: nodes that read a
 * TColumn directly when the context gives one, nodes that fetch QVariant values through the
 * context otherwise or when a field is compared with another field, and constant nodes for
 * conditions decided while compiling. A null value never satisfies a comparison or like; only "is
 * null" matches it. Every syntax or field error throws EError, and the positions in messages are
 * 1-based.
 */
#include "data/filterparser.h"

#include <cmath>
#include <vector>

#include "data/datastore.h"
#include "data/errors.h"

// ================================================================ evaluator nodes

class TFilterNode {
public:
  virtual ~TFilterNode() = default;
  // Nodes keep references to the context and raw pointers to its columns, so both must outlive the
  // compiled filter.
  virtual bool Eval(qint64 row) const = 0;
};

namespace {

using NodePtr = std::unique_ptr<TFilterNode>;

// Brackets and NOT may nest this deep; deeper texts are refused instead of exhausting the stack.
constexpr int kMaxDepth = 100;

enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };

// `c` is a three-way result: negative, zero or positive.
inline bool applyOp(CmpOp op, int c) {
  switch (op) {
    case CmpOp::Eq: return c == 0;
    case CmpOp::Ne: return c != 0;
    case CmpOp::Lt: return c < 0;
    case CmpOp::Gt: return c > 0;
    case CmpOp::Le: return c <= 0;
    case CmpOp::Ge: return c >= 0;
  }
  return false;
}

// Used when the literal stands on the left: "5 < x" is evaluated as "x > 5"; Eq and Ne stay as
// they are.
CmpOp mirrored(CmpOp op) {
  switch (op) {
    case CmpOp::Lt: return CmpOp::Gt;
    case CmpOp::Gt: return CmpOp::Lt;
    case CmpOp::Le: return CmpOp::Ge;
    case CmpOp::Ge: return CmpOp::Le;
    default: return op;
  }
}

template <class T>
int sign3(T a, T b) {
  // Yields -1, 0 or 1 without a subtraction that could overflow, for example 3 against 7 gives 0 -
  // 1 = -1; for doubles a NaN would give 0, so the callers reject NaN first.
  return (a > b) - (a < b);
}

// True when no character of `s` has a letter case and none is the case-folded form of another
// character (digits, punctuation, CJK): such texts can be compared exactly, which is faster.
bool isCaseless(QStringView s) {
  // An empty text counts as caseless; any non-ASCII character outside the three ranges the code
  // counts as cjk makes the text case-insensitive, which is the slower but never wrong choice.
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

class ConstNode : public TFilterNode {
public:
  explicit ConstNode(bool v) : v_(v) {}
  // Used for conditions decided while compiling, such as two literals compared or a comparison
  // with null.
  bool Eval(qint64) const override { return v_; }

private:
  bool v_;
};

class AndNode : public TFilterNode {
public:
  std::vector<NodePtr> children;
  // Stops at the first false child, checking the children in text order; the parser only builds it
  // with two or more children.
  bool Eval(qint64 row) const override {
    for (const NodePtr& c : children)
      if (!c->Eval(row)) return false;
    return true;
  }
};

class OrNode : public TFilterNode {
public:
  std::vector<NodePtr> children;
  // Stops at the first true child.
  bool Eval(qint64 row) const override {
    for (const NodePtr& c : children)
      if (c->Eval(row)) return true;
    return false;
  }
};

class NotNode : public TFilterNode {
public:
  explicit NotNode(NodePtr child) : child_(std::move(child)) {}
  bool Eval(qint64 row) const override { return !child_->Eval(row); }

private:
  NodePtr child_;
};

class IntCmpNode : public TFilterNode {  // Integer and DateTime columns
public:
  IntCmpNode(const TColumn* c, CmpOp op, qint64 v) : c_(c), op_(op), v_(v) {}
  // A null row never matches, not even with Ne; DateTime columns are compared as millisecond
  // integers.
  bool Eval(qint64 r) const override { return !c_->IsNull(r) && applyOp(op_, sign3(c_->IntAt(r), v_)); }

private:
  const TColumn* c_;
  CmpOp op_;
  qint64 v_;
};

class IntAsFloatCmpNode : public TFilterNode {  // Integer column against a fractional number
public:
  IntAsFloatCmpNode(const TColumn* c, CmpOp op, double v) : c_(c), op_(op), v_(v) {}
  bool Eval(qint64 r) const override {
    // An integer column against 2.5: a row holding 2 compares as 2.0, so "< 2.5" matches and "=
    // 2.5" never does.
    return !c_->IsNull(r) && applyOp(op_, sign3(double(c_->IntAt(r)), v_));
  }

private:
  const TColumn* c_;
  CmpOp op_;
  double v_;
};

class FloatCmpNode : public TFilterNode {
public:
  FloatCmpNode(const TColumn* c, CmpOp op, double v) : c_(c), op_(op), v_(v) {}
  bool Eval(qint64 r) const override {
    if (c_->IsNull(r)) return false;
    const double x = c_->FloatAt(r);
    // A NaN in the column matches no comparison.
    return !std::isnan(x) && applyOp(op_, sign3(x, v_));
  }

private:
  const TColumn* c_;
  CmpOp op_;
  double v_;
};

class BoolCmpNode : public TFilterNode {
public:
  BoolCmpNode(const TColumn* c, CmpOp op, bool v) : c_(c), op_(op), v_(v ? 1 : 0) {}
  bool Eval(qint64 r) const override {
    // Booleans compare as 0 and 1, so false sorts below true.
    return !c_->IsNull(r) && applyOp(op_, sign3(c_->BoolAt(r) ? 1 : 0, v_));
  }

private:
  const TColumn* c_;
  CmpOp op_;
  int v_;
};

class BoolTruthNode : public TFilterNode {  // a boolean field standing alone as a condition
public:
  explicit BoolTruthNode(const TColumn* c) : c_(c) {}
  // A null value counts as not true.
  bool Eval(qint64 r) const override { return !c_->IsNull(r) && c_->BoolAt(r); }

private:
  const TColumn* c_;
};

class TextCmpNode : public TFilterNode {
public:
  TextCmpNode(const TColumn* c, CmpOp op, QString v)
      : c_(c), op_(op), v_(std::move(v)), cs_(isCaseless(v_) ? Qt::CaseSensitive : Qt::CaseInsensitive) {}
  bool Eval(qint64 r) const override {
    if (c_->IsNull(r)) return false;
    const QStringView s = c_->TextAt(r);
    // For Eq and Ne a difference in length decides at once, without a full comparison.
    if ((op_ == CmpOp::Eq || op_ == CmpOp::Ne) && s.size() != v_.size()) return op_ == CmpOp::Ne;
    const int k = s.compare(v_, cs_);
    return applyOp(op_, (k > 0) - (k < 0));
  }

private:
  const TColumn* c_;
  CmpOp op_;
  QString v_;
  Qt::CaseSensitivity cs_;
};

class LikeNode : public TFilterNode {
public:
  LikeNode(const TColumn* c, const QString& pattern, bool negated) : c_(c), p_(pattern), negated_(negated) {}
  // "not like" inverts the match only for non-null rows; a null row fails both forms.
  bool Eval(qint64 r) const override { return !c_->IsNull(r) && p_.Matches(c_->TextAt(r)) != negated_; }

private:
  const TColumn* c_;
  TLikePattern p_;
  bool negated_;
};

class IsNullNode : public TFilterNode {
public:
  IsNullNode(const TColumn* c, bool negated) : c_(c), negated_(negated) {}
  // The only fast node that matches null rows (unless negated).
  bool Eval(qint64 r) const override { return c_->IsNull(r) != negated_; }

private:
  const TColumn* c_;
  bool negated_;
};

// ---- the slow path: values fetched as QVariant (lookup fields, field against field)

// Compares two values of possibly different types; false when they cannot be compared (null).
bool compareVariants(const QVariant& a, const QVariant& b, int* result) {
  if (a.isNull() || b.isNull()) return false;
  const int ta = a.typeId(), tb = b.typeId();
  const auto isText = [](int t) { return t == QMetaType::QString || t == QMetaType::QChar; };
  const auto isNum = [](int t) {
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Bool ||
           t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Float;
  };
  if (isText(ta) && isText(tb)) {
    const int k = a.toString().compare(b.toString(), Qt::CaseInsensitive);
    *result = (k > 0) - (k < 0);
    return true;
  }
  if (ta == QMetaType::QDateTime || tb == QMetaType::QDateTime) {
    qint64 x, y;
    const auto msecs = [](const QVariant& v, qint64* out) {
      if (v.typeId() == QMetaType::QDateTime) {
        *out = dsdetail::dateTimeToMsecs(v.toDateTime());
        return true;
      }
      return v.typeId() == QMetaType::QString && dsdetail::parseDateTimeText(v.toString(), out);
    };
    if (!msecs(a, &x) || !msecs(b, &y)) return false;
    *result = sign3(x, y);
    return true;
  }
  if (isNum(ta) && isNum(tb)) {
    // Without a double or float on either side the values compare as 64-bit integers, which keeps
    // large integers exact.
    if (ta != QMetaType::Double && tb != QMetaType::Double && ta != QMetaType::Float && tb != QMetaType::Float) {
      *result = sign3(a.toLongLong(), b.toLongLong());
      return true;
    }
    const double x = a.toDouble(), y = b.toDouble();
    if (std::isnan(x) || std::isnan(y)) return false;
    *result = sign3(x, y);
    return true;
  }
  // A text that does not parse as a number falls through to the final text comparison.
  if ((isText(ta) && isNum(tb)) || (isNum(ta) && isText(tb))) {
    double x, y;
    const bool okA = isNum(ta) ? (x = a.toDouble(), true) : dsdetail::parseFloatText(a.toString(), &x);
    const bool okB = isNum(tb) ? (y = b.toDouble(), true) : dsdetail::parseFloatText(b.toString(), &y);
    if (okA && okB) {
      *result = sign3(x, y);
      return true;
    }
  }
  if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray) {
    const int k = a.toByteArray().compare(b.toByteArray());
    *result = (k > 0) - (k < 0);
    return true;
  }
  const int k = a.toString().compare(b.toString(), Qt::CaseInsensitive);
  *result = (k > 0) - (k < 0);
  return true;
}

class GenericCmpNode : public TFilterNode {  // field against a constant or another field
public:
  GenericCmpNode(const TFilterContext& ctx, int field, CmpOp op, int otherField, QVariant constant)
      : ctx_(ctx), field_(field), op_(op), other_(otherField), constant_(std::move(constant)) {}
  bool Eval(qint64 r) const override {
    const QVariant a = ctx_.FilterValue(r, field_);
    // A negative `other_` means the right side is the constant.
    const QVariant b = other_ >= 0 ? ctx_.FilterValue(r, other_) : constant_;
    int c;
    return compareVariants(a, b, &c) && applyOp(op_, c);
  }

private:
  const TFilterContext& ctx_;
  int field_;
  CmpOp op_;
  int other_;
  QVariant constant_;
};

class GenericLikeNode : public TFilterNode {
public:
  GenericLikeNode(const TFilterContext& ctx, int field, const QString& pattern, bool negated)
      : ctx_(ctx), field_(field), type_(ctx.FilterFieldType(field)), p_(pattern), negated_(negated) {}
  bool Eval(qint64 r) const override {
    const QVariant v = ctx_.FilterValue(r, field_);
    if (v.isNull()) return false;
    // The value is first turned into text by the field's type (taken once in the constructor),
    // then matched.
    return p_.Matches(TField::FormatValue(type_, v)) != negated_;
  }

private:
  const TFilterContext& ctx_;
  int field_;
  TFieldType type_;
  TLikePattern p_;
  bool negated_;
};

class GenericIsNullNode : public TFilterNode {
public:
  GenericIsNullNode(const TFilterContext& ctx, int field, bool negated) : ctx_(ctx), field_(field), negated_(negated) {}
  bool Eval(qint64 r) const override { return ctx_.FilterValue(r, field_).isNull() != negated_; }

private:
  const TFilterContext& ctx_;
  int field_;
  bool negated_;
};

class GenericTruthNode : public TFilterNode {
public:
  GenericTruthNode(const TFilterContext& ctx, int field) : ctx_(ctx), field_(field) {}
  bool Eval(qint64 r) const override {
    const QVariant v = ctx_.FilterValue(r, field_);
    // A null value counts as false.
    return !v.isNull() && v.toBool();
  }

private:
  const TFilterContext& ctx_;
  int field_;
};

// ================================================================ lexer

enum class Tok {
  End, Ident, Text, Number, Eq, Ne, Lt, Gt, Le, Ge, LParen, RParen, Minus, Plus,
  And, Or, Not, Like, Is, Null, True, False
};

struct Token {
  Tok kind;
  // Used for error positions: failAt adds 1 for the user.
  int pos;       // 0-based index into the filter text
  QString text;  // field name, text value or the number as written
};

[[noreturn]] void failAt(int pos, const QString& what) {
  // Builds a message naming the character position; it never returns.
  throw EError(QStringLiteral("过滤条件错误: 第 %1 个字符附近%2").arg(pos + 1).arg(what));
}

[[noreturn]] void fail(const QString& what) { throw EError(QStringLiteral("过滤条件错误: ") + what); }

char32_t codePointAt(const QString& s, int i, int* len) {
  // A high surrogate followed by a low one is read as one code point with `len` 2; a lone
  // surrogate comes back unchanged with `len` 1.
  const char16_t c = s[i].unicode();
  if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
    *len = 2;
    return QChar::surrogateToUcs4(c, s[i + 1].unicode());
  }
  *len = 1;
  return c;
}

// An identifier starts with a letter or underscore and may go on with digits and combining marks,
// so unbracketed field names can be CJK words.
bool isIdentStart(char32_t c) { return c == U'_' || QChar::isLetter(c); }
bool isIdentPart(char32_t c) { return isIdentStart(c) || QChar::isDigit(c) || QChar::isMark(c); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Keywords match ignoring case, so "AND" and "And" are the operator; a field whose name is a
// keyword can still be written in brackets, which always give an identifier.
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

std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  int i = 0;
  const int n = int(s.size());
  // The result always ends with one End token at position n, so the parser can look ahead without
  // bounds checks.
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    const int start = i;
    // A doubled quote inside a text stands for one quote: 'it''s' gives it's; a missing closing
    // quote is an error naming where the text began.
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
    // Bracketed names may hold spaces and are trimmed; there is no way to write ']' inside them,
    // and empty brackets are refused.
    if (c == u'[') {
      const int close = int(s.indexOf(u']', i + 1));
      if (close < 0) failAt(start, QStringLiteral("缺少 ']'"));
      const QString name = s.mid(i + 1, close - i - 1).trimmed();
      if (name.isEmpty()) failAt(start, QStringLiteral("方括号中缺少字段名"));
      out.push_back({Tok::Ident, start, name});
      i = close + 1;
      continue;
    }
    // Numbers take digits, an optional fraction and an exponent only when digits follow it: ".5"
    // is a number, and "1e" gives the number "1" followed by the identifier "e". Signs are
    // separate tokens.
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
    // "<>" is the only not-equal form; "!" is refused as an unknown character.
    Tok kind;
    int width = 1;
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
      // The unknown character is quoted whole, even when it is a surrogate pair.
      default: failAt(start, QStringLiteral("无法识别的字符 '%1'").arg(s.mid(i, len)));
    }
    out.push_back({kind, start, s.mid(i, width)});
    i += width;
  }
  out.push_back({Tok::End, n, QString()});
  return out;
}

// ================================================================ parser and compiler

struct Operand {
  enum Kind { Field, Literal } kind = Literal;
  int pos = 0;
  int field = -1;
  // A null literal leaves the value invalid, so isNull is true.
  QVariant value;  // literal: QString, qlonglong, double, bool or null
  QString source;  // literal as written (numbers), for texts compared with text fields
};

// Precedence from loosest to tightest: or, and, not and brackets, then a single predicate; parsing
// consumes tokens left to right from `toks_`.
class Parser {
public:
  Parser(const QString& text, const TFilterContext& ctx) : ctx_(ctx), toks_(tokenize(text)) {}

  NodePtr parse() {
    // An empty or blank text gives no tree, and Compile then returns no filter.
    if (peek().kind == Tok::End) return nullptr;
    NodePtr root = parseOr();
    // A stray ')' gets its own message before the general one.
    if (peek().kind == Tok::RParen) failAt(peek().pos, QStringLiteral("多余的 ')'"));
    if (peek().kind != Tok::End) failAt(peek().pos, QStringLiteral("应为 and 或 or"));
    return root;
  }

private:
  const Token& peek() const { return toks_[i_]; }
  // Never moves past the End token, so taking at the end keeps returning End.
  const Token& take() { return toks_[i_ < toks_.size() - 1 ? i_++ : i_]; }

  NodePtr parseOr() {
    NodePtr first = parseAnd();
    // A single operand comes back unwrapped; "a or b or c" becomes one OrNode with three children
    // rather than nested ones.
    if (peek().kind != Tok::Or) return first;
    auto node = std::make_unique<OrNode>();
    node->children.push_back(std::move(first));
    while (peek().kind == Tok::Or) {
      take();
      node->children.push_back(parseAnd());
    }
    return node;
  }

  NodePtr parseAnd() {
    NodePtr first = parseUnary();
    if (peek().kind != Tok::And) return first;
    auto node = std::make_unique<AndNode>();
    node->children.push_back(std::move(first));
    while (peek().kind == Tok::And) {
      take();
      node->children.push_back(parseUnary());
    }
    return node;
  }

  struct DepthGuard {
    // Counts only nesting of not and brackets; the destructor lowers the count even while an error
    // propagates, so the 101st level fails.
    explicit DepthGuard(Parser& p, int pos) : p_(p) {
      if (++p_.depth_ > kMaxDepth) fail(QStringLiteral("第 %1 个字符附近括号或 not 嵌套过深").arg(pos + 1));
    }
    ~DepthGuard() { --p_.depth_; }
    Parser& p_;
  };

  NodePtr parseUnary() {
    const Token& t = peek();
    if (t.kind == Tok::Not) {
      DepthGuard guard(*this, t.pos);
      take();
      return std::make_unique<NotNode>(parseUnary());
    }
    if (t.kind == Tok::LParen) {
      DepthGuard guard(*this, t.pos);
      take();
      NodePtr inner = parseOr();
      if (peek().kind != Tok::RParen) failAt(peek().pos, QStringLiteral("缺少 ')'"));
      take();
      return inner;
    }
    return parsePredicate();
  }

  // The token after the first operand picks the form; anything that is no operator makes the
  // operand stand alone as a truth value.
  NodePtr parsePredicate() {
    const Operand lhs = parseOperand();
    const Token& t = peek();
    switch (t.kind) {
      case Tok::Eq: take(); return compare(lhs, CmpOp::Eq, parseOperand());
      case Tok::Ne: take(); return compare(lhs, CmpOp::Ne, parseOperand());
      case Tok::Lt: take(); return compare(lhs, CmpOp::Lt, parseOperand());
      case Tok::Gt: take(); return compare(lhs, CmpOp::Gt, parseOperand());
      case Tok::Le: take(); return compare(lhs, CmpOp::Le, parseOperand());
      case Tok::Ge: take(); return compare(lhs, CmpOp::Ge, parseOperand());
      case Tok::Like: take(); return like(lhs, false);
      // Handles "x not like 'a%'"; a not that is not followed by like is an error.
      case Tok::Not:
        take();
        if (peek().kind != Tok::Like) failAt(peek().pos, QStringLiteral("应为 like"));
        take();
        return like(lhs, true);
      case Tok::Is: {
        take();
        bool negated = false;
        if (peek().kind == Tok::Not) {
          take();
          negated = true;
        }
        if (peek().kind != Tok::Null) failAt(peek().pos, QStringLiteral("应为 null"));
        take();
        return isNull(lhs, negated);
      }
      default: return truth(lhs, t);
    }
  }

  Operand parseOperand() {
    // The token is copied, so it stays valid whatever happens to the token list.
    const Token t = take();
    Operand o;
    o.pos = t.pos;
    switch (t.kind) {
      case Tok::Ident: {
        o.kind = Operand::Field;
        o.field = ctx_.FilterFieldIndex(t.text);
        // An unknown field name is refused here, while parsing.
        if (o.field < 0) fail(QStringLiteral("找不到字段 '%1'").arg(t.text));
        return o;
      }
      case Tok::Text:
        o.value = t.text;
        o.source = t.text;
        return o;
      case Tok::Number: return number(t, false);
      // A sign is only accepted directly before a number, so "-x" with a field is an error; the
      // operand's position becomes the sign's.
      case Tok::Minus:
      case Tok::Plus: {
        if (peek().kind != Tok::Number) failAt(peek().pos, QStringLiteral("应为数字"));
        Operand n = number(take(), t.kind == Tok::Minus);
        n.pos = t.pos;
        return n;
      }
      case Tok::True:
      case Tok::False:
        o.value = t.kind == Tok::True;
        o.source = t.text;
        return o;
      case Tok::Null: return o;
      // failAt never returns, so these cases need no return value.
      case Tok::End: failAt(t.pos, QStringLiteral("条件不完整, 应为字段名、文本或数字"));
      case Tok::RParen: failAt(t.pos, QStringLiteral("多余的 ')' 或缺少条件"));
      default: failAt(t.pos, QStringLiteral("应为字段名、文本或数字, 而不是 '%1'").arg(t.text));
    }
  }

  static Operand number(const Token& t, bool negative) {
    Operand o;
    o.pos = t.pos;
    o.source = negative ? QLatin1Char('-') + t.text : t.text;
    bool ok = false;
    // Text without '.' or 'e' is tried as a 64-bit integer; one that overflows, such as twenty
    // nines, falls back to a double, and "1e999" is refused as infinite. `source` keeps the sign,
    // for example "-5".
    const bool integral = !t.text.contains(u'.') && !t.text.contains(u'e', Qt::CaseInsensitive);
    if (integral) {
      const qlonglong v = o.source.toLongLong(&ok);
      if (ok) o.value = v;
    }
    if (!ok) {
      const double d = o.source.toDouble(&ok);
      if (!ok || !std::isfinite(d)) failAt(t.pos, QStringLiteral("的数字 '%1' 无效").arg(o.source));
      o.value = d;
    }
    return o;
  }

  bool isTextLiteral(const Operand& o) const { return o.kind == Operand::Literal && o.value.typeId() == QMetaType::QString; }

  NodePtr compare(Operand lhs, CmpOp op, Operand rhs) {
    // A literal on the left is moved to the right with the operator mirrored, so the rest only
    // handles field-first forms.
    if (lhs.kind == Operand::Literal && rhs.kind == Operand::Field) {
      std::swap(lhs, rhs);
      op = mirrored(op);
    }
    if (lhs.kind == Operand::Literal) {  // two literals: decided now
      int c;
      return std::make_unique<ConstNode>(compareVariants(lhs.value, rhs.value, &c) && applyOp(op, c));
    }
    const TFieldType type = ctx_.FilterFieldType(lhs.field);
    // Comparisons with binary fields are refused while compiling, on either side.
    if (type == TFieldType::Blob || (rhs.kind == Operand::Field && ctx_.FilterFieldType(rhs.field) == TFieldType::Blob))
      fail(QStringLiteral("二进制字段 '%1' 不能比较").arg(ctx_.FilterFieldName(type == TFieldType::Blob ? lhs.field : rhs.field)));
    if (rhs.kind == Operand::Field) return std::make_unique<GenericCmpNode>(ctx_, lhs.field, op, rhs.field, QVariant());
    // "x = null" and "x <> null" never match; "is null" is the way to test for null.
    if (rhs.value.isNull()) return std::make_unique<ConstNode>(false);  // nothing equals null

    const TColumn* col = ctx_.FilterColumn(lhs.field);
    const QVariant literal = literalFor(type, rhs, lhs.field);
    // Without a column for the field the comparison goes through the context's values, with the
    // literal already converted.
    if (!col) return std::make_unique<GenericCmpNode>(ctx_, lhs.field, op, -1, literal);
    switch (type) {
      case TFieldType::Integer:
        // Only an Integer field against a fractional literal keeps a double.
        if (literal.typeId() == QMetaType::Double)
          return std::make_unique<IntAsFloatCmpNode>(col, op, literal.toDouble());
        return std::make_unique<IntCmpNode>(col, op, literal.toLongLong());
      case TFieldType::DateTime:
        // DateTime literals become milliseconds, matching how the column holds them.
        return std::make_unique<IntCmpNode>(col, op, dsdetail::dateTimeToMsecs(literal.toDateTime()));
      case TFieldType::Float: return std::make_unique<FloatCmpNode>(col, op, literal.toDouble());
      case TFieldType::Boolean: return std::make_unique<BoolCmpNode>(col, op, literal.toBool());
      default: return std::make_unique<TextCmpNode>(col, op, literal.toString());
    }
  }

  [[noreturn]] void literalError(const Operand& o, int field) const {
    fail(QStringLiteral("第 %1 个字符处的值 '%2' 不能与字段 '%3' 比较")
             .arg(o.pos + 1)
             .arg(o.source, ctx_.FilterFieldName(field)));
  }

  // The literal converted to the field's type: Integer fields keep a fractional number as a
  // double (2.5 lies between 2 and 3); text fields compare with the literal as written.
  QVariant literalFor(TFieldType type, const Operand& o, int field) const {
    const QVariant& v = o.value;
    switch (type) {
      case TFieldType::Integer: {
        if (v.typeId() == QMetaType::Bool) return qlonglong(v.toBool());
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) return v;
        qint64 i;
        if (dsdetail::parseIntText(v.toString(), &i)) return qlonglong(i);
        double d;
        if (dsdetail::parseFloatText(v.toString(), &d)) return d;
        // literalError never returns, so no case falls through to the next.
        literalError(o, field);
      }
      case TFieldType::Float: {
        if (v.typeId() != QMetaType::QString) return v.toDouble();
        double d;
        if (dsdetail::parseFloatText(v.toString(), &d)) return d;
        literalError(o, field);
      }
      case TFieldType::DateTime: {
        qint64 ms;
        if (v.typeId() == QMetaType::QString && dsdetail::parseDateTimeText(v.toString(), &ms))
          return dsdetail::msecsToDateTime(ms);
        literalError(o, field);
      }
      case TFieldType::Boolean:
        try {
          const QVariant b = dsdetail::convertToFieldType(type, v, QString());
          if (!b.isNull()) return b;
        } catch (const EError&) {
        }
        literalError(o, field);
      default:
        if (v.typeId() == QMetaType::QString) return v;
        return o.source;
    }
  }

  NodePtr like(const Operand& lhs, bool negated) {
    // The pattern must be a text or a number (taken as written); fields and true or false are
    // refused, and a null pattern never matches.
    const Operand pattern = parseOperand();
    if (pattern.kind == Operand::Field || pattern.value.typeId() == QMetaType::Bool)
      failAt(pattern.pos, QStringLiteral("like 后面应为用单引号括起的文本"));
    if (pattern.value.isNull()) return std::make_unique<ConstNode>(false);
    const QString text = isTextLiteral(pattern) ? pattern.value.toString() : pattern.source;
    // Two literals are matched while compiling.
    if (lhs.kind == Operand::Literal) {
      if (lhs.value.isNull()) return std::make_unique<ConstNode>(false);
      const QString subject = isTextLiteral(lhs) ? lhs.value.toString() : lhs.source;
      return std::make_unique<ConstNode>(TLikePattern(text).Matches(subject) != negated);
    }
    const TColumn* col = ctx_.FilterColumn(lhs.field);
    // Only a text column is matched directly; other fields are formatted as text first.
    if (col && col->IsText()) return std::make_unique<LikeNode>(col, text, negated);
    return std::make_unique<GenericLikeNode>(ctx_, lhs.field, text, negated);
  }

  NodePtr isNull(const Operand& o, bool negated) {
    // A literal is decided now: "null is null" is true, "5 is null" is false.
    if (o.kind == Operand::Literal) return std::make_unique<ConstNode>(o.value.isNull() != negated);
    const TColumn* col = ctx_.FilterColumn(o.field);
    if (col) return std::make_unique<IsNullNode>(col, negated);
    return std::make_unique<GenericIsNullNode>(ctx_, o.field, negated);
  }

  // An operand standing alone: allowed for boolean fields and TRUE/FALSE.
  NodePtr truth(const Operand& o, const Token& next) {
    if (o.kind == Operand::Literal && o.value.typeId() == QMetaType::Bool)
      return std::make_unique<ConstNode>(o.value.toBool());
    if (o.kind == Operand::Field && ctx_.FilterFieldType(o.field) == TFieldType::Boolean) {
      const TColumn* col = ctx_.FilterColumn(o.field);
      if (col) return std::make_unique<BoolTruthNode>(col);
      return std::make_unique<GenericTruthNode>(ctx_, o.field);
    }
    failAt(next.pos, QStringLiteral("缺少比较运算符"));
  }

  const TFilterContext& ctx_;
  std::vector<Token> toks_;
  // Index of the next token in `toks_`.
  size_t i_ = 0;
  int depth_ = 0;
};

}  // namespace

// ================================================================ TRowFilter

TRowFilter::TRowFilter(std::unique_ptr<TFilterNode> root) : root_(std::move(root)) {}
TRowFilter::~TRowFilter() = default;

// Returns no filter for an empty text and throws EError for any error in it; the context must
// outlive the result.
std::unique_ptr<TRowFilter> TRowFilter::Compile(const QString& text, const TFilterContext& context) {
  Parser parser(text, context);
  NodePtr root = parser.parse();
  if (!root) return nullptr;
  return std::unique_ptr<TRowFilter>(new TRowFilter(std::move(root)));
}

// The root is never null, since Compile constructs a filter only when the parser returned a tree.
bool TRowFilter::Matches(qint64 row) const { return root_->Eval(row); }

// ================================================================ TLikePattern

namespace {
// Both markers lie above the highest Unicode code point, so no character of a pattern can be taken
// for a wildcard.
constexpr char32_t kAnyRun = 0xFFFFFFFF;  // '%'
constexpr char32_t kAnyOne = 0xFFFFFFFE;  // '_'

// Advances `i` past one code point (two units for a surrogate pair).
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

// The pattern is sorted into a kind once: with '_' it becomes a case-folded code point list with
// runs of '%' merged; without any wildcard it is exact; otherwise it is split at '%': "ab%" is a
// prefix, "%ab" a suffix, "%ab%" contains, "%%" anything, and "ab%cd" segments. Neither wildcard
// can be escaped.
TLikePattern::TLikePattern(const QString& pattern)
    : cs_(isCaseless(pattern) ? Qt::CaseSensitive : Qt::CaseInsensitive) {
  if (pattern.contains(u'_')) {
    kind_ = Kind::General;
    for (qsizetype i = 0; i < pattern.size();) {
      const char32_t c = nextCodePoint(pattern, i);
      if (c == U'%') {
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
  const QStringList parts = pattern.split(u'%');
  anchoredStart_ = !parts.first().isEmpty();
  anchoredEnd_ = !parts.last().isEmpty();
  for (const QString& p : parts)
    if (!p.isEmpty()) segments_.append(p);
  if (segments_.isEmpty()) {
    kind_ = Kind::Any;
  } else if (segments_.size() == 1) {
    literal_ = segments_.first();
    // A single segment cannot be anchored at both ends, since a '%' must stand on one side of it.
    kind_ = anchoredStart_ ? Kind::Prefix : anchoredEnd_ ? Kind::Suffix : Kind::Contains;
  } else {
    kind_ = Kind::Segments;
  }
}

bool TLikePattern::Matches(QStringView text) const {
  switch (kind_) {
    // The length check settles most mismatches before the comparison.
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

// The first segment must open the text, the last must close it, and the middle ones are found
// leftmost, in order, in the part between.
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
    // The tail must fit after the head: "ab%bc" against "abc" has only 1 character left for "bc",
    // so it fails rather than letting the segments overlap.
    if (end - pos < tail.size() || !text.endsWith(tail, cs_)) return false;
    end -= tail.size();
    --last;
  }
  // The middle segments are searched only in the text before the tail, so they cannot run into it.
  const QStringView body = text.left(end);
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
    if (starP != size_t(-1)) {
      p = starP + 1;
      // Moves the '%' restart point on by one whole code point.
      nextCodePoint(text, starS);
      s = starS;
      continue;
    }
    return false;
  }
  while (p < plen && folded_[p] == kAnyRun) ++p;
  return p == plen;
}
