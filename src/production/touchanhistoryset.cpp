/*
 * Loads completed production orders from TouchanView and changes them by direct statements on
 * touchans, each followed by an in-memory update of the loaded row. Reopen and SetComNotes both
 * need a current row (currentId not 0). They touch the grid only when the statement reports
 * exactly one changed row, so an order deleted meanwhile leaves the row as loaded.
 */
#include "production/touchanhistoryset.h"

#include "data/sql/database.h"
#include "production/touchanstatus.h"

TTouchanHistorySet::TTouchanHistorySet(QObject* parent) : TTouchanViewSet(parent) {
  TouDateFld = addDate("TouDate", QStringLiteral("投产日期"));
  QtyFld = addFloat("Qty", QStringLiteral("投产数量"));
  NotesFld = addMemo("Notes", QStringLiteral("备注"));
  ComDateFld = addDate("ComDate", QStringLiteral("完工日期"));
  ComQtyFld = addFloat("ComQty", QStringLiteral("完成数量"));
  ComNotesFld = addMemo("ComNotes", QStringLiteral("完工备注"));
  StatusFld = addText("Status", QStringLiteral("状态"), 10);
  // Nothing is edited in place: the notes go through SetComNotes.
  finishFields({});
}

void TTouchanHistorySet::OpenCompleted() {
  Open(QStringLiteral("select * from TouchanView where Status=:Status order by Id"),
       {DBParam(QStringLiteral("Status"), TouchanStatus::Completed)});
}

bool TTouchanHistorySet::Reopen() {
  const int id = currentId();
  if (id == 0) return false;
  // Status and ComDate are cleared by the same statement; RowVer is not touched.
  const int changed = Database->ExecSQL(QStringLiteral("update touchans set Status='', ComDate=null where Id=:Id"),
                                        {DBParam(QStringLiteral("Id"), id)});
  if (changed != 1) return false;
  // Two fields change, so the row is edited, set and posted here directly instead of through
  // mirror: the status goes back to the empty NotStarted text and the completion date is cleared.
  query_->Edit();
  StatusFld->SetAsString(TouchanStatus::NotStarted);
  ComDateFld->Clear();
  query_->Post();
  return true;
}

bool TTouchanHistorySet::SetComNotes(const QString& notes) {
  const int id = currentId();
  if (id == 0) return false;
  // An empty text is bound as a typed null string, so the column holds null rather than an empty
  // string, and that same null is mirrored into the loaded row.
  const QVariant value = notes.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(notes);
  const int changed = Database->ExecSQL(QStringLiteral("update touchans set ComNotes=:ComNotes where Id=:Id"),
                                        {DBParam(QStringLiteral("ComNotes"), value), DBParam(QStringLiteral("Id"), id)});
  if (changed != 1) return false;
  mirror(ComNotesFld, value);
  return true;
}
