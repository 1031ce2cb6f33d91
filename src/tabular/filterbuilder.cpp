/*
 * Builds filter conditions for the filter dialog as pairs of machine text and display text.
 * FilterValueKind and FilterOperatorCount decide how much of the operator table, counted from the
 * front, a field offers. BuildFilterCondition writes the expression from a bracket-safe field
 * name, the operator code and a quoted or literal value, and writes the caption with the value in
 * double quotes. TFilterConditions keeps the list in order and adds brackets and relations as it
 * writes each item.
 */
#include "tabular/filterbuilder.h"

#include <QRegularExpression>

#include "data/workcopy/dataset.h"

namespace {

bool isTextType(TFieldType type) {
  return type == TFieldType::String || type == TFieldType::WideString || type == TFieldType::Memo;
}

// A number the filter language reads as it stands: digits with an optional sign and fraction.
bool isNumberLiteral(const QString& text) {
  // Accepts 12 and -3.5; rejects +5, .5 and 1e3, which nonTextValue then quotes.
  static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
  return number.match(text).hasMatch();
}

// The value as the machine text of a field that is not a text: dates in quotes, numbers and
// boolean indexes as they stand, anything else quoted (the dataset converts or rejects it).
QString nonTextValue(TFieldType type, const QString& value) {
  const QString trimmed = value.trimmed();
  if (type == TFieldType::DateTime) return QuoteFilterText(trimmed);
  // The check runs on the trimmed text, so " 42 " is written as 42; a boolean's "0" or "1" also
  // passes and stays bare.
  if (isNumberLiteral(trimmed)) return trimmed;
  // Non-numbers are quoted untrimmed, keeping the blanks as typed.
  return QuoteFilterText(value);
}

// The field expression of a text field: the like patterns put the value between the wildcards.
QString textExpression(const QString& code, const QString& value) {
  QString v = value;
  // Quotes are doubled before the value goes between quotes: it's becomes 'it''s'.
  v.replace(u'\'', QStringLiteral("''"));
  if (code == QLatin1String("like")) return QStringLiteral(" like '%") + v + QStringLiteral("%'");
  if (code == QLatin1String("not like")) return QStringLiteral(" not like '%") + v + QStringLiteral("%'");
  if (code == QLatin1String("like x%")) return QStringLiteral(" like '") + v + QStringLiteral("%'");
  if (code == QLatin1String("not like x%")) return QStringLiteral(" not like '") + v + QStringLiteral("%'");
  if (code == QLatin1String("like %x")) return QStringLiteral(" like '%") + v + QStringLiteral("'");
  if (code == QLatin1String("not like %x")) return QStringLiteral(" not like '%") + v + QStringLiteral("'");
  // The comparison operators end here: code = with value AB gives " = 'AB'".
  return u' ' + code + QStringLiteral(" '") + v + u'\'';
}

bool isKeyword(const QString& name) {
  static const char* const words[] = {"and", "or", "not", "like", "is", "null", "true", "false"};
  for (const char* w : words)
    if (name.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

TFilterValueKind FilterValueKind(const TField& field) {
  // A lookup field is classed before its data type is looked at, so it gets the drop-down and
  // twelve operators whatever type it holds.
  if (field.IsLookup()) return TFilterValueKind::Lookup;
  switch (field.DataType()) {
    case TFieldType::String:
    case TFieldType::WideString: return TFilterValueKind::Text;
    case TFieldType::Memo: return TFilterValueKind::Memo;
    case TFieldType::Integer:
    case TFieldType::Float: return TFilterValueKind::Number;
    case TFieldType::DateTime: return TFilterValueKind::Date;
    case TFieldType::Boolean: return TFilterValueKind::Boolean;
    case TFieldType::Blob: break;
  }
  return TFilterValueKind::None;
}

const QVector<TFilterOperator>& FilterOperators() {
  static const QVector<TFilterOperator> operators = {
      {QStringLiteral("等于"), QStringLiteral("=")},
      {QStringLiteral("不等于"), QStringLiteral("<>")},
      {QStringLiteral("大于"), QStringLiteral(">")},
      {QStringLiteral("小于"), QStringLiteral("<")},
      {QStringLiteral("大于等于"), QStringLiteral(">=")},
      {QStringLiteral("小于等于"), QStringLiteral("<=")},
      {QStringLiteral("包含"), QStringLiteral("like")},
      {QStringLiteral("不包含"), QStringLiteral("not like")},
      {QStringLiteral("以...开头"), QStringLiteral("like x%")},
      {QStringLiteral("不以...开头"), QStringLiteral("not like x%")},
      {QStringLiteral("以...结尾"), QStringLiteral("like %x")},
      {QStringLiteral("不以...结尾"), QStringLiteral("not like %x")},
  };
  return operators;
}

// The first six operators are the comparisons, so numbers and dates get only those, and booleans
// get only = and <>.
int FilterOperatorCount(TFilterValueKind kind) {
  switch (kind) {
    case TFilterValueKind::Lookup:
    case TFilterValueKind::Text:
    case TFilterValueKind::Memo: return 12;
    case TFilterValueKind::Number:
    case TFilterValueKind::Date: return 6;
    case TFilterValueKind::Boolean: return 2;
    case TFilterValueKind::None: break;
  }
  return 0;
}

QString FilterFieldName(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  // ProductCode stays bare; 货号, Order Date, 2nd and And are bracketed, the last because keywords
  // match case-insensitively.
  if (plain.match(name).hasMatch() && !isKeyword(name)) return name;
  return u'[' + name + u']';
}

TFilterCondition BuildFilterCondition(const TField& field, int op, const QString& value, const QString& caption) {
  // op must be a valid index into FilterOperators(); it is not range-checked here.
  const TFilterOperator& oper = FilterOperators().at(op);
  TFilterCondition c;
  // The text or non-text expression is chosen by data type, not by value kind.
  const bool text = isTextType(field.DataType());
  const QString expression = text ? textExpression(oper.Code, value)
                                  : u' ' + oper.Code + u' ' + nonTextValue(field.DataType(), value);
  c.Expression = FilterFieldName(field.FieldName()) + expression;

  // A date shows the way the machine text writes it, in its single quotes.
  const QString v = !caption.isEmpty() ? caption
                    : field.DataType() == TFieldType::DateTime ? QuoteFilterText(value.trimmed())
                                                               : value;
  const QString shown = u'"' + v + u'"';
  QString display = oper.Caption;
  // A caption with "..." takes the quoted value in its place, and other captions get it appended:
  // op 8 with AB shows 以"AB"开头, and op 6 shows 包含"AB".
  if (display.contains(QLatin1String("...")))
    display.replace(QLatin1String("..."), shown);
  else
    display += shown;
  c.Display = field.DisplayLabel() + display;
  return c;
}

void TFilterConditions::Remove(int i) {
  // Out-of-range indexes are ignored here and in the two setters, while MachineText, DisplayText
  // and At expect a valid index.
  if (i >= 0 && i < items_.size()) items_.removeAt(i);
}

void TFilterConditions::SetBracket(int i, TFilterBracket bracket) {
  if (i >= 0 && i < items_.size()) items_[i].Bracket = bracket;
}

void TFilterConditions::SetRelation(int i, TFilterRelation relation) {
  if (i >= 0 && i < items_.size()) items_[i].Relation = relation;
}

QString TFilterConditions::RelationCode(TFilterRelation relation) {
  switch (relation) {
    case TFilterRelation::And: return QStringLiteral(" and");
    case TFilterRelation::Or: return QStringLiteral(" or");
    case TFilterRelation::None: break;
  }
  return QString();
}

QString TFilterConditions::RelationCaption(TFilterRelation relation) {
  switch (relation) {
    case TFilterRelation::And: return QStringLiteral(" 并且");
    case TFilterRelation::Or: return QStringLiteral(" 或者");
    case TFilterRelation::None: break;
  }
  return QString();
}

QString TFilterConditions::MachineText(int i) const {
  const TFilterCondition& c = items_.at(i);
  switch (c.Bracket) {
    // An opening bracket goes before the expression, and a closing one goes after it but before
    // the relation: Open with And gives "(ProductCode like '%AB%' and".
    case TFilterBracket::Open: return u'(' + c.Expression + RelationCode(c.Relation);
    case TFilterBracket::Close: return c.Expression + u')' + RelationCode(c.Relation);
    case TFilterBracket::None: break;
  }
  return c.Expression + RelationCode(c.Relation);
}

QString TFilterConditions::DisplayText(int i) const {
  const TFilterCondition& c = items_.at(i);
  switch (c.Bracket) {
    case TFilterBracket::Open: return u'(' + c.Display + RelationCaption(c.Relation);
    case TFilterBracket::Close: return c.Display + u')' + RelationCaption(c.Relation);
    case TFilterBracket::None: break;
  }
  return c.Display + RelationCaption(c.Relation);
}

QString TFilterConditions::FilterStr() const {
  QString text;
  // Every condition's relation is written, the last one's too, so the text parses only when the
  // last relation is None and the brackets balance. An empty list gives an empty text.
  for (int i = 0; i < items_.size(); ++i) text += u' ' + MachineText(i);
  return text;
}
