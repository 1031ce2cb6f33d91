/*
 * Holds the record set shared by materials and products and its row of search criteria.
 * TItemFilter keeps one text field per criterion in kCriteria order, and FilterText joins the
 * non-empty ones into a like-filter that SetFiltered lays over the loaded rows. Save chooses an
 * insert when Id is 0 and a row-version-guarded update otherwise, runs it in a transaction and
 * only then posts the stored values locally through postSaved. An update that wrote nothing goes
 * to overtaken. BeginKeyRun and NewId let a run of inserts count keys on locally instead of
 * looking each one up.
 */
#include "masterdata/itemset.h"

#include <cmath>

#include "data/sql/database.h"
#include "data/sql/dbrefusal.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/recordset.h"
#include "data/sql/rowversion.h"
#include "data/sql/datalayer.h"

namespace {

// Each criterion holds up to 50 characters, whatever the size of the column it searches.
constexpr int kCriterionSize = 50;

// Criteria in the order they are joined; ClassId alone is a prefix match.
const char* const kCriteria[] = {"ClassId", "Code", "Name", "LookId", "S1", "S2", "S3", "S4", "S5"};

QVariant textParam(const TField* f) { return f->AsString(); }

QVariant floatParam(const TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

// An empty whole number is sent as 0; any other value is rounded half to even, so 2.5 is stored as
// 2 and 3.5 as 4.
QVariant wholeParam(const TField* f) { return f->IsNull() ? qint64(0) : RoundHalfEven(f->AsFloat()); }

}  // namespace

qint64 RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
  return static_cast<qint64>(std::nearbyint(value));
}

// ---------------------------------------------------------------------------------------------

TItemFilter::TItemFilter(const std::function<QString(const QString&)>& caption, QObject* parent)
    : TCustomWhere(parent) {
  // The pointers are listed in kCriteria's order, so the i-th name defines the i-th member;
  // reordering one list without the other binds criteria to the wrong members.
  TField** targets[] = {&ClassIdFld, &CodeFld, &NameFld, &LookIdFld, &S1Fld, &S2Fld, &S3Fld, &S4Fld, &S5Fld};
  int i = 0;
  for (const char* name : kCriteria) {
    const QString n = QLatin1String(name);
    *targets[i++] = AddFieldDef(TFieldType::WideString, n, caption(n), true, kCriterionSize);
  }
  Start();
}

TField* TItemFilter::Criterion(const QString& fieldName) const { return DataSet()->FindField(fieldName); }

// With ClassId '01' and Name 'bolt' set, the clauses use the patterns '01%' and '%bolt%', each
// quoted by QuoteFilterText and joined by " and ".
QString TItemFilter::FilterText() const {
  QString text;
  for (const char* name : kCriteria) {
    const QString value = DataSet()->FieldByName(QLatin1String(name))->AsString();
    if (value.isEmpty()) continue;
    // The value goes in quoted, with its quotes doubled, so any text can be searched for.
    const bool prefix = qstrcmp(name, "ClassId") == 0;
    const QString pattern = prefix ? value + u'%' : u'%' + value + u'%';
    text += QStringLiteral(" and %1 like %2").arg(QLatin1String(name), QuoteFilterText(pattern));
  }
  // Only the first clause starts with " and " (5 characters), which is cut off; with no criterion
  // set the text stays empty.
  if (text.startsWith(QLatin1String(" and "))) text.remove(0, 5);
  return text;
}

// ---------------------------------------------------------------------------------------------

TItemSet::TItemSet(const QString& table, const QString& firstNumber, const TextSizes& sizes,
                   const std::function<QString(const QString&)>& caption, TItemFilter* filter,
                   QObject* parent)
    : TQuerySet(parent), table_(table), caption_(caption), filter_(filter) {
  filter_->setParent(this);
  IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), true);
  ClassIdFld = addText(QStringLiteral("ClassId"), 30);
  CodeFld = addText(QStringLiteral("Code"), sizes.Code);
  NameFld = addText(QStringLiteral("Name"), sizes.Name);
  LookIdFld = addText(QStringLiteral("LookId"), sizes.LookId);
  S1Fld = addText(QStringLiteral("S1"), sizes.S1);
  S2Fld = addText(QStringLiteral("S2"), sizes.S2);
  S3Fld = addText(QStringLiteral("S3"), sizes.S3);
  S4Fld = addText(QStringLiteral("S4"), sizes.S4);
  S5Fld = addText(QStringLiteral("S5"), sizes.S5);
  // The first number's column name differs per table, so it is kept in firstNumber_ and named
  // through FieldName wherever a statement uses it.
  firstNumber_ = addNumber(firstNumber);
  F2Fld = addNumber(QStringLiteral("F2"));
  F3Fld = addNumber(QStringLiteral("F3"));
  F4Fld = addNumber(QStringLiteral("F4"));
  F5Fld = addNumber(QStringLiteral("F5"));
  NotesFld = addText(QStringLiteral("Notes"), 50);
  RowVerFld = AddField(TFieldType::Integer, QStringLiteral("RowVer"), QStringLiteral("RowVer"), false);
}

