/*
 * Builds the finder's criteria row and turns its non-empty fields into an SQL condition with bound
 * parameters. The constructor adds the number and the date range. A kind then adds its own fields
 * and calls addTail, which adds direction, maker, approver and remark and opens the row, so
 * addTail comes last. Condition walks the fields in a fixed order. For each set criterion it
 * appends the text to the condition and the value to params in the same order. ownConditions lets
 * a kind insert its criteria between the number and the direction.
 */
#include "documents/billwhere.h"

#include <QDateTime>

// The text is lower-cased to compare with lower(column), and each '!', '%' and '_' gets a '!'
// before it so that it matches literally; for example "5%_a" becomes "%5!%!_a%".
QString ContainsPattern(const QString& text) {
  QString escaped;
  for (const QChar c : text.toLower()) {
    if (c == u'!' || c == u'%' || c == u'_') escaped += u'!';
    escaped += c;
  }
  return u'%' + escaped + u'%';
}

TBillWhere::TBillWhere(QObject* parent) : TCustomWhere(parent) {
  CodeFld = AddFieldDef(TFieldType::WideString, QStringLiteral("Code"), QStringLiteral("单号"), true, 20);
  BizDate1Fld = AddField(TFieldType::DateTime, QStringLiteral("BizDate1"), QStringLiteral("日期"), true);
  BizDate2Fld = AddField(TFieldType::DateTime, QStringLiteral("BizDate2"), QStringLiteral("至"), true);
}

void TBillWhere::addTail(TBillKindId kind) {
  SignIdFld = new TSignIdFld(dataSet_, kind, this);
  BillmanFld = AddFieldDef(TFieldType::WideString, QStringLiteral("Billman"), QStringLiteral("制单人"), true, 20);
  CheckmanFld = AddFieldDef(TFieldType::WideString, QStringLiteral("Checkman"), QStringLiteral("审核人"), true, 20);
  NotesFld = AddFieldDef(TFieldType::WideString, QStringLiteral("Notes"), QStringLiteral("备注"), true, 50);
  Start();
}

void TBillWhere::ownConditions(QStringList&, TDBParameters&) const {}

QString TBillWhere::Condition(TDBParameters& params) const {
  QStringList parts;
  const auto add = [&](const QString& condition, const QString& name, const QVariant& value) {
    parts << condition;
    params << DBParam(name, value);
  };
  // The start day is bound at midnight, so a time of day on the chosen start date does not exclude
  // documents from earlier that day.
  if (!BizDate1Fld->IsNull())
    add(QStringLiteral("BizDate>=:BizDate1"), QStringLiteral("BizDate1"), QDateTime(BizDate1Fld->AsDateTime().date(), QTime(0, 0)));
  // Before the day after: the whole last day counts, whatever time of day a document carries.
  if (!BizDate2Fld->IsNull())
    add(QStringLiteral("BizDate<:BizDate2"), QStringLiteral("BizDate2"),
        QDateTime(BizDate2Fld->AsDateTime().date().addDays(1), QTime(0, 0)));
  if (!CodeFld->AsString().isEmpty())
    add(QStringLiteral("lower(Code) like :Code escape '!'"), QStringLiteral("Code"), ContainsPattern(CodeFld->AsString()));
  ownConditions(parts, params);
  if (!SignIdFld->Field->IsNull()) add(QStringLiteral("SignId=:SignId"), QStringLiteral("SignId"), SignIdFld->Field->AsInteger());
  if (!BillmanFld->AsString().isEmpty()) add(QStringLiteral("Billman=:Billman"), QStringLiteral("Billman"), BillmanFld->AsString());
  if (!CheckmanFld->AsString().isEmpty())
    add(QStringLiteral("Checkman=:Checkman"), QStringLiteral("Checkman"), CheckmanFld->AsString());
  if (!NotesFld->AsString().isEmpty())
    add(QStringLiteral("lower(Notes) like :Notes escape '!'"), QStringLiteral("Notes"), ContainsPattern(NotesFld->AsString()));
  return parts.join(QStringLiteral(" and "));
}
