/*
 * Fills a fresh schema with synthetic data whose size grows with `scale`, inside one transaction
 * that is rolled back on any exception. The steps depend on each other in a fixed order. Class
 * codes feed materials and products, the material count bounds the BOM lines, and the order count
 * bounds issues and product receipts. Material prices, product prices and each order's product are
 * kept in memory so document lines can price themselves. The generator is seeded from `scale`
 * alone, so only the dates change between runs.
 */
#include "schema/scaledata.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>

#include "data/sql/database.h"
#include "data/errors.h"
#include "schema/bulkinserter.h"
#include "schema/docinserters.h"
#include "schema/datagen.h"

namespace {

// Dates go back up to 1095 days: today minus an age from 0 to kHistoryDays.
constexpr int kHistoryDays = 3 * 365;

const char* const kMaterialTops[] = {"金属材料", "标准件",   "电气元件", "轴承密封件", "铸件",
                                     "冲压件",   "塑料件",   "包装材料", "化工辅料",   "外协件"};
const char* const kMaterialNames[] = {"冷轧钢板", "圆钢",     "漆包线",   "外六角螺栓", "六角螺母",
                                      "平垫圈",   "运转电容", "护套线",   "深沟球轴承", "骨架油封",
                                      "O型密封圈", "机座",    "端盖",     "定子冲片",   "风罩",
                                      "冷却风叶", "纸箱",     "醇酸磁漆", "绝缘纸",     "润滑脂"};
const char* const kUnits[] = {"只", "套", "公斤", "米", "张", "个"};
const char* const kProductTops[] = {"电动机", "水泵", "风机", "减速机", "配件"};
const char* const kProductNames[] = {"三相异步电动机", "单相电动机", "自吸泵",   "潜水电泵",
                                     "管道离心泵",     "轴流通风机", "离心通风机", "蜗轮减速机"};
// Picking one of ten entries gives the weights: 40% completed, 30% running, 10% paused and 20%
// with an empty status.
const char* const kStatuses[] = {"完工", "完工", "完工", "完工", "执行", "执行", "执行", "暂停", "", ""};
const char* const kBillmen[] = {"仓管员", "计划员", "sa"};

QStringList columns(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(',')); }

class ScaleBuilder {
public:
  // The seed depends only on the scale (scale 1 gives 7936). documents_ multiplies every document
  // count below.
  ScaleBuilder(TDatabase& db, int scale, const QDate& today, int documentFactor)
      : db_(db), scale_(scale), documents_(scale * documentFactor), today_(today), rnd_(quint32(7919 * scale + 17)) {}