TItemSet::~TItemSet() = default;

TField* TItemSet::addText(const QString& name, int size) {
  return AddField(TFieldType::WideString, name, caption_(name), true, size);
}

TField* TItemSet::addNumber(const QString& name) {
  return AddField(TFieldType::Float, name, caption_(name), true);
}

// LookId comes before Code and Name here, unlike the declaration order; the import columns follow
// this order.
QList<TField*> TItemSet::EntryFields() const {
  return {LookIdFld, CodeFld, NameFld, S1Fld, S2Fld, S3Fld, S4Fld, S5Fld, firstNumber_,
          F2Fld,     F3Fld,   F4Fld,   F5Fld, NotesFld};
}

void TItemSet::OpenAll() { Open(QStringLiteral("select * from %1 ").arg(table_)); }

void TItemSet::OpenById(int id) {
  Open(QStringLiteral("select * from %1 where Id=:Id").arg(table_), {DBParam(QStringLiteral("Id"), id)});
}

// Inside a key run the keys come from lastKey_ counted on by one; otherwise each call asks
// SharedRecordSet for the table's next key.
int TItemSet::NewId() {
  if (keyRun_) return ++lastKey_;
  return SharedRecordSet->NextKey(table_);
}

// keyRun_ is cleared first so that the NewId call below does a real look-up; storing one less lets
// the run's first NewId return that same key, e.g. look-up 41 gives lastKey_ 40, then 41, 42 and
// so on.
void TItemSet::BeginKeyRun() {
  keyRun_ = false;
  lastKey_ = NewId() - 1;
  keyRun_ = true;
}

// Id is sent to both statements: it is the new key of an insert and the where-key of an update.
// CostId always goes as a NULL integer.
TDBParameters TItemSet::saveParams(int id) const {
  const QString classId = ClassIdFld->AsString();
  return {
      DBParam(QStringLiteral("Id"), id),
      // An empty class is no class: the foreign key takes NULL, never ''.
      DBParam(QStringLiteral("ClassId"), classId.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : classId),
      DBParam(QStringLiteral("LookId"), textParam(LookIdFld)),
      DBParam(QStringLiteral("Code"), textParam(CodeFld)),
      DBParam(QStringLiteral("Name"), textParam(NameFld)),
      DBParam(QStringLiteral("S1"), textParam(S1Fld)),
      DBParam(QStringLiteral("S2"), textParam(S2Fld)),
      DBParam(QStringLiteral("S3"), textParam(S3Fld)),
      DBParam(QStringLiteral("S4"), textParam(S4Fld)),
      DBParam(QStringLiteral("S5"), textParam(S5Fld)),
      DBParam(firstNumber_->FieldName(), floatParam(firstNumber_)),
      DBParam(QStringLiteral("F2"), floatParam(F2Fld)),
      DBParam(QStringLiteral("F3"), wholeParam(F3Fld)),
      DBParam(QStringLiteral("F4"), wholeParam(F4Fld)),
      DBParam(QStringLiteral("F5"), wholeParam(F5Fld)),
      DBParam(QStringLiteral("Notes"), textParam(NotesFld)),
      DBParam(QStringLiteral("CostId"), QVariant(QMetaType(QMetaType::Int))),
  };
}

