#pragma once
// The data layer's shared pieces besides the connection (Database, in database.h): the record
// set every scalar look-up uses, and the start and end of the whole layer.
#include "data/sql/database.h"
#include "data/sql/recordset.h"

extern TRecordSet* SharedRecordSet;
void InitDataLayer();  // creates the connection object and the shared record set (idempotent)
void DoneDataLayer();  // frees both