  void Run() {
    writeClasses();
    writeMaterials();
    writeProducts();
    writeOrders();
    // With scale 1 and factor 1 this writes 120 receipts, 120 issues and 200 product receipts.
    writeDocuments(QStringLiteral("MI"), documents_ * 120, TDocKind::Receipt);
    writeDocuments(QStringLiteral("MT"), documents_ * 120, TDocKind::Issue);
    writeDocuments(QStringLiteral("MI"), documents_ * 200, TDocKind::ProductReceipt);
    // Materials start with Stock 0 and orders with ComQty 0; both are derived here from the
    // written documents.
    RecomputeStockAndCompletion(db_);
  }

private:
  // Zero-pads to two digits: 3 gives "03".
  static QString code2(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

  // Writes 10 material tops with 10 children each (110 rows) and 5 product tops with 5 children
  // each (30 rows). Only the four-digit child codes, such as "0103", are kept for assigning items.
  void writeClasses() {
    TBulkInserter mc(db_, QStringLiteral("materialclass"), columns("Code,Name,Note"));
    for (int t = 0; t < 10; ++t) {
      const QString top = code2(t + 1);
      mc.Add({top, QString::fromUtf8(kMaterialTops[t]), QString()});
      for (int c = 1; c <= 10; ++c) {
        materialClasses_ << top + code2(c);
        mc.Add({materialClasses_.last(), QStringLiteral("%1 %2").arg(QString::fromUtf8(kMaterialTops[t])).arg(c), QString()});
      }
    }
    mc.Flush();
    TBulkInserter pc(db_, QStringLiteral("productclass"), columns("Code,Name,Note"));
    for (int t = 0; t < 5; ++t) {
      const QString top = code2(t + 1);
      pc.Add({top, QString::fromUtf8(kProductTops[t]), QString()});
      for (int c = 1; c <= 5; ++c) {
        productClasses_ << top + code2(c);
        pc.Add({productClasses_.last(), QStringLiteral("%1 %2").arg(QString::fromUtf8(kProductTops[t])).arg(c), QString()});
      }
    }
    pc.Flush();
  }

  // prices_[id - 1] holds the price of material id, which document lines rely on.
  void writeMaterials() {
    materialCount_ = scale_ * 1000;
    prices_.reserve(materialCount_);
    TBulkInserter ins(db_, QStringLiteral("materials"),
                      columns("Id,ClassId,LookId,Code,Name,S1,S2,S3,S4,S5,Price,F2,F3,F4,F5,Notes,Stock"));
    for (int id = 1; id <= materialCount_; ++id) {
      const int name = rnd_.Between(0, 19);
      const double price = RoundMoney(rnd_.Real(0.1, 500));
      prices_ << price;
      ins.Add({id, rnd_.Pick(materialClasses_), QStringLiteral("WL%1").arg(id),
               QStringLiteral("M%1").arg(id, 7, 10, QLatin1Char('0')), QString::fromUtf8(kMaterialNames[name]),
               QStringLiteral("规格 %1-%2").arg(name + 1).arg(id % 97), QStringLiteral("X%1").arg(id % 13),
               QStringLiteral("品牌%1").arg(id % 7), QString(), QString::fromUtf8(kUnits[id % 6]), price,
               RoundMoney(price * 1.1), double(rnd_.Between(0, 50)), double(rnd_.Between(100, 1000)), 0.0,
               QString(), 0.0});
    }
    ins.Flush();
  }

  void writeProducts() {
    productCount_ = scale_ * 200;
    TBulkInserter ins(db_, QStringLiteral("products"), columns("Id,ClassId,LookId,Code,Name,S1,S2,S3,S4,S5,F1,F2,F3,F4,F5,Notes"));
    // BOM rows are parented to the product inserter, and products are flushed first.
    TBulkInserter bom(db_, QStringLiteral("productbom"), columns("Id,ProductId,MaterialId,Qty,Notes,BomS01,BomS02,BomS03"));
    bom.SetParent(&ins);
    int bomId = 0;
    for (int id = 1; id <= productCount_; ++id) {
      const double price = double(rnd_.Between(100, 5000));
      productPrices_ << price;
      ins.Add({id, rnd_.Pick(productClasses_), QStringLiteral("CP%1").arg(id),
               QStringLiteral("P%1").arg(id, 6, 10, QLatin1Char('0')),
               QString::fromUtf8(kProductNames[id % 8]), QStringLiteral("型号 %1").arg(id),
               QStringLiteral("T%1").arg(id % 50), QStringLiteral("东川"), QStringLiteral("纸箱"),
               QStringLiteral("台"), price, RoundMoney(price * 1.3), 5.0, 100.0, 0.0, QString()});
      // Each product gets 8 to 12 BOM lines, each drawing a material from 1 to materialCount_ and
      // a quantity from 1 to 8.
      const int lines = rnd_.Between(8, 12);
      for (int l = 0; l < lines; ++l)
        bom.Add({++bomId, id, rnd_.Between(1, materialCount_), double(rnd_.Between(1, 8)), QString(),
                 QString(), QString(), QString()});
    }
    ins.Flush();
    bom.Flush();
  }

  // Sorted dates within the history, so that ids grow with the dates.
  QList<QDate> sortedDates(int count) {
    // Ages are sorted from largest to smallest, so the dates ascend. For example, ages {3, 10, 1}
    // become today-10, today-3 and today-1.
    QList<int> ages;
    ages.reserve(count);
    for (int i = 0; i < count; ++i) ages << rnd_.Between(0, kHistoryDays);
    std::sort(ages.begin(), ages.end(), std::greater<int>());
    QList<QDate> dates;
    dates.reserve(count);
    for (int age : ages) dates << today_.addDays(-age);
    return dates;
  }

  void writeOrders() {
    const QList<QDate> dates = sortedDates(scale_ * 200);
    orderCount_ = dates.size();
    TBulkInserter ins(db_, QStringLiteral("touchans"), columns("Id,ProductId,Qty,Notes,TouDate,ComDate,ComNotes,Status,ComQty"));
    for (int i = 0; i < orderCount_; ++i) {
      const int product = rnd_.Between(1, productCount_);
      orderProducts_ << product;
      // Draws an index from 0 to 9 into kStatuses, which gives the weights above.
      const QString status = QString::fromUtf8(kStatuses[rnd_.Between(0, 9)]);
      // A completed order carries the day it was completed on, within two months of its start.
      const QVariant comDate = status == QStringLiteral("完工")
                                   ? QVariant(QDateTime(std::min(today_, dates[i].addDays(rnd_.Between(5, 60))), QTime(0, 0)))
                                   : QVariant();
      // The order quantity is a multiple of 10 from 10 to 500. The id i + 1 matches
      // orderProducts_[i].
      ins.Add({i + 1, product, double(rnd_.Between(1, 50) * 10), QString(), QDateTime(dates[i], QTime(0, 0)), comDate,
               QVariant(), status, 0.0});
    }
    ins.Flush();
  }

  // Each call uses fresh inserters and numbering, so dlId and header ids restart at 1 per table.
  void writeDocuments(const QString& prefix, int count, TDocKind kind) {
    TDocInserters inserters(db_, kind);
    TBulkInserter& headers = inserters.Headers;
    TBulkInserter& lines = inserters.Lines;
    TDocNumbers numbers(prefix);
    const QList<QDate> dates = sortedDates(count);
    int dlId = 0;
    for (int i = 0; i < count; ++i) {
      const int id = i + 1;
      // The billing time falls between 08:00 and 17:00 on the document date.
      const QDateTime billTime = QDateTime(dates[i], QTime(8, 0)).addSecs(rnd_.Between(0, 9 * 3600));
      const bool approved = rnd_.Chance(0.9);
      // About 93% of documents get SignId 1 and the rest -1.
      const int sign = rnd_.Chance(0.93) ? 1 : -1;
      // Approved documents (about 90%) get checker "sa" and a CheckTime one hour after billing.
      // Unapproved ones leave both null.
      QVariantList row = {id, numbers.Next(dates[i]), QDateTime(dates[i], QTime(0, 0)), sign,
                          QString::fromUtf8(kBillmen[id % 3]), billTime,
                          approved ? QVariant(QStringLiteral("sa")) : QVariant(),
                          approved ? QVariant(billTime.addSecs(3600)) : QVariant(), QString()};
      // Receipts take a TypeId from 1 to 4. Issues take a random existing order as TouchanId.
      if (kind == TDocKind::Receipt) row << rnd_.Between(1, 4);
      if (kind == TDocKind::Issue) row << rnd_.Between(1, orderCount_);
      headers.Add(row);
      const int lineCount = rnd_.Between(3, 7);
      for (int l = 0; l < lineCount; ++l) {
        int itemId;
        double qty, price;
        if (kind == TDocKind::ProductReceipt) {
          itemId = rnd_.Between(1, orderCount_);
          qty = double(rnd_.Between(1, 50));
          // The line item is an order id, priced with its product's price. For example, order 5
          // for product 12 uses productPrices_[11].
          price = productPrices_[orderProducts_[itemId - 1] - 1];
        } else {
          itemId = rnd_.Between(1, materialCount_);
          // Receipts bring more than issues take, so most stocks stay positive.
          qty = kind == TDocKind::Receipt ? double(rnd_.Between(50, 1000)) : double(rnd_.Between(1, 100));
          price = prices_[itemId - 1];
        }
        // Fund is the rounded product of quantity and price: 30 × 12.5 gives 375.
        lines.Add({++dlId, id, itemId, qty, price, RoundMoney(qty * price), QString()});
      }
    }
    // Headers are flushed before lines, matching the parent link set in TDocInserters.
    headers.Flush();
    lines.Flush();
  }

  TDatabase& db_;
  int scale_;
  int documents_;  // the scale of the documents
  QDate today_;
  TDataRandom rnd_;
  QStringList materialClasses_, productClasses_;
  int materialCount_ = 0, productCount_ = 0, orderCount_ = 0;
  QList<double> prices_, productPrices_;
  QList<int> orderProducts_;
};

}  // namespace

void InstallScaleData(TDatabase& db, int scale, const QDate& today, int documentFactor) {
  // Both counts must be positive before the transaction begins.
  if (scale < 1) throw EError(QStringLiteral("scale must be at least 1"));
  if (documentFactor < 1) throw EError(QStringLiteral("the document factor must be at least 1"));
  db.BeginTrans();
  try {
    ScaleBuilder(db, scale, today, documentFactor).Run();
    db.CommitTrans();
  } catch (...) {
    db.RollbackTrans();
    throw;
  }
}
