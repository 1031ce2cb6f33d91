#pragma once
// Data initialisation: deletes the documents and production orders, or those together with all
// materials, products and bills of materials, in one transaction. Class trees, operators,
// company profile, settings, layouts, report templates and the backup plan stay.
#include <QStringList>

enum class TClearScope { Business, All };

// The tables emptied, in the order that never breaks a reference.
QStringList ClearedTables(TClearScope scope);

// Empties them. The business scope also sets every material's stock to 0: the stock is derived
// from the documents deleted here, and left standing it would change to another figure at the
// next approval of any document. A failure leaves every table as it was (EError).
void ClearData(TClearScope scope);
