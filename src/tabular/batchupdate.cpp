/*
 * Writes one value into one field of the records named by bookmarks, posting each record and
 * calling the batch procedure after every post. TQuietWalk is used only when the caller wants the
 * current record back. It disables bound controls for the walk, and when the walk ends by return
 * or exception it cancels a pending edit and returns to the saved bookmark.
 */
#include "tabular/batchupdate.h"

namespace {

// Bound controls stay quiet while the records are walked; the record current before is made
// current again at the end, whatever happened meanwhile.
class TQuietWalk {
public:
  explicit TQuietWalk(TDataSet& ds) : ds_(ds), current_(ds.GetBookmark()) { ds_.DisableControls(); }
  ~TQuietWalk() {
    if (ds_.State() != TDataSetState::Browse && ds_.Active()) ds_.Cancel();
    if (current_ >= 0 && ds_.BookmarkValid(current_)) ds_.GotoBookmark(current_);
    ds_.EnableControls();
  }
  TQuietWalk(const TQuietWalk&) = delete;
  TQuietWalk& operator=(const TQuietWalk&) = delete;

private:
  TDataSet& ds_;
  TBookmark current_;
};

void updateRecords(TDataSet& ds, TField* field, const QString& value, const QList<TBookmark>& rows,
                   const std::function<void()>& batchProc) {
  for (TBookmark b : rows) {
    if (!ds.BookmarkValid(b)) continue;
    ds.GotoBookmark(b);
    ds.Edit();
    try {
      field->SetAsString(value);
    } catch (...) {
      ds.Cancel();
      throw;
    }
    ds.Post();
    if (batchProc) batchProc();
  }
}

}  // namespace

void BatchUpdateRecords(TDataSet& ds, const QString& fieldName, const QString& value, const QList<TBookmark>& rows,
                        const std::function<void()>& batchProc, bool restoreCurrent) {
  TField* field = ds.FieldByName(fieldName);
  ds.CheckBrowseMode();
  if (!restoreCurrent) {
    updateRecords(ds, field, value, rows, batchProc);
    return;
  }
  TQuietWalk walk(ds);
  updateRecords(ds, field, value, rows, batchProc);
}
