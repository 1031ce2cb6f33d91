/*
 * Reads production orders from TouchanView and writes them to touchans through explicit
 * statements: an insert or a row-version-guarded update in Save, a status change in SetStatus, and
 * deletes in DeleteTouchans. After each successful statement the loaded rows are brought in line
 * in memory (postSaved, mirror, removeLoadedRows) instead of being read again. Long Id lists are
 * split by inChunks into statements of at most kIdsPerStatement named parameters. The same split
 * serves both the reference check and the delete.
 */
#include "production/touchanset.h"

#include <QDateTime>
#include <QMap>

#include "data/sql/database.h"
#include "data/sql/dbrefusal.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "production/touchanstatus.h"
#include "data/sql/rowversion.h"

namespace {

const QString kInsert = QStringLiteral(
    "insert into touchans( Id, ProductId, Qty, Notes, TouDate, ComDate, Status)"
    "values(:Id,:ProductId,:Qty,:Notes,:TouDate,:ComDate,:Status)");
// Guarded by the row version: an order another operator changed since it was loaded is not
// overwritten. Status and completion commands change other columns and leave the version.
const QString kUpdate = QStringLiteral(
    "update touchans set ProductId=:ProductId, Qty=:Qty, Notes=:Notes, TouDate=:TouDate, RowVer=RowVer+1 "
    "where Id=:Id and RowVer=:RowVer");
// An order completed again keeps the date it was first completed on.
const QString kSetStatus = QStringLiteral(
    "update touchans set ComDate=case when Status=:Status and ComDate is not null then ComDate else :ComDate end, "
    "Status=:Status where Id=:Id");

// Ids per statement: far below what either engine takes as parameters of one statement.
constexpr int kIdsPerStatement = 500;
// Documents named per order in the refusal; an order with many receipts would fill the screen.
constexpr int kDocumentsShown = 5;

// A null QVariant that still carries the column's type.
QVariant nullOf(QMetaType::Type type) { return QVariant(QMetaType(type)); }

// The field's value, or a typed null for an empty field.
QVariant valueOrNull(const TField* f, QMetaType::Type type) { return f->IsNull() ? nullOf(type) : f->Value(); }

// ":Id0,:Id1,..." for ids[from, from+n) and their parameters.
QString idList(const QList<int>& ids, int from, int n, TDBParameters& params) {
  // Names are numbered from 0 within each chunk, not by position in ids. For example, 3 ids from
  // position 500 give ":Id0,:Id1,:Id2", bound to ids[500], ids[501] and ids[502].
  QStringList names;
  for (int i = 0; i < n; ++i) {
    const QString name = QStringLiteral("Id%1").arg(i);
    names << u':' + name;
    params << DBParam(name, ids.at(from + i));
  }
  return names.join(u',');
}

template <typename F>
void inChunks(const QList<int>& ids, F&& run) {
  // For 1200 ids this runs chunks of 500, 500 and 200, starting at 0, 500 and 1000; an empty list
  // runs nothing.
  for (int from = 0; from < ids.size(); from += kIdsPerStatement) {
    // Fresh parameters for each chunk, so each statement binds only its own names.
    TDBParameters params;
    const QString list = idList(ids, from, qMin(kIdsPerStatement, int(ids.size()) - from), params);
    run(list, params);
  }
}

}  // namespace

TTouchanSet::TTouchanSet(QObject* parent) : TTouchanViewSet(parent) {
  TouDateFld = addDate("TouDate", QStringLiteral("投产日期"));
  QtyFld = addFloat("Qty", QStringLiteral("投产数量"));
  ComQtyFld = addFloat("ComQty", QStringLiteral("完成数量"));
  NotesFld = addMemo("Notes", QStringLiteral("备注"));
  StatusFld = addText("Status", QStringLiteral("状态"), 10);
  // Only the date, quantity and notes may be edited in a cell; everything else changes through the
  // statements in this file.
  finishFields({TouDateFld, QtyFld, NotesFld});
}

void TTouchanSet::OpenByStatus(const QString& status) {
  // An empty status selects every order not completed: the statement flips to Status<> with
  // TouchanStatus::Completed as its parameter.
  const bool notCompleted = status.isEmpty();
  const QString sql = notCompleted ? QStringLiteral("select * from TouchanView where Status<>:Status order by Id")
                                   : QStringLiteral("select * from TouchanView where Status=:Status order by Id");
  Open(sql, {DBParam(QStringLiteral("Status"), notCompleted ? TouchanStatus::Completed : status)});
}

