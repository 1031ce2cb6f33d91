/*
 * Compiles a filter expression into a tree of filtertree nodes that TRowFilter evaluates once per
 * row. Parsing is recursive descent in precedence order: OR over AND over unary NOT and brackets
 * over predicates (comparison, LIKE, IS [NOT] NULL, or a bare boolean). Field names are resolved
 * through TFilterContext, and literals are converted to the field's type at compile time, so
 * fields with a column get typed nodes that read it directly while the others get generic nodes
 * that go through the context. Predicates with no field are decided at once as ConstNode. An empty
 * filter compiles to nullptr.
 */
#include "data/workcopy/filterparser.h"

#include <vector>

#include "data/errors.h"
#include "data/workcopy/filterlexer.h"
#include "data/workcopy/filtertree.h"
#include "data/workcopy/varianttype.h"

namespace {

using namespace filterlexer;
using namespace filtertree;

// Brackets and NOT may nest this deep; deeper texts are refused instead of exhausting the stack.
constexpr int kMaxDepth = 100;

// A parsed operand: a field index resolved through the context, or a literal with its value and,
// for numbers and TRUE/FALSE, the text as written.
struct Operand {
  enum Kind { Field, Literal } kind = Literal;
  int pos = 0;
  int field = -1;
  QVariant value;  // literal: QString, qlonglong, double, bool or null
  QString source;  // literal as written (numbers), for texts compared with text fields
};

class Parser {
public:
  Parser(const QString& text, const TFilterContext& ctx) : ctx_(ctx), toks_(tokenize(text)) {}

  // After the full expression only End may follow; a stray ')' or any other token raises at its
  // position.
  NodePtr parse() {
    if (peek().kind == Tok::End) return nullptr;
    NodePtr root = parseOr();
    if (peek().kind == Tok::RParen) failAt(peek().pos, QStringLiteral("多余的 ')'"));
    if (peek().kind != Tok::End) failAt(peek().pos, QStringLiteral("应为 and 或 or"));
    return root;
  }

private:
  const Token& peek() const { return toks_[i_]; }
  // Never moves past the final End token, so reading beyond the end keeps returning End and errors
  // report the end position.
  const Token& take() { return toks_[i_ < toks_.size() - 1 ? i_++ : i_]; }

