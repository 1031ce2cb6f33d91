#pragma once
// Helpers shared by the demo and the synthetic data generators.
#include <QDate>
#include <QHash>
#include <QRandomGenerator>
#include <QString>

class TDatabase;

// Deterministic random numbers: the same seed gives the same data on every machine.
class TDataRandom {
public:
  explicit TDataRandom(quint32 seed) : gen_(seed) {}
  int Between(int low, int high) { return low + int(gen_.bounded(quint32(high - low + 1))); }  // inclusive
  double Real(double low, double high) { return low + gen_.generateDouble() * (high - low); }
  bool Chance(double probability) { return gen_.generateDouble() < probability; }
  template <typename List>
  const auto& Pick(const List& list) { return list[Between(0, int(list.size()) - 1)]; }

private:
  QRandomGenerator gen_;
};

// Document numbers as the program gives them: prefix + yymm + a four-digit counter that starts
// at 0001 in every month. One counter per table; documents must be numbered in date order.
class TDocNumbers {
public:
  explicit TDocNumbers(QString prefix) : prefix_(std::move(prefix)) {}
  QString Next(const QDate& date);

private:
  QString prefix_;
  QHash<QString, int> lastOfMonth_;
};

// Writes materials.Stock and touchans.ComQty from the approved documents, as approving does:
// stock = approved receipts (direction x quantity) - approved issues (direction x quantity);
// completed quantity = approved finished-product receipts (direction x quantity).
void RecomputeStockAndCompletion(TDatabase& db);

// Rounds to two decimals, as the program rounds line amounts.
double RoundMoney(double value);
