#pragma once
// Production orders: one product to be made in a given quantity from a given date. The order
// list, its pickers and the per-order windows read them through this set; they change only
// through the statements below, each mirrored into the loaded rows.
#include <QList>

#include "production/touchanviewset.h"

class TTouchanSet : public TTouchanViewSet {
  Q_OBJECT
public:
  explicit TTouchanSet(QObject* parent = nullptr);

  // A status loads the orders of that status; an empty text loads every order not completed
  // (OpenByStatusArgument of touchanstatus.h gives the text for each reader). By Id.
  void OpenByStatus(const QString& status);
  // Loads one order (none when it does not exist; the set is open either way).
  void OpenById(int id);
  // The largest Id in touchans plus 1 (1 for an empty table).
  int NewTouchanId();

  // Writes the current row: an insert under NewTouchanId when its Id is empty or 0 (a new order
  // is not started: its status is stored empty, whatever the row holds), otherwise an update of
  // the product, quantity, notes and date. The completion date and notes, the status and the
  // completed quantity are never written here, so an edit keeps what the history and the
  // receipts recorded. True when exactly one row was written; the row is then posted in memory
  // (an insert with its new Id and empty status).
  // False when the order no longer exists: a pending edit is cancelled; a row already posted (a
  // batch update posts before it saves) is taken out of the loaded rows, since the database no
  // longer has it.
  // Errors reach the caller with the row as it was; a refusal of the database (the product was
  // deleted meanwhile, say) as EInputError naming the field.
  bool Save();

  // Writes a new status for the current order in one statement: "完工" records today's date of
  // the database server as completion date (an order completed before keeps its date); any
  // other status clears the completion date. True when exactly one row changed; the loaded row
  // then shows the new status. False when the order no longer exists; the row is left as it was.
  // A text that is no status (IsTouchanStatus) is a fault of the program: EError, nothing written.
  bool SetStatus(const QString& status);

  // Deletes the orders `ids` in one transaction, and takes them out of the loaded rows. An order
  // named by a finished-product receipt line or a material issue is refused: the integrity
  // message lists the documents, nothing is deleted and false is returned. The database's own
  // refusal (a document written meanwhile by another operator) is shown the same way. Ids
  // already gone are no error. Other failures reach the caller with nothing deleted.
  bool DeleteTouchans(const QList<int>& ids);

private:
  TDBParameters saveParams(int id, bool inserting) const;
  void postSaved(bool inserted, int id);
  // A guarded update of `id` wrote nothing: raises the conflict (after reading the list again)
  // when the order is still there.
  void overtaken(int id);
  void discardUnsaved();
  QString documentsNaming(const QList<int>& ids);
  void removeLoadedRows(const QList<int>& ids);
};
