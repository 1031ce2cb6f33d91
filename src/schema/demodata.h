#pragma once
// Demonstration data: a small motor, pump and fan workshop with material and product class
// trees, about four hundred materials, three dozen products with bills of materials, production
// orders in every status and the three kinds of inventory document, approved and not approved,
// over the months before `today`. Stock and completed quantities agree with the approved
// documents. Everything but the dates (which follow `today`) is the same on every run.
//
// Besides "sa" the demo has two operators, both with the password "1234":
//   "仓管员" (warehouse: materials, the three documents, prices, printing, export) and
//   "计划员" (planning: product classes and products, orders, BOM export, printing, export,
//   grid columns and layouts).
#include <QDate>

class TDatabase;

// Adds the demo data to a freshly installed schema, in one transaction.
void InstallDemoData(TDatabase& db, const QDate& today = QDate::currentDate());
