#pragma once
// Synthetic data for measuring the program on large databases. For a scale N: N x 1000
// materials, N x 200 products with about ten BOM lines each, N x 200 production orders in every
// status (three in ten in execution), N x 240 material documents and N x 200 finished-product
// receipts with about five lines each, about one in ten not approved, spread over the three
// years before `today`. Stock and completed quantities agree with the approved documents. The
// same N gives the same data (apart from the dates, which follow `today`).
//
// `documentFactor` multiplies the number of documents of every kind (the rest stays as at
// factor 1): at scale 100 a factor of 5 gives 100,000 finished-product receipts and about
// 1.1 million document lines.
#include <QDate>

class TDatabase;

// Adds the data to a freshly installed schema, in one transaction. N must be at least 1.
void InstallScaleData(TDatabase& db, int scale, const QDate& today = QDate::currentDate(), int documentFactor = 1);