void TTouchanSet::OpenById(int id) {
  Open(QStringLiteral("select * from TouchanView where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
}

int TTouchanSet::NewTouchanId() { return SharedRecordSet->NextKey(QStringLiteral("touchans")); }

TDBParameters TTouchanSet::saveParams(int id, bool inserting) const {
  TDBParameters params = {
      DBParam(QStringLiteral("Id"), id),
      DBParam(QStringLiteral("ProductId"), valueOrNull(ProductIdFld, QMetaType::Int)),
      DBParam(QStringLiteral("Qty"), valueOrNull(QtyFld, QMetaType::Double)),
      DBParam(QStringLiteral("Notes"), valueOrNull(NotesFld, QMetaType::QString)),
      DBParam(QStringLiteral("TouDate"), valueOrNull(TouDateFld, QMetaType::QDateTime)),
  };
  // An insert stores a null completion date and the NotStarted status, whatever the row holds. An
  // update instead binds the row version the order was loaded with, for kUpdate's guard.
  if (inserting)
    params << DBParam(QStringLiteral("ComDate"), nullOf(QMetaType::QDateTime))
           << DBParam(QStringLiteral("Status"), TouchanStatus::NotStarted);
  else
    params << DBParam(QStringLiteral("RowVer"), LoadedRowVersion(RowVerFld));
  return params;
}

bool TTouchanSet::Save() {
  TDataSet* q = query_;
  // There is nothing to save when the set is closed, or when it is browsing with no row.
  if (!q->Active() || (q->State() == TDataSetState::Browse && q->IsEmpty())) return false;
  // An Id of 0 marks a row not yet inserted.
  const bool inserting = IdFld->AsInteger() == 0;
  int id = IdFld->AsInteger();
  int written = 0;
  // The product has no caption of its own in the list.
  const QHash<QString, QString> keyCaptions = {{QStringLiteral("ProductId"), QStringLiteral("产品")}};
  // The new key is held until the insert commits.
  InOpenTransaction([&] {
    if (inserting) id = NewTouchanId();
    ExplainRefusals(
        *q, [&] { written = Database->ExecSQL(inserting ? kInsert : kUpdate, saveParams(id, inserting)); }, keyCaptions);
  });
  // Nothing was written. For an update, overtaken raises when the order still exists, so
  // discardUnsaved is reached only when the order is gone or the insert wrote nothing.
  if (written != 1) {
    if (!inserting) overtaken(id);
    discardUnsaved();
    return false;
  }
  postSaved(inserting, id);
  return true;
}

void TTouchanSet::postSaved(bool inserted, int id) {
  TDataSet* q = query_;
  // A batch update may already have posted the row, so it is put back into edit before the Id,
  // status and version are set.
  if (q->State() == TDataSetState::Browse) q->Edit();
  if (inserted) {
    IdFld->SetAsInteger(id);
    StatusFld->SetAsString(TouchanStatus::NotStarted);
  }
  // The row takes the version now stored. kUpdate added one, so a row loaded with 4 now holds 5
  // for the next guard; a fresh insert is taken as 1.
  RowVerFld->SetAsInteger(inserted ? 1 : LoadedRowVersion(RowVerFld) + 1);
  q->Post();
}

void TTouchanSet::overtaken(int id) {
  try {
    // Only EInputError triggers the cancel and reread; any other failure passes through with the
    // edit still pending.
    RaiseIfOvertaken(QStringLiteral("touchans"), id, kRecordChangedText);
  } catch (const EInputError&) {
    // The list shows what the other operator stored, so the next change starts from it.
    query_->Cancel();
    Refresh(IdFld);
    throw;
  }
}

void TTouchanSet::discardUnsaved() {
  TDataSet* q = query_;
  // A pending edit or insert is simply cancelled. A row already posted stands for an order the
  // database no longer has, so it is deleted from the loaded rows.
  if (q->State() != TDataSetState::Browse) {
    q->Cancel();
    return;
  }
  if (!q->IsEmpty()) q->Delete();
}

bool TTouchanSet::SetStatus(const QString& status) {
  if (!IsTouchanStatus(status)) throw EError(QStringLiteral("“%1”不是投产的状态.").arg(status));
  const int id = currentId();
  if (id == 0) return false;
  // The date comes from the database server at midnight, so every operator records the same day.
  // kSetStatus still keeps an earlier date on an order already completed.
  const QVariant comDate = RecordsCompletionDate(status) ? QVariant(QDateTime(Database->ServerDate().date(), QTime(0, 0)))
                                                         : nullOf(QMetaType::QDateTime);
  const int changed = Database->ExecSQL(kSetStatus, {DBParam(QStringLiteral("Status"), status),
                                                     DBParam(QStringLiteral("ComDate"), comDate),
                                                     DBParam(QStringLiteral("Id"), id)});
  if (changed != 1) return false;
  mirror(StatusFld, status);
  return true;
}

QString TTouchanSet::documentsNaming(const QList<int>& ids) {
  // Per order the documents naming it, receipts before issues, each named once.
  QMap<int, QStringList> named;
  TRecordSet found;
  // Every chunk adds to the same map, so an order's documents gather across chunks. Within a
  // chunk, "order by 1, 2, 3" puts receipts (Kind 1) before issues (Kind 2), each by document Id.
  inChunks(ids, [&](const QString& list, const TDBParameters& params) {
    found.Open(QStringLiteral("select l.TouchanId, 1 as Kind, l.MastId, h.Code from productsindl l "
                              "left join productsin h on h.Id=l.MastId where l.TouchanId in (%1) "
                              "union select TouchanId, 2, Id, Code from materialsout where TouchanId in (%1) "
                              "order by 1, 2, 3")
                   .arg(list),
               params);
    TDataSet* ds = found.DataSet();
    for (int row = 0; row < ds->RecordCount(); ++row) {
      const QString kind = ds->ValueAt(row, 1).toInt() == 1 ? QStringLiteral("成品入库") : QStringLiteral("领料出库");
      const QString code = ds->ValueAt(row, 3).toString();
      // A document with no code (the left join can give a null Code) is named by # and its Id, for
      // example "#12".
      named[ds->ValueAt(row, 0).toInt()] << kind + u' ' + (code.isEmpty() ? u'#' + ds->ValueAt(row, 2).toString() : code);
    }
  });
  if (named.isEmpty()) return {};
  QStringList lines;
  for (auto it = named.cbegin(); it != named.cend(); ++it) {
    // At most kDocumentsShown names per order, then the total: an order named by 8 receipts shows
    // the first five and "等 8 张单据".
    QStringList docs = it.value().mid(0, kDocumentsShown);
    if (it.value().size() > kDocumentsShown) docs << QStringLiteral("等 %1 张单据").arg(it.value().size());
    lines << QStringLiteral("投产 ID %1 已被单据引用: %2").arg(it.key()).arg(docs.join(QStringLiteral(", ")));
  }
  return lines.join(QStringLiteral("\r\n"));
}

bool TTouchanSet::DeleteTouchans(const QList<int>& ids) {
  // An empty list deletes nothing and counts as success.
  if (ids.isEmpty()) return true;
  QString refusal;
  try {
    InTransaction([&] {
      // The check runs in the same transaction as the delete, so nothing is deleted when any order
      // is named. A document written in between by another operator is left to the database
      // refusal caught below.
      refusal = documentsNaming(ids);
      if (!refusal.isEmpty()) return;
      inChunks(ids, [](const QString& list, const TDBParameters& params) {
        Database->ExecSQL(QStringLiteral("delete from touchans where Id in (%1)").arg(list), params);
      });
    });
  } catch (const EDatabaseError& e) {
    const TRefusalKind kind = e.Refusal().Kind;
    // Only reference and foreign-key refusals become the shown message; any other database error
    // goes on to the caller.
    if (kind != TRefusalKind::Referenced && kind != TRefusalKind::ForeignKey) throw;
    refusal = e.Message();
  }
  if (!refusal.isEmpty()) {
    ShowDeleteRefused(refusal);
    return false;
  }
  // The loaded rows are touched only after the transaction completed without a refusal.
  removeLoadedRows(ids);
  return true;
}

void TTouchanSet::removeLoadedRows(const QList<int>& ids) {
  TDataSet* q = query_;
  if (!q->Active()) return;
  // Any pending edit is dropped before rows are deleted; controls are disabled so grids do not
  // redraw for each delete.
  q->Cancel();
  q->DisableControls();
  // An order hidden by the search is gone as well.
  const bool filtered = q->Filtered();
  q->SetFiltered(false);
  // An Id that is not among the loaded rows is skipped.
  for (int id : ids)
    if (q->Locate(QStringLiteral("Id"), id)) q->Delete();
  q->SetFiltered(filtered);
  q->EnableControls();
}
