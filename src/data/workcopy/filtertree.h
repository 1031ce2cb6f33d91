/*
 * Defines the evaluators that the filter compiler links into a tree; TRowFilter::Matches evaluates
 * the tree from its root for each physical row. AND, OR and NOT nodes combine their children. The
 * fast leaves read a TColumn directly against a literal already converted to the column's type.
 * The Generic leaves fetch QVariants through TFilterContext::FilterValue and compare them with
 * compareVariants. Leaves keep only a pointer to the column or a reference to the context, so both
 * must outlive the tree.
 */
#pragma once
// The compiled form of a filter text: a tree of evaluators with the field columns and literal
// values resolved, so that a row is tested by reading the column store directly. Comparisons
// with null are false. Only the filter compiler builds these (filterparser.cpp).
#include <QVariant>
#include <cmath>
#include <memory>

#include "data/workcopy/datastore.h"
#include "data/workcopy/filterparser.h"
#include "data/workcopy/likepattern.h"

// Eval takes a physical row index and gives whether the row passes this part of the filter.
class TFilterNode {
public:
  virtual ~TFilterNode() = default;
  virtual bool Eval(qint64 row) const = 0;
};

namespace filtertree {

using NodePtr = std::unique_ptr<TFilterNode>;

enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };

// The comparison seen from the other side ("1 < Qty" is "Qty > 1").
CmpOp mirrored(CmpOp op);
// Compares two values of possibly different types; false when they cannot be compared (null).
bool compareVariants(const QVariant& a, const QVariant& b, int* result);

// Maps a three-way result (-1, 0 or 1) to the outcome of the operator. For example, Le with 0
// gives true and Lt with 0 gives false.
inline bool applyOp(CmpOp op, int c) {
  switch (op) {
    case CmpOp::Eq: return c == 0;
    case CmpOp::Ne: return c != 0;
    case CmpOp::Lt: return c < 0;
    case CmpOp::Gt: return c > 0;
    case CmpOp::Le: return c <= 0;
    case CmpOp::Ge: return c >= 0;
  }
  // Reached only for a value outside the six enumerators.
  return false;
}

// Gives -1, 0 or 1: sign3(2, 5) is 0 - 1 = -1. Two NaNs or one NaN give 0, which would read as
// equal, so callers on doubles test NaN first.
template <class T>
int sign3(T a, T b) {
  return (a > b) - (a < b);
}

class ConstNode : public TFilterNode {
public:
  explicit ConstNode(bool v) : v_(v) {}
  bool Eval(qint64) const override { return v_; }

private:
  bool v_;
};

// Stops at the first child that fails; with no children every row passes.
class AndNode : public TFilterNode {
public:
  std::vector<NodePtr> children;
  bool Eval(qint64 row) const override {
    for (const NodePtr& c : children)
      if (!c->Eval(row)) return false;
    return true;
  }
};

// Stops at the first child that passes; with no children no row passes.
class OrNode : public TFilterNode {
public:
  std::vector<NodePtr> children;
  bool Eval(qint64 row) const override {
    for (const NodePtr& c : children)
      if (c->Eval(row)) return true;
    return false;
  }
};

// Negates the whole child, so for a row where Qty is null, "NOT Qty > 1" is true, because the
// comparison itself gave false.
class NotNode : public TFilterNode {
public:
  explicit NotNode(NodePtr child) : child_(std::move(child)) {}
  bool Eval(qint64 row) const override { return !child_->Eval(row); }

private:
  NodePtr child_;
};

// Date-times are read through IntAt as integers, so v_ must already be in the same integer form.
class IntCmpNode : public TFilterNode {  // Integer and DateTime columns
public:
  IntCmpNode(const TColumn* c, CmpOp op, qint64 v) : c_(c), op_(op), v_(v) {}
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
    return !std::isnan(x) && applyOp(op_, sign3(x, v_));
  }

private:
  const TColumn* c_;
  CmpOp op_;
  double v_;
};

// Booleans compare as 0 and 1, so false sorts below true.
class BoolCmpNode : public TFilterNode {
public:
  BoolCmpNode(const TColumn* c, CmpOp op, bool v) : c_(c), op_(op), v_(v ? 1 : 0) {}
  bool Eval(qint64 r) const override {
    return !c_->IsNull(r) && applyOp(op_, sign3(c_->BoolAt(r) ? 1 : 0, v_));
  }

private:
  const TColumn* c_;
  CmpOp op_;
  int v_;
};

// A null boolean is not true, so it fails here and passes under NOT.
class BoolTruthNode : public TFilterNode {  // a boolean field standing alone as a condition
public:
  explicit BoolTruthNode(const TColumn* c) : c_(c) {}
  bool Eval(qint64 r) const override { return !c_->IsNull(r) && c_->BoolAt(r); }

private:
  const TColumn* c_;
};

class TextCmpNode : public TFilterNode {
public:
  // When the literal has no letter case, the exact comparison is used; otherwise case is ignored.
  TextCmpNode(const TColumn* c, CmpOp op, QString v)
      : c_(c), op_(op), v_(std::move(v)), cs_(IsCaselessText(v_) ? Qt::CaseSensitive : Qt::CaseInsensitive) {}
  bool Eval(qint64 r) const override {
    if (c_->IsNull(r)) return false;
    const QStringView s = c_->TextAt(r);
    // Equality is decided by length alone when the lengths differ, before any character is
    // compared.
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
  // A null row fails both LIKE and NOT LIKE: the negation is applied only to a non-null text.
  bool Eval(qint64 r) const override { return !c_->IsNull(r) && p_.Matches(c_->TextAt(r)) != negated_; }

private:
  const TColumn* c_;
  TLikePattern p_;
  bool negated_;
};

class IsNullNode : public TFilterNode {
public:
  IsNullNode(const TColumn* c, bool negated) : c_(c), negated_(negated) {}
  // The only leaf that passes on a null value (IS NULL), or exactly on the non-null ones when
  // negated.
  bool Eval(qint64 r) const override { return c_->IsNull(r) != negated_; }

private:
  const TColumn* c_;
  bool negated_;
};

// ---- the slow path: values fetched as QVariant (lookup fields, field against field)

class GenericCmpNode : public TFilterNode {  // field against a constant or another field
public:
  // otherField is -1 when the right side is the constant; otherwise the constant is not used.
  GenericCmpNode(const TFilterContext& ctx, int field, CmpOp op, int otherField, QVariant constant)
      : ctx_(ctx), field_(field), op_(op), other_(otherField), constant_(std::move(constant)) {}
  bool Eval(qint64 r) const override {
    const QVariant a = ctx_.FilterValue(r, field_);
    // The other field is read on the same row, so "A < B" compares the two fields row by row.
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
    // The value is matched in its formatted text form, so a number or date is matched as it would
    // be shown.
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
    // Non-boolean values go through QVariant::toBool, so for example an integer 0 counts as false.
    return !v.isNull() && v.toBool();
  }

private:
  const TFilterContext& ctx_;
  int field_;
};

}  // namespace filtertree
