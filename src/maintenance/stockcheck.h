#pragma once
// The check of the two derived quantities: every material's stock and every order's completed
// quantity against a recomputation from the approved documents (the same SQL the approval runs).
#include <QList>
#include <QString>

struct TDerivedDifference {
  enum Kind { Stock, ComQty } What = Stock;
  int Id = 0;
  QString Code;  // the material's, or the ordered product's
  QString Name;
  bool StoredNull = false;
  double Stored = 0;
  double Computed = 0;
};
using TDerivedDifferences = QList<TDerivedDifference>;

// Every material and order whose stored figure differs from the recomputed one.
TDerivedDifferences FindDerivedDifferences();
// Writes the recomputed figures of `differences` in one transaction.
void FixDerivedDifferences(const TDerivedDifferences& differences);
// One line per difference, for the administrator.
QString DifferenceLine(const TDerivedDifference& d);
