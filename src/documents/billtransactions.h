#pragma once
// What a document's window does to the database, each in one transaction: saving header and
// lines, approving or un-approving with the recomputation, deleting. Each either completes or
// leaves the database as it was and raises the error; the working copies then hold what the
// operator had (keys and numbers given during a failed save are taken back, so that saving
// again inserts again). No message is shown here, except a rights refusal.
#include "documents/billheader.h"
#include "documents/billlines.h"

// "单据没有保存:它可能已被其他操作员删除."
QString BillNotSavedText();
// "审核时发生错误, 操作已取消."
QString CheckFailedText();
// "您不是单据的制定人,不能删除操作."
QString NotBillmanText();

// Saves header and lines. True when saved (the header is posted, removed lines are dropped from
// the working copy); false when the header wrote no row because the document no longer exists
// (nothing written; the working copies stay in their editing state).
bool SaveDocument(TBillHeader& master, TBillLines& details);

// Approves or un-approves the loaded, saved document and recomputes the stock (or the
// completed quantities) of its lines. Needs the kind's right (the refusal is shown and EAbort
// raised). Returns the materials whose stock fell below 0, which is allowed. A header that no
// longer exists fails with CheckFailedText. On failure the working copy keeps its approval as
// it was.
TNegativeStocks CheckDocument(TBillHeader& master, TBillLines& details, bool approve);

// Deletes the loaded document, lines first. Only its maker may (EInputError NotBillmanText).
// The materials (or orders) of its lines are recomputed without it. The working copies
// are left as they are; the caller closes them.
TNegativeStocks DeleteDocument(TBillHeader& master, TBillLines& details);
