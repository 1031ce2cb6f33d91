#pragma once
// The lines of an inventory document: what the three kinds share. The working copy is edited
// freely and written in one pass by SaveLines, inside the caller's transaction. Every line is in
// one of three states, told by DeleId and dlId:
//   stored   DeleId = dlId (> 0)          updated by dlId
//   new      DeleId 1, dlId empty         inserted under a new dlId
//   removed  DeleId 0                     deleted by dlId (if it was ever stored), hidden
// The working copy is filtered "DeleId > 0", so removed lines stay until the next save. A
// stored line is written again only when it was changed (posted) since it was read or saved.
//
// A save that is rolled back leaves the lines as the operator left them: SaveRolledBack takes
// back the dlIds SaveLines gave. Once the save is committed, SaveCommitted drops the removed
// lines, so that a later save cannot delete a line that has since received the same dlId.
#include <QList>
#include <QSet>

#include "data/sql/queryset.h"
#include "documents/billkind.h"
#include "documents/recalc.h"

class TBillLines : public TQuerySet {
  Q_OBJECT
public:
  const TBillKind& Kind() const { return kind_; }
  int MastId() const { return mastId_; }  // the header loaded, or last saved

  // Loads the lines of a header (MastId 0: none) and hides removed lines.
  void OpenByMaster(int mastId);
  // Appends a new line (DeleId 1), left in insert state for the caller to fill and post.
  void AppendLine();
  // Writes every change of the working copy for header `mastId`; true when it returns. Errors
  // reach the caller (who rolls back); a refusal of the database as EInputError naming the
  // field. Line ids are the highest plus one, counted on within the pass.
  bool SaveLines(int mastId);
  void SaveCommitted();
  void SaveRolledBack();
  void DeleteByMaster(int mastId);  // deletes all stored lines of a header
  // Removes the current line from view (DeleId 0); nothing when there is none.
  void DeleteLine();
  // Every visible line becomes a new one (dlId empty): saving inserts copies of them.
  void ResetLineIds();
  // Before every post: with a quantity and a price, the amount is their product rounded to
  // two decimals; otherwise the amount stays as entered.
  void CalcFund();

  // The distinct materials (or orders) named by the stored lines of header `mastId`.
  QList<int> StoredItemIds(int mastId);
  // Recomputes what the approved documents make of the items of the stored lines of header
  // `mastId` (stock or completed quantity); returns the materials whose stock fell below 0.
  virtual TNegativeStocks RecalcDocument(int mastId) = 0;
  // The same for the given items (the lines of a document that is being deleted).
  virtual TNegativeStocks RecalcItems(const QList<int>& ids) = 0;

  TField* DeleIdFld;
  TField* dlIdFld;
  TField* QtyFld;
  TField* PriceFld;
  TField* FundFld;
  TField* dlNoteFld;

protected:
  // Adds DeleId and dlId; the kind adds its item fields and then calls addAmountFields.
  TBillLines(TBillKindId kind, QObject* parent);
  void addAmountFields();
  // Read-only for the windows: the item's columns come with the item.
  TField* addItemText(const QString& name, const QString& caption, int size);

  TField* itemIdFld_ = nullptr;  // MaterialId or TouchanId
  virtual QString selectSql() const = 0;  // by :MastId, ordered by dlId

private:
  void saveLine(int mastId, int& lastId);
  void writeLine(int mastId, int& lastId);
  TDBParameters lineValues(int mastId) const;
  QList<TBookmark> allLines();  // filter off: also the removed ones
  void showPresentLines();

  const TBillKind& kind_;
  int mastId_ = 0;
  int savingMastId_ = 0;  // of the save not yet committed
  QList<TBookmark> keysGiven_;
  // Stored lines edited since they were loaded or last saved: only these are written again.
  QSet<TBookmark> changed_;
};
