#pragma once
// The inserters of generated inventory documents (demo and synthetic data): one for the headers
// and one for the lines of a kind of document, the lines written after their headers. The
// header columns are Id, Code, BizDate, SignId, Billman, BillTime, Checkman, CheckTime, Notes,
// then TypeId (receipts) or TouchanId (issues); the line columns dlId, MastId, the item
// (MaterialId, or TouchanId for finished products), Qty, Price, Fund, dlNote.
#include "schema/bulkinserter.h"

enum class TDocKind { Receipt, Issue, ProductReceipt };

struct TDocInserters {
  TDocInserters(TDatabase& db, TDocKind kind);
  TDocInserters(const TDocInserters&) = delete;
  TDocInserters& operator=(const TDocInserters&) = delete;

  TBulkInserter Headers;
  TBulkInserter Lines;
};
