#pragma once
// The dataset filter language: a hand-written lexer and recursive-descent parser that compiles a
// filter text once into a tree of evaluators with field columns and literal values resolved, so
// that filtering a hundred thousand rows reads the column store directly.
//
//   condition := or-term { OR or-term }        or-term := and-term { AND and-term }
//   and-term  := NOT and-term | '(' condition ')' | operand [ comparison ]
//   comparison:= ( = | <> | < | > | <= | >= ) operand | [NOT] LIKE text | IS [NOT] NULL
//   operand   := field | [field name] | 'text' | number | -number | TRUE | FALSE | NULL
//
// Keywords ignore case; texts compare ignoring case; a literal compared with a field is
// converted to the field's type when the filter is compiled. Comparisons with null are false.
#include <QString>
#include <QVariant>
#include <memory>

#include "data/workcopy/dataset.h"
#include "data/workcopy/likepattern.h"

class TColumn;

// What the compiler needs to know about the dataset a filter runs on.
class TFilterContext {
public:
  virtual ~TFilterContext() = default;
  virtual int FilterFieldIndex(const QString& name) const = 0;  // -1 when unknown (ignoring case)
  virtual TFieldType FilterFieldType(int field) const = 0;
  virtual QString FilterFieldName(int field) const = 0;
  // The stored column, or nullptr for fields whose value is derived (lookup fields).
  virtual const TColumn* FilterColumn(int field) const = 0;
  // The value of any field at a physical row (the slow path: lookups, field against field).
  virtual QVariant FilterValue(qint64 row, int field) const = 0;
};

class TFilterNode;

class TRowFilter {
public:
  // Parses and compiles `text`; raises EError ("过滤条件错误: ...") naming the position or the
  // field. A text of blanks only gives nullptr (no filter).
  static std::unique_ptr<TRowFilter> Compile(const QString& text, const TFilterContext& context);
  ~TRowFilter();

  bool Matches(qint64 row) const;

private:
  explicit TRowFilter(std::unique_ptr<TFilterNode> root);
  std::unique_ptr<TFilterNode> root_;
};
