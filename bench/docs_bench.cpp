// Times the inventory documents over a generated database with about 1.1 million document
// lines (scale 100 with five times the documents: 60,000 raw-material receipts, 60,000 issues,
// 100,000 finished-product receipts, about five lines each), each beside a hand-written
// baseline run in the same process on the same connection:
//   - approving a 200-line raw-material receipt (TBill::CheckBill: the approval and the
//     recomputation of the stock of its materials in one transaction) against the same
//     statements run bare in one transaction: the server's time, the approval, the stocks
//     before, the grouped stock update, the stocks that fell below 0; the stored stocks and
//     the approval must agree afterwards;
//   - opening that document (TBillHeader::OpenById and TBillLines::OpenByMaster) against the
//     same two SELECTs read with the SQLite library into vectors; rows, keys and sums must agree;
//   - a finder search over the 100,000 finished-product receipts with a date range and a number
//     fragment (TBillList::Search) against the same parametrised SELECT read into vectors, the
//     dates turned into values as the program keeps them; the rows must agree in their order.
//
//   mochuan-docs-bench [--scale N] [--db FILE]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <vector>

#include "admin/adminobjects.h"
#include "admin/operator.h"
#include "benchutil.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/sql/sqlitevalue.h"
#include "data/workcopy/dataset.h"
#include "documents/materialsinbill.h"
#include "documents/productsinlist.h"
#include "scaledb.h"

namespace {

constexpr int kDocumentFactor = 5;
constexpr int kLines = 200;
constexpr int kRuns = 15;  // the approval and the search are short: the best of many runs is steady

// ---- the SQLite library by hand

void run(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const QString text = QString::fromUtf8(error ? error : "?");
    sqlite3_free(error);
    throw EError(text + QStringLiteral("\n") + QString::fromUtf8(sql));
  }
}

class TStatement {
public:
  TStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw EError(QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral("\n") + QString::fromUtf8(sql));
  }
  ~TStatement() { sqlite3_finalize(stmt_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  sqlite3_stmt* operator*() const { return stmt_; }
  bool Row() { return sqlite3_step(stmt_) == SQLITE_ROW; }
  void Done() {
    if (sqlite3_step(stmt_) != SQLITE_DONE) throw EError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt_))));
  }

private:
  sqlite3_stmt* stmt_ = nullptr;
};

void appendText(TTextColumn& column, sqlite3_stmt* stmt, int c) {
  column.AppendUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
}

// "yyyy-MM-dd HH:mm:ss" (as the program stores date-times) as local wall-clock milliseconds
// since 1970, the form the program keeps them in; -1 for NULL.
qint64 dateTimeAt(sqlite3_stmt* stmt, int c) {
  if (sqlite3_column_type(stmt, c) == SQLITE_NULL) return -1;
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
  const int n = sqlite3_column_bytes(stmt, c);
  const auto num = [t](int at, int width) {
    int v = 0;
    for (int i = 0; i < width; ++i) v = v * 10 + (t[at + i] - '0');
    return v;
  };
  const qint64 days = QDate(num(0, 4), num(5, 2), num(8, 2)).toJulianDay() - kJulianDayOf1970;
  const qint64 seconds = n >= 19 ? num(11, 2) * 3600 + num(14, 2) * 60 + num(17, 2) : 0;
  return days * kMsecsPerDay + seconds * 1000;
}

// ---- the document the approval and the opening work on

// A new, not approved raw-material receipt with 200 lines of different materials; its Id.
int addReceipt() {
  SharedRecordSet->Open(QStringLiteral("select max(Id) from materialsin"));
  const int id = SharedRecordSet->Value0().toInt() + 1;
  SharedRecordSet->Open(QStringLiteral("select max(dlId) from materialsindl"));
  const int firstLine = SharedRecordSet->Value0().toInt() + 1;
  SharedRecordSet->Open(QStringLiteral("select count(*) from materials"));
  const int materials = SharedRecordSet->Value0().toInt();
  InTransaction([&] {
    Database->ExecSQL(QStringLiteral("insert into materialsin(Id,Code,BizDate,SignId,TypeId,Billman,BillTime,Notes) "
                                     "values(:Id,'BENCH0001',:BizDate,1,1,'sa',:BizDate,'bench')"),
                      {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("BizDate"), QDateTime(QDate::currentDate(), QTime(0, 0)))});
    for (int l = 0; l < kLines; ++l)
      Database->ExecSQL(QStringLiteral("insert into materialsindl(dlId,MastId,MaterialId,Qty,Price,Fund,dlNote) "
                                       "values(:dlId,:MastId,:MaterialId,:Qty,2,:Fund,'')"),
                        {DBParam(QStringLiteral("dlId"), firstLine + l), DBParam(QStringLiteral("MastId"), id),
                         DBParam(QStringLiteral("MaterialId"), 1 + l * (materials / kLines)),
                         DBParam(QStringLiteral("Qty"), double(10 + l)), DBParam(QStringLiteral("Fund"), double(20 + 2 * l))});
  });
  return id;
}