bool TItemSet::Save() {
  TDataSet* q = query_;
  // There is nothing to save when the set is closed or browses an empty result.
  if (q->State() == TDataSetState::Inactive || (q->State() == TDataSetState::Browse && q->IsEmpty())) return false;
  const bool inserting = IdFld->AsInteger() == 0;
  const QString n = firstNumber_->FieldName();
  // Only the update carries the kNextRowVersion and kSameRowVersion pieces, and only it gets the
  // RowVer parameter added inside the transaction.
  const QString sql =
      inserting
          ? QStringLiteral("insert into %1( Id, ClassId, LookId, Code, Name, S1, S2, S3, S4, S5, %2, F2, F3, F4, F5, "
                           "Notes, CostId)values(:Id,:ClassId,:LookId,:Code,:Name,:S1,:S2,:S3,:S4,:S5,:%2,:F2,:F3,"
                           ":F4,:F5,:Notes,:CostId)")
                .arg(table_, n)
          : QStringLiteral("update %1 set ClassId=:ClassId,LookId=:LookId,Code=:Code,Name=:Name,S1=:S1,S2=:S2,"
                           "S3=:S3,S4=:S4,S5=:S5,%2=:%2,F2=:F2,F3=:F3,F4=:F4,F5=:F5,Notes=:Notes,CostId=:CostId,%3 "
                           "where Id=:Id and %4")
                .arg(table_, n, kNextRowVersion, kSameRowVersion);
  int written = 0;
  int id = IdFld->AsInteger();
  const int version = LoadedRowVersion(RowVerFld);
  // The new key is held until the insert commits.
  InOpenTransaction([&] {
    if (inserting) id = NewId();
    TDBParameters params = saveParams(id);
    if (!inserting) params << DBParam(QStringLiteral("RowVer"), version);
    ExplainRefusals(*q, [&] { written = Database->ExecSQL(sql, params); });
  });
  // Exactly one written row counts as success. An update that wrote none goes to overtaken, which
  // raises when the row is still there; otherwise false is returned and nothing is posted locally.
  if (written != 1) {
    if (!inserting) overtaken(id);
    return false;
  }
  // The local record changes only after the transaction has returned, so a failure leaves it as it
  // was.
  postSaved(inserting, id);
  return true;
}

void TItemSet::postSaved(bool inserted, int id) {
  TDataSet* q = query_;
  // A browsing record is put into edit so Id and RowVer can be set; an insert starts at version 1,
  // an update moves the loaded version on by one.
  if (q->State() == TDataSetState::Browse) q->Edit();
  if (inserted) IdFld->SetAsInteger(id);
  RowVerFld->SetAsInteger(inserted ? 1 : LoadedRowVersion(RowVerFld) + 1);
  // The three whole numbers show what was stored, not what was typed.
  for (TField* f : {F3Fld, F4Fld, F5Fld})
    if (!f->IsNull()) f->SetAsFloat(double(RoundHalfEven(f->AsFloat())));
  q->Post();
}

// When RaiseIfOvertaken returns without raising, Save goes on to return false; the EInputError it
// raises first cancels the pending edit and reads the list again.
void TItemSet::overtaken(int id) {
  try {
    RaiseIfOvertaken(table_, id, kRecordChangedText);
  } catch (const EInputError&) {
    // The list shows what the other operator stored, so the next change starts from it.
    query_->Cancel();
    Refresh(IdFld);
    throw;
  }
}

int TItemSet::deleteRows(int id) {
  return Database->ExecSQL(QStringLiteral("delete from %1 where Id=:Id").arg(table_),
                           {DBParam(QStringLiteral("Id"), id)});
}

// A database error during the delete is shown and leaves the local record in place; only exactly
// one deleted row removes it locally too.
void TItemSet::DeleteCurrent() {
  TDataSet* q = query_;
  if (!q->Active() || q->IsEmpty()) return;
  const int id = IdFld->AsInteger();
  int affected = 0;
  try {
    InTransaction([&] { affected = deleteRows(id); });
  } catch (const EError& e) {
    ShowDeleteRefused(e.Message());
    return;
  }
  if (affected == 1) {
    q->Delete();
    return;
  }
  // Nothing was there to delete: the list is behind the database, so it is read again.
  ShowInfo(QStringLiteral("记录没有删除:它可能已被其他操作员删除."));
  Refresh(IdFld);
}

// Filtering counts as on only while a filter text is also set.
bool TItemSet::Filtered() const { return query_->Filtered() && !query_->Filter().isEmpty(); }

void TItemSet::SetFiltered(bool on) {
  if (!on) {
    query_->SetFiltered(false);
    return;
  }
  // Pending typing in the criteria is posted first so that FilterText sees it; an empty text
  // switches filtering off rather than applying an empty filter.
  filter_->FlushEdits();
  const QString text = filter_->FilterText();
  query_->SetFilter(text);
  query_->SetFiltered(!text.isEmpty());
}