  // OR binds weaker than AND: "a=1 or b=2 and c=3" becomes Or(a=1, And(b=2, c=3)); a chain of ORs
  // builds one flat node.
  NodePtr parseOr() {
    NodePtr first = parseAnd();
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

  // Counts the current nesting of NOT and brackets and raises once it passes kMaxDepth; the
  // destructor restores the count on return and when an exception unwinds.
  struct DepthGuard {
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
      // NOT takes a single unary, so "not a=1 and b=2" is And(Not(a=1), b=2).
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

  // After the left operand come a comparison operator, "like", "not like" or "is [not] null"; with
  // none, the operand must stand alone as a truth value.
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
    const Token t = take();
    Operand o;
    o.pos = t.pos;
    switch (t.kind) {
      case Tok::Ident: {
        o.kind = Operand::Field;
        // Unknown field names raise at once, so a compiled filter refers only to existing fields.
        o.field = ctx_.FilterFieldIndex(t.text);
        if (o.field < 0) fail(QStringLiteral("找不到字段 '%1'").arg(t.text));
        return o;
      }
      case Tok::Text:
        o.value = t.text;
        o.source = t.text;
        return o;
      case Tok::Number: return number(t, false);
      case Tok::Minus:
      case Tok::Plus: {
        // A sign must be followed directly by a number token: "-x" raises, and the operand keeps
        // the sign's position.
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
      case Tok::End: failAt(t.pos, QStringLiteral("条件不完整, 应为字段名、文本或数字"));
      case Tok::RParen: failAt(t.pos, QStringLiteral("多余的 ')' 或缺少条件"));
      default: failAt(t.pos, QStringLiteral("应为字段名、文本或数字, 而不是 '%1'").arg(t.text));
    }
  }

  // Integral text is tried as qlonglong first and falls back to double on overflow, so
  // "99999999999999999999" becomes a double, "-5" stays qlonglong -5 and "1e3" gives 1000.0;
  // non-finite results raise.
  static Operand number(const Token& t, bool negative) {
    Operand o;
    o.pos = t.pos;
    o.source = negative ? QLatin1Char('-') + t.text : t.text;
    bool ok = false;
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
    // A literal on the left is swapped to the right with the operator mirrored, so "5 < a"
    // compiles as "a > 5".
    if (lhs.kind == Operand::Literal && rhs.kind == Operand::Field) {
      std::swap(lhs, rhs);
      op = mirrored(op);
    }
    if (lhs.kind == Operand::Literal) {  // two literals: decided now
      int c;
      // When compareVariants reports no ordering for the two literals, the predicate is false.
      return std::make_unique<ConstNode>(compareVariants(lhs.value, rhs.value, &c) && applyOp(op, c));
    }
    const TFieldType type = ctx_.FilterFieldType(lhs.field);
    // Blob fields cannot be compared, on either side.
    if (type == TFieldType::Blob || (rhs.kind == Operand::Field && ctx_.FilterFieldType(rhs.field) == TFieldType::Blob))
      fail(QStringLiteral("二进制字段 '%1' 不能比较").arg(ctx_.FilterFieldName(type == TFieldType::Blob ? lhs.field : rhs.field)));
    if (rhs.kind == Operand::Field) return std::make_unique<GenericCmpNode>(ctx_, lhs.field, op, rhs.field, QVariant());
    // A comparison with a null literal is false for every operator, <> included; only IS NULL
    // matches null cells.
    if (rhs.value.isNull()) return std::make_unique<ConstNode>(false);  // nothing equals null

    const TColumn* col = ctx_.FilterColumn(lhs.field);
    const QVariant literal = literalFor(type, rhs, lhs.field);
    // With no column to read, the converted literal goes to a generic node that reads values
    // through the context.
    if (!col) return std::make_unique<GenericCmpNode>(ctx_, lhs.field, op, -1, literal);
    switch (type) {
      case TFieldType::Integer:
        // An Integer field compared with 2.5 uses a float comparison, so "a < 2.5" matches 2.
        // DateTime literals become msecs, the form the column keeps in its integer array.
        if (literal.typeId() == QMetaType::Double)
          return std::make_unique<IntAsFloatCmpNode>(col, op, literal.toDouble());
        return std::make_unique<IntCmpNode>(col, op, literal.toLongLong());
      case TFieldType::DateTime:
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
      // Examples: TRUE gives 1, '12' gives 12, '2.5' gives 2.5 as a double, and 'abc' raises.
      case TFieldType::Integer: {
        if (v.typeId() == QMetaType::Bool) return qlonglong(v.toBool());
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) return v;
        qint64 i;
        if (dsdetail::parseIntText(v.toString(), &i)) return qlonglong(i);
        double d;
        if (dsdetail::parseFloatText(v.toString(), &d)) return d;
        literalError(o, field);
      }
      case TFieldType::Float: {
        // Number and boolean literals convert directly (TRUE is 1.0); text must parse as a float.
        if (v.typeId() != QMetaType::QString) return v.toDouble();
        double d;
        if (dsdetail::parseFloatText(v.toString(), &d)) return d;
        literalError(o, field);
      }
      case TFieldType::DateTime: {
        qint64 ms;
        // Only text parsed as a date is accepted; a number literal raises.
        if (v.typeId() == QMetaType::QString && dsdetail::parseDateTimeText(v.toString(), &ms))
          return dsdetail::msecsToDateTime(ms);
        literalError(o, field);
      }
      case TFieldType::Boolean:
        // Conversion errors and null results both end in the same literalError message naming the
        // value and the field.
        try {
          const QVariant b = dsdetail::convertToFieldType(type, v, QString());
          if (!b.isNull()) return b;
        } catch (const EError&) {
        }
        literalError(o, field);
      default:
        if (v.typeId() == QMetaType::QString) return v;
        // A number compared with a text field keeps its written form, so 007 compares as "007" and
        // not as "7".
        return o.source;
    }
  }

  NodePtr like(const Operand& lhs, bool negated) {
    const Operand pattern = parseOperand();
    // The pattern must be text or a number; a number is matched as written, and a null pattern
    // matches nothing.
    if (pattern.kind == Operand::Field || pattern.value.typeId() == QMetaType::Bool)
      failAt(pattern.pos, QStringLiteral("like 后面应为用单引号括起的文本"));
    if (pattern.value.isNull()) return std::make_unique<ConstNode>(false);
    const QString text = isTextLiteral(pattern) ? pattern.value.toString() : pattern.source;
    if (lhs.kind == Operand::Literal) {
      if (lhs.value.isNull()) return std::make_unique<ConstNode>(false);
      const QString subject = isTextLiteral(lhs) ? lhs.value.toString() : lhs.source;
      return std::make_unique<ConstNode>(TLikePattern(text).Matches(subject) != negated);
    }
    const TColumn* col = ctx_.FilterColumn(lhs.field);
    // Text columns are matched directly; any other field goes through the context's value.
    if (col && col->IsText()) return std::make_unique<LikeNode>(col, text, negated);
    return std::make_unique<GenericLikeNode>(ctx_, lhs.field, text, negated);
  }

  NodePtr isNull(const Operand& o, bool negated) {
    // A literal is decided at once, so "null is null" is true and "'x' is not null" is true.
    if (o.kind == Operand::Literal) return std::make_unique<ConstNode>(o.value.isNull() != negated);
    const TColumn* col = ctx_.FilterColumn(o.field);
    if (col) return std::make_unique<IsNullNode>(col, negated);
    return std::make_unique<GenericIsNullNode>(ctx_, o.field, negated);
  }

  // An operand standing alone: allowed for boolean fields and TRUE/FALSE.
  NodePtr truth(const Operand& o, const Token& next) {
    // A bare TRUE or FALSE, or a Boolean field, may stand alone; anything else raises at the next
    // token, since an operator is missing there.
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
  size_t i_ = 0;
  int depth_ = 0;
};

}  // namespace

TRowFilter::TRowFilter(std::unique_ptr<TFilterNode> root) : root_(std::move(root)) {}
TRowFilter::~TRowFilter() = default;

// A blank filter returns nullptr, so callers treat a null result as "every row matches"; a
// non-null filter always has a root.
std::unique_ptr<TRowFilter> TRowFilter::Compile(const QString& text, const TFilterContext& context) {
  Parser parser(text, context);
  NodePtr root = parser.parse();
  if (!root) return nullptr;
  return std::unique_ptr<TRowFilter>(new TRowFilter(std::move(root)));
}

// Evaluates the compiled tree for one physical row id.
bool TRowFilter::Matches(qint64 row) const { return root_->Eval(row); }

