/*
 * Maps a header's dataset state to a document state. From that state, from whether a record is
 * loaded, and from whether it is approved, it derives which toolbar actions are enabled.
 */
#include "documents/billstate.h"

TBillState BillStateOf(TDataSetState headerState) {
  switch (headerState) {
    case TDataSetState::Insert: return bsNew;
    case TDataSetState::Edit: return bsEdit;
    case TDataSetState::Browse: return bsBrowse;
    case TDataSetState::Inactive: break;
  }
  return bsClose;
}

QString BillStateText(TBillState state) {
  switch (state) {
    case bsNew: return QStringLiteral("新增");
    case bsEdit: return QStringLiteral("修改");
    case bsBrowse: return QStringLiteral("浏览");
    case bsClose: break;
  }
  return QStringLiteral("关闭");
}

TBillActions BillActions(TBillState state, bool hasRecord, bool checked) {
  TBillActions a;
  const bool editing = state == bsNew || state == bsEdit;
  a.Save = a.Cancel = editing;
  // Delete, Copy and Approve need a browsed record. For example, browsing an empty set enables
  // only New, Print, Prior, Next and Find.
  a.Delete = a.Copy = a.Check = state != bsClose && !editing && hasRecord;
  a.New = a.Print = a.Prior = a.Next = a.Find = !editing;
  // Editable does not depend on editing: a browsed document that is not approved counts as
  // editable.
  a.Editable = state != bsClose && !checked;
  return a;
}