void removeReceipt(sqlite3* db, int id) {
  const QString sql = QStringLiteral("delete from materialsindl where MastId=%1; delete from materialsin where Id=%1;").arg(id);
  run(db, sql.toUtf8().constData());
}

// ---- approval

const char* const kStockExpression =
    "coalesce((select sum(h.SignId*d.Qty) from materialsindl d join materialsin h on h.Id=d.MastId "
    "where d.MaterialId=materials.Id and h.Checkman is not null),0) - "
    "coalesce((select sum(h.SignId*d.Qty) from materialsoutdl d join materialsout h on h.Id=d.MastId "
    "where d.MaterialId=materials.Id and h.Checkman is not null),0)";
const std::string kScope = "Id in (select MaterialId from materialsindl where MastId=?1)";

// Un-approves the receipt and puts its materials' stock back, untimed before each side.
void unapprove(sqlite3* db, int id) {
  run(db, "begin");
  TStatement header(db, "update materialsin set Checkman=null, CheckTime=null where Id=?1");
  sqlite3_bind_int(*header, 1, id);
  header.Done();
  TStatement stock(db, (std::string("update materials set Stock=") + kStockExpression + " where " + kScope).c_str());
  sqlite3_bind_int(*stock, 1, id);
  stock.Done();
  run(db, "commit");
}

struct TFallen {
  std::vector<qint64> Ids;
  TTextColumn Codes, Names;
  std::vector<double> Stocks;
};

// The approval as the hand-written code would do it, in one transaction; like the program it
// approves only the version of the document it read.
TFallen approveBySql(sqlite3* db, int id, qint64 version) {
  TFallen fallen;
  run(db, "begin");
  try {
    std::string now;
    {
      TStatement clock(db, "select datetime('now','localtime')");
      if (clock.Row()) now = reinterpret_cast<const char*>(sqlite3_column_text(*clock, 0));
    }
    {
      TStatement header(db, "update materialsin set Checkman=?1, CheckTime=?2, RowVer=RowVer+1 where Id=?3 and RowVer=?4");
      sqlite3_bind_text(*header, 1, "sa", 2, SQLITE_STATIC);
      sqlite3_bind_text(*header, 2, now.data(), int(now.size()), SQLITE_STATIC);
      sqlite3_bind_int(*header, 3, id);
      sqlite3_bind_int64(*header, 4, version);
      header.Done();
      if (sqlite3_changes(db) != 1) throw EError(QStringLiteral("no header"));
    }
    std::map<qint64, double> before;
    {
      TStatement stocks(db, ("select Id, Stock from materials where " + kScope).c_str());
      sqlite3_bind_int(*stocks, 1, id);
      while (stocks.Row()) before[sqlite3_column_int64(*stocks, 0)] = sqlite3_column_double(*stocks, 1);
    }
    {
      TStatement update(db, (std::string("update materials set Stock=") + kStockExpression + " where " + kScope).c_str());
      sqlite3_bind_int(*update, 1, id);
      update.Done();
    }
    {
      TStatement below(db, ("select Id, Code, Name, Stock from materials where Stock<0 and " + kScope + " order by Id").c_str());
      sqlite3_bind_int(*below, 1, id);
      while (below.Row()) {
        const qint64 material = sqlite3_column_int64(*below, 0);
        const double stock = sqlite3_column_double(*below, 3);
        if (stock >= before[material]) continue;
        fallen.Ids.push_back(material);
        appendText(fallen.Codes, *below, 1);
        appendText(fallen.Names, *below, 2);
        fallen.Stocks.push_back(stock);
      }
    }
    run(db, "commit");
  } catch (...) {
    run(db, "rollback");
    throw;
  }
  return fallen;
}

