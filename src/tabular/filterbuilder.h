#pragma once
// What the filter dialog builds: simple conditions (field, operator, value) with brackets and
// relations to the next one, in two forms: the machine text in the dataset filter language
// (" ProductCode like '%AB%' and ProductName = 'X'") and the display text the user reads
// (货号包含"AB" 并且).
//
// Typed values never enter the machine text raw: texts and dates are quoted with the filter
// quoting helper (a quote in a value is doubled), numbers are written only when they are plain
// number literals and quoted otherwise (the dataset then rejects them as it converts).
#include <QList>
#include <QString>
#include <QVector>

class TField;

// How the dialog lets the user give a value for a field.
enum class TFilterValueKind {
  None,     // no value control (blobs): the operator list stays as it was
  Lookup,   // drop-down of the lookup results
  Text,     // edit box (fixed-width and wide texts)
  Memo,     // multi-line box
  Number,   // edit box
  Date,     // date picker
  Boolean,  // two radio buttons: false text, true text
};

TFilterValueKind FilterValueKind(const TField& field);

struct TFilterOperator {
  QString Caption;  // "包含"
  QString Code;     // "like"
};

// The twelve operators in list order.
const QVector<TFilterOperator>& FilterOperators();
// How many of them (from the first) a kind offers; 0 for None.
int FilterOperatorCount(TFilterValueKind kind);

// A field name as the filter text writes it: bare when it is a plain name, else in brackets.
QString FilterFieldName(const QString& name);

enum class TFilterBracket { None, Open, Close };
enum class TFilterRelation { None, And, Or };

struct TFilterCondition {
  QString Expression;  // machine part: field name and field expression
  QString Display;     // display part: label, operator caption and value
  TFilterBracket Bracket = TFilterBracket::None;
  TFilterRelation Relation = TFilterRelation::None;
};

// One condition on `field` with operator number `op` (index into FilterOperators()).
// `value`: the text of the value control (a date as yyyy-MM-dd, a boolean as "0" or "1");
// `caption`: the text to show instead of the value (the chosen radio button's), or empty.
TFilterCondition BuildFilterCondition(const TField& field, int op, const QString& value,
                                      const QString& caption = QString());

class TFilterConditions {
public:
  void Add(const TFilterCondition& condition) { items_.append(condition); }
  void Remove(int i);
  void SetBracket(int i, TFilterBracket bracket);
  void SetRelation(int i, TFilterRelation relation);
  int Count() const { return int(items_.size()); }
  const TFilterCondition& At(int i) const { return items_[i]; }

  // The condition with its bracket and relation, as machine text and as display text.
  QString MachineText(int i) const;
  QString DisplayText(int i) const;
  // The filter text: " " + machine text of each condition, in order.
  QString FilterStr() const;

  static QString RelationCode(TFilterRelation relation);     // " and", " or", ""
  static QString RelationCaption(TFilterRelation relation);  // " 并且", " 或者", ""

private:
  QList<TFilterCondition> items_;
};
