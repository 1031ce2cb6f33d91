/*
 * Builds in-memory datasets for the grid tests and swaps the logged-in operator for a test's
 * duration. Each builder declares its fields with AddField first, then fills rows between
 * BeginLoad and EndLoad: NewLoadRow gives a row, and the Load calls set its cells by field index
 * in declaration order. The large list comes from a fixed-seed generator, so every run gets the
 * same rows, sorts and footer sums.
 */
#pragma once
// In-memory datasets and helpers for the grid tests.
#include <QDateTime>
#include <QStringList>
#include <initializer_list>
#include <memory>

#include "admin/operator.h"
#include "data/workcopy/dataset.h"

namespace gridtest {

// Products: ProductCode, ProductName, Qty (integer), Price (float), Notes (hidden field).
// Rows are given as {code, name, qty, price}.
struct ProductRow {
  const char* code;
  const char* name;
  int qty;
  double price;
};

// Only indexes 0 to 3 are loaded, so Notes is never filled here. An empty list gives the fields
// with no rows.
inline std::unique_ptr<TDataSet> products(std::initializer_list<ProductRow> rows) {
  auto ds = std::make_unique<TDataSet>();
  ds->AddField(TFieldType::String, QStringLiteral("ProductCode"), QStringLiteral("货号"), true, 20);
  ds->AddField(TFieldType::String, QStringLiteral("ProductName"), QStringLiteral("品名"), true, 40);
  ds->AddField(TFieldType::Integer, QStringLiteral("Qty"), QStringLiteral("数量"));
  ds->AddField(TFieldType::Float, QStringLiteral("Price"), QStringLiteral("单价"));
  // Unlike the other fields, Notes is added with false, and the layout tests expect the first grid
  // kind to leave it out.
  ds->AddField(TFieldType::String, QStringLiteral("Notes"), QStringLiteral("备注"), false, 50);
  ds->BeginLoad();
  for (const ProductRow& r : rows) {
    const qint64 row = ds->NewLoadRow();
    ds->LoadText(row, 0, QString::fromUtf8(r.code));
    ds->LoadText(row, 1, QString::fromUtf8(r.name));
    ds->LoadInt(row, 2, r.qty);
    ds->LoadFloat(row, 3, r.price);
  }
  ds->EndLoad();
  return ds;
}

inline std::unique_ptr<TDataSet> threeProducts() {
  return products({{"A01", "螺丝", 5, 1.5}, {"B02", "螺母", 7, 0.25}, {"C03", "垫片", 11, 2}});
}

// A large list like the materials list: Id, Code, Name, Spec, Qty, Price, Stamp, Notes.
inline std::unique_ptr<TDataSet> synthetic(int rows) {
  static const char* const names[] = {"螺丝", "螺母", "垫片", "轴承", "弹簧", "齿轮", "皮带", "法兰", "阀门", "铜管"};
  static const char* const specs[] = {"M6×20", "M8×30", "Φ12", "6204-2RS", "A型", "B型", "304不锈钢", "黄铜"};
  auto ds = std::make_unique<TDataSet>();
  ds->AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("序号"), true)->SetDisplayWidth(50);
  ds->AddField(TFieldType::String, QStringLiteral("Code"), QStringLiteral("编码"), true, 12);
  ds->AddField(TFieldType::String, QStringLiteral("Name"), QStringLiteral("名称"), true, 20)->SetDisplayWidth(90);
  ds->AddField(TFieldType::String, QStringLiteral("Spec"), QStringLiteral("规格"), true, 20)->SetDisplayWidth(90);
  ds->AddField(TFieldType::Integer, QStringLiteral("Qty"), QStringLiteral("数量"));
  ds->AddField(TFieldType::Float, QStringLiteral("Price"), QStringLiteral("单价"));
  ds->AddField(TFieldType::DateTime, QStringLiteral("Stamp"), QStringLiteral("日期"));
  ds->AddField(TFieldType::String, QStringLiteral("Notes"), QStringLiteral("备注"), true, 30)->SetDisplayWidth(120);
  const QStringList nameList = [] {
    QStringList l;
    for (const char* n : names) l << QString::fromUtf8(n);
    return l;
  }();
  const QStringList specList = [] {
    QStringList l;
    for (const char* n : specs) l << QString::fromUtf8(n);
    return l;
  }();
  const qint64 day0 = QDateTime(QDate(2007, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
  ds->BeginLoad();
  // This is a linear congruential generator whose unsigned arithmetic wraps modulo 2^32. Each
  // value is shifted right by 8 before the modulo, dropping the low bits.
  quint32 seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < rows; ++i) {
    const qint64 r = ds->NewLoadRow();
    ds->LoadInt(r, 0, i + 1);
    // Codes are "C" plus six zero-padded digits, so 42 becomes "C000042". Codes may repeat.
    ds->LoadText(r, 1, QStringLiteral("C%1").arg((next() >> 8) % 1000000, 6, 10, QLatin1Char('0')));
    ds->LoadText(r, 2, nameList.at(int((next() >> 8) % nameList.size())));
    ds->LoadText(r, 3, specList.at(int((next() >> 8) % specList.size())));
    ds->LoadInt(r, 4, (next() >> 8) % 500);
    // The price is whole cents from 0 to 99999 divided by 100, so from 0.00 to 999.99 with at most
    // two decimals. This is why the tests can sum it exactly in cents.
    ds->LoadFloat(r, 5, double((next() >> 8) % 100000) / 100);
    ds->LoadValue(r, 6, QDateTime::fromMSecsSinceEpoch(day0 + qint64((next() >> 8) % 365) * 86400000));
    // Only rows 0, 7, 14 and so on get notes: i = 7 gives batch number 2.
    if (i % 7 == 0) ds->LoadText(r, 7, QStringLiteral("第%1批").arg(i / 7 + 1));
  }
  ds->EndLoad();
  return ds;
}

// The logged-in operator for the time of a test: "sa" holds every right.
class OperatorScope {
public:
  // The constructor keeps the previous operator and installs its own; the destructor puts the
  // previous one back. Nested scopes must therefore end in reverse order.
  explicit OperatorScope(const QString& loginId, const QString& rights = QString()) : previous_(CurrentOperator) {
    op_.SetLoginId(loginId);
    op_.SetRights(rights);
    CurrentOperator = &op_;
  }
  ~OperatorScope() { CurrentOperator = previous_; }

private:
  TOperator op_;
  TOperator* previous_;
};

}  // namespace gridtest