// What an approval leaves: the approver and the stocks of the receipt's materials.
QString approvalState(sqlite3* db, int id) {
  QString state;
  TStatement header(db, "select Checkman from materialsin where Id=?1");
  sqlite3_bind_int(*header, 1, id);
  if (header.Row()) state += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(*header, 0)));
  TStatement stocks(db, ("select Id, Stock from materials where " + kScope + " order by Id").c_str());
  sqlite3_bind_int(*stocks, 1, id);
  while (stocks.Row())
    state += QStringLiteral(" %1:%2").arg(sqlite3_column_int64(*stocks, 0)).arg(sqlite3_column_double(*stocks, 1), 0, 'g', 15);
  return state;
}

// ---- opening

struct TOpenedDocument {
  // Header
  qint64 Id = 0;
  TTextColumn HeaderTexts;  // Code, Billman, Checkman, Notes
  qint64 BizDate = 0, BillTime = 0, CheckTime = 0;
  qint64 SignId = 0, TypeId = 0, RowVer = 0;
  // Lines
  std::vector<qint64> DeleIds, LineIds, MastIds, MaterialIds;
  std::vector<double> Qty, Price, Fund;
  TTextColumn Notes, MaterialTexts[7];  // code, name, S1 .. S5
};

const char* const kHeaderSql = "select * from materialsin where Id=?1";
const char* const kLinesSql =
    "SELECT d.dlId AS DeleId, d.*, m.Code AS MaterialCode, m.Name AS MaterialName, m.S1 AS MaterialS1, "
    "m.S2 AS MaterialS2, m.S3 AS MaterialS3, m.S4 AS MaterialS4, m.S5 AS MaterialS5 "
    "FROM materialsindl AS d INNER JOIN materials AS m ON d.MaterialId=m.Id where MastId=?1 order by d.dlId";

int columnOf(sqlite3_stmt* stmt, const char* name) {
  for (int c = 0; c < sqlite3_column_count(stmt); ++c)
    if (sqlite3_stricmp(sqlite3_column_name(stmt, c), name) == 0) return c;
  throw EError(QStringLiteral("no column %1").arg(QLatin1String(name)));
}

TOpenedDocument openBySql(sqlite3* db, int id) {
  TOpenedDocument doc;
  {
    TStatement h(db, kHeaderSql);
    sqlite3_bind_int(*h, 1, id);
    if (h.Row()) {
      doc.Id = sqlite3_column_int64(*h, columnOf(*h, "Id"));
      for (const char* text : {"Code", "Billman", "Checkman", "Notes"}) appendText(doc.HeaderTexts, *h, columnOf(*h, text));
      doc.BizDate = dateTimeAt(*h, columnOf(*h, "BizDate"));
      doc.BillTime = dateTimeAt(*h, columnOf(*h, "BillTime"));
      doc.CheckTime = dateTimeAt(*h, columnOf(*h, "CheckTime"));
      doc.SignId = sqlite3_column_int64(*h, columnOf(*h, "SignId"));
      doc.TypeId = sqlite3_column_int64(*h, columnOf(*h, "TypeId"));
      doc.RowVer = sqlite3_column_int64(*h, columnOf(*h, "RowVer"));
    }
  }
  TStatement l(db, kLinesSql);
  sqlite3_bind_int(*l, 1, id);
  const int qty = columnOf(*l, "Qty"), price = columnOf(*l, "Price"), fund = columnOf(*l, "Fund"),
            note = columnOf(*l, "dlNote"), code = columnOf(*l, "MaterialCode");
  while (l.Row()) {
    doc.DeleIds.push_back(sqlite3_column_int64(*l, 0));
    doc.LineIds.push_back(sqlite3_column_int64(*l, 1));
    doc.MastIds.push_back(sqlite3_column_int64(*l, 2));
    doc.MaterialIds.push_back(sqlite3_column_int64(*l, 3));
    doc.Qty.push_back(sqlite3_column_double(*l, qty));
    doc.Price.push_back(sqlite3_column_double(*l, price));
    doc.Fund.push_back(sqlite3_column_double(*l, fund));
    appendText(doc.Notes, *l, note);
    for (int t = 0; t < 7; ++t) appendText(doc.MaterialTexts[t], *l, code + t);
  }
  return doc;
}

