#pragma once
// Synthetic data for measuring the program on large databases. For a scale N: N x 1000
// materials, N x 100 products with about ten BOM lines each, N x 200 production orders and
// N x 300 documents of the three kinds with about five lines each, spread over the three years
// before `today`. Stock and completed quantities agree with the approved documents. The same
// N gives the same data (apart from the dates, which follow `today`).
#include <QDate>

class TDatabase;

// Adds the data to a freshly installed schema, in one transaction. N must be at least 1.
void InstallScaleData(TDatabase& db, int scale, const QDate& today = QDate::currentDate());
