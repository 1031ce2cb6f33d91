/*
 * Creates the global connection and shared record set on demand, and frees them.
 */
#include "data/sql/datalayer.h"

TRecordSet* SharedRecordSet = nullptr;

void InitDataLayer() {
  if (!Database) Database = new TDatabase();
  if (!SharedRecordSet) SharedRecordSet = new TRecordSet();
}

void DoneDataLayer() {
  delete SharedRecordSet;
  SharedRecordSet = nullptr;
  delete Database;
  Database = nullptr;
}