bool sameDocument(const TMaterialsIn& header, const TMaterialsIndl& lines, const TOpenedDocument& doc, QString& detail) {
  const TDataSet& d = *lines.Query();
  if (header.CurrentId() != doc.Id || header.CodeFld->AsString() != doc.HeaderTexts.At(0) ||
      size_t(d.RecordCount()) != doc.LineIds.size()) {
    detail = QStringLiteral("header %1 with %2 lines against %3 with %4").arg(header.CurrentId()).arg(d.RecordCount())
                 .arg(doc.Id).arg(doc.LineIds.size());
    return false;
  }
  for (int r = 0; r < d.RecordCount(); ++r) {
    const size_t i = size_t(r);
    if (d.ValueAt(r, lines.dlIdFld->Index()).toLongLong() != doc.LineIds[i] ||
        d.ValueAt(r, lines.QtyFld->Index()).toDouble() != doc.Qty[i] ||
        d.ValueAt(r, lines.MaterialCodeFld->Index()).toString() != doc.MaterialTexts[0].At(i)) {
      detail = QStringLiteral("line %1 differs").arg(r);
      return false;
    }
  }
  return true;
}

// ---- finder search

struct TFoundHeaders {
  std::vector<qint64> Ids, SignIds, BizDates, BillTimes, CheckTimes;
  TTextColumn Codes, Billmen, Checkmen, Notes;
};

const char* const kSearchSql =
    "select * from productsin where BizDate>=?1 and BizDate<?2 and lower(Code) like ?3 escape '!' order by BizDate, Id";

TFoundHeaders searchBySql(sqlite3* db, const QVariantList& params) {
  TFoundHeaders found;
  TStatement s(db, kSearchSql);
  BindSqliteValues(*s, params);
  const int id = columnOf(*s, "Id"), code = columnOf(*s, "Code"), bizDate = columnOf(*s, "BizDate"),
            sign = columnOf(*s, "SignId"), billman = columnOf(*s, "Billman"), billTime = columnOf(*s, "BillTime"),
            checkman = columnOf(*s, "Checkman"), checkTime = columnOf(*s, "CheckTime"), notes = columnOf(*s, "Notes");
  while (s.Row()) {
    found.Ids.push_back(sqlite3_column_int64(*s, id));
    appendText(found.Codes, *s, code);
    found.BizDates.push_back(dateTimeAt(*s, bizDate));
    found.SignIds.push_back(sqlite3_column_int64(*s, sign));
    appendText(found.Billmen, *s, billman);
    found.BillTimes.push_back(dateTimeAt(*s, billTime));
    appendText(found.Checkmen, *s, checkman);
    found.CheckTimes.push_back(dateTimeAt(*s, checkTime));
    appendText(found.Notes, *s, notes);
  }
  return found;
}

// A date-time as the baseline keeps it (-1 for none).
qint64 wallClock(const QDateTime& t) {
  if (!t.isValid()) return -1;
  return (t.date().toJulianDay() - kJulianDayOf1970) * kMsecsPerDay + t.time().msecsSinceStartOfDay();
}

bool sameHeaders(const TProductsinList& list, const TFoundHeaders& sql, QString& detail) {
  const TDataSet& q = *list.Query();
  if (size_t(q.RecordCount()) != sql.Ids.size()) {
    detail = QStringLiteral("%1 rows against %2").arg(q.RecordCount()).arg(sql.Ids.size());
    return false;
  }
  for (int r = 0; r < q.RecordCount(); ++r) {
    const size_t i = size_t(r);
    if (q.ValueAt(r, list.IdFld->Index()).toLongLong() != sql.Ids[i] ||
        q.ValueAt(r, list.CodeFld->Index()).toString() != sql.Codes.At(i) ||
        wallClock(q.ValueAt(r, list.BizDateFld->Index()).toDateTime()) != sql.BizDates[i] ||
        wallClock(q.ValueAt(r, list.CheckTimeFld->Index()).toDateTime()) != sql.CheckTimes[i]) {
      detail = QStringLiteral("row %1 differs").arg(r);
      return false;
    }
  }
  return true;
}

