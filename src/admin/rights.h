#pragma once
// The numbered rights an operator can hold, and their text form in operator.Rights: one piece
// ",N," per granted right, so that a right is found by its number enclosed in commas and 1 is
// never mistaken for 15 or 10000.
#include <QList>
#include <QString>

// The rights by name; the numbers are what operator.Rights stores and what the refusal message
// shows.
namespace Right {
enum Id : int {
  MaterialClasses = 1,
  MaterialAdd = 2,
  MaterialEdit = 3,
  ProductClasses = 4,
  ProductAdd = 5,
  ProductEdit = 6,
  OrderAdd = 7,
  OrderEdit = 8,
  MaterialReceipt = 9,
  MaterialIssue = 10,
  ProductReceipt = 11,
  ClearData = 12,
  Options = 13,
  BomExport = 14,
  SeePrices = 15,
  CompanyProfile = 10000,
  Operators = 100001,
  Print = 10002,
  PrintDesign = 10003,
  Export = 10004,
  Backup = 10005,
  SaveLayout = 10006,
  ToolsMenu = 10007,
  PickColumns = 10008,
};
}  // namespace Right

struct TRight {
  int Number;
  QString Caption;
};

// The rights the operator editor offers, in its order: the business rights first, then the
// administrative ones.
const QList<TRight>& BusinessRights();
const QList<TRight>& AdminRights();

// Whether `rights` (",1,,2,,15,") grants right `n`.
bool RightsContain(const QString& rights, int n);
// The text form of the given numbers, in the given order.
QString RightsText(const QList<int>& numbers);
