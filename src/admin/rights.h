#pragma once
// The numbered rights an operator can hold, and their text form in operator.Rights: one piece
// ",N," per granted right, so that a right is found by its number enclosed in commas and 1 is
// never mistaken for 15 or 10000.
#include <QList>
#include <QString>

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