void setCriterion(TField* field, const QVariant& value) {
  field->DataSet()->Edit();  // no-op while the criteria row is pending
  field->SetValue(value);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchSummary summary("mochuan-docs-bench");
  try {
    QTemporaryDir tmp;
    sqlite3* raw = OpenScaleDatabase(app, tmp, kDocumentFactor);
    InitAdminObjects();
    CurrentOperator->SetLoginId(QStringLiteral("sa"));
    SharedRecordSet->Open(QStringLiteral("select (select count(*) from materialsindl) + (select count(*) from materialsoutdl) + "
                                         "(select count(*) from productsindl)"));
    std::printf("document lines: %lld\n", SharedRecordSet->Value0().toLongLong());

    const int id = addReceipt();
    QString detail;

    // Approval. Goal 2x: the program's statements are the baseline's, plus its parameter
    // handling and the working copy it keeps up to date.
    // Both sides start from the document just read, as it is in the window that approves it
    // (which also leaves its rows in the same place of the page cache for both).
    TMaterialsInBill bill;
    const auto prepareOurs = [&] {
      unapprove(raw, id);
      bill.LoadBill(id);
    };
    qint64 version = 0;
    const auto prepareBaseline = [&] {
      unapprove(raw, id);
      version = openBySql(raw, id).RowVer;
    };
    bool approved = true;
    const TPairTiming approval = bestOfPair(
        kRuns, prepareOurs, [&] { approved = bill.CheckBill(true) && approved; }, prepareBaseline,
        [&] { approveBySql(raw, id, version); });
    prepareBaseline();
    approveBySql(raw, id, version);
    const QString bySql = approvalState(raw, id);
    prepareOurs();
    approved = bill.CheckBill(true) && approved;
    const QString byProgram = approvalState(raw, id);
    summary.Time("approve", "approve a 200-line receipt", approval, 2,
                 TBenchSummary::Same(approved && bySql == byProgram && bySql.startsWith(QStringLiteral("sa ")),
                                     QStringLiteral("%1 / %2").arg(byProgram.left(80), bySql.left(80))));

    // Opening. Goal 2x: the same two statements; the program keeps the rows in its working copy.
    TMaterialsIn header;
    TMaterialsIndl lines;
    TOpenedDocument opened;
    const TPairTiming open = bestOfPair(
        kRuns * 4,
        [&] {
          if (header.OpenById(id)) lines.OpenByMaster(id);
        },
        [&] { opened = openBySql(raw, id); });
    summary.Time("open", "open a 200-line document", open, 2,
                 TBenchSummary::Same(sameDocument(header, lines, opened, detail) && opened.LineIds.size() == kLines, detail));

    // Finder search. Goal 2x, as for the other lists read into the working copy.
    TProductsinList list;
    const QDate today = QDate::currentDate();
    const QDateTime from(today.addDays(-400), QTime(0, 0)), to(today.addDays(-35), QTime(0, 0));
    const QString fragment = QStringLiteral("01");
    setCriterion(list.Where()->BizDate1Fld, from);
    setCriterion(list.Where()->BizDate2Fld, to);
    setCriterion(list.Where()->CodeFld, fragment);
    SharedRecordSet->Open(QStringLiteral("select count(*) from productsin"));
    const qint64 headers = SharedRecordSet->Value0().toLongLong();
    const QVariantList params = {from, QDateTime(to.date().addDays(1), QTime(0, 0)), u'%' + fragment + u'%'};
    TFoundHeaders found;
    const TPairTiming search = bestOfPair(kRuns, [&] { list.Search(); }, [&] { found = searchBySql(raw, params); });
    std::printf("finder search: %d of %lld headers\n", list.Query()->RecordCount(), headers);
    summary.Time("search", "finder search (dates and number)", search, 2,
                 TBenchSummary::Same(sameHeaders(list, found, detail) && !found.Ids.empty(), detail));

    unapprove(raw, id);  // the stocks as they were, then the receipt goes
    removeReceipt(raw, id);
  } catch (const std::exception& e) {
    std::printf("failed: %s\n", e.what());
  }
  return summary.Finish();
}
