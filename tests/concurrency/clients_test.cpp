// Several clients on one database at the same time, each a process of its own as on the shop
// floor: they add materials and orders, import a workbook and make documents, approving half of
// them. Afterwards no key or number is doubled, every document is stored with its lines, and
// every stock and completed quantity equals a recomputation from scratch: no approval was lost
// to another made at the same moment.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include "admin/adminobjects.h"
#include "data/sql/datalayer.h"
#include "documents/documentsfixture.h"
#include "masterdata/importer.h"
#include "masterdata/materialset.h"
#include "production/touchanset.h"

namespace {

constexpr int kClients = 8;
constexpr int kMaterialsAdded = 10;
constexpr int kOrdersAdded = 5;
constexpr int kDocuments = 200;
constexpr int kLinesPerDocument = 3;
constexpr int kSharedMaterials = 20;  // every client's documents use these, so approvals collide
constexpr int kWorkbookMaterials = 10;

const char* kClientDb = "MOCHUAN_CLIENT_DB";
const char* kClientNo = "MOCHUAN_CLIENT_NO";
const char* kClientApproves = "MOCHUAN_CLIENT_APPROVES";  // a raw-material receipt's Id

QString workbook() {
  return QDir(QStringLiteral(MOCHUAN_TESTS_DIR)).filePath(QStringLiteral("import/fixtures/import.xlsx"));
}

// One client's work. Failures go to stderr through the test's own output; the parent reads the
// exit code.
class Client {
public:
  explicit Client(int no) : no_(no), random_(quint32(1000 + no)) {}

  void Run() {
    addMaterials();
    addOrders();
    importWorkbook();
    makeDocuments();
  }

private:
  void addMaterials() {
    TMaterialSet materials;
    materials.OpenById(0);
    for (int i = 0; i < kMaterialsAdded; ++i) {
      materials.Query()->Append();
      materials.CodeFld->SetAsString(QStringLiteral("C%1-%2").arg(no_).arg(i));
      materials.NameFld->SetAsString(QStringLiteral("客户%1的料%2").arg(no_).arg(i));
      ASSERT_TRUE(materials.Save()) << messages();
    }
  }

  void addOrders() {
    TTouchanSet orders;
    orders.OpenById(0);
    for (int i = 0; i < kOrdersAdded; ++i) {
      orders.Query()->Append();
      orders.ProductIdFld->SetAsInteger(1);
      orders.QtyFld->SetAsFloat(10 + i);
      orders.TouDateFld->SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
      ASSERT_TRUE(orders.Save()) << messages();
    }
  }

  void importWorkbook() {
    auto job = NewMaterialImportJob();
    ASSERT_TRUE(job->Connect(workbook())) << messages();
    job->SelectTable(int(job->TableNames().indexOf(QStringLiteral("演示"))));
    job->BuildMapping();
    job->LoadPreview();
    ASSERT_TRUE(job->ImportRows()) << messages();
  }

  void makeDocuments() {
    TMaterialsInBill receipts;
    TMaterialsoutBill issues;
    TProductsinBill products;
    for (int i = 0; i < kDocuments; ++i) {
      TBill& bill = i % 3 == 0 ? static_cast<TBill&>(receipts) : i % 3 == 1 ? static_cast<TBill&>(issues) : products;
      const bool forOrders = &bill == &products;
      bill.NewBill();
      if (auto* out = dynamic_cast<TMaterialsOut*>(bill.Master())) out->TouchanIdFld->SetAsInteger(1);
      QList<TLine> lines;
      for (int l = 0; l < kLinesPerDocument; ++l)
        lines << TLine{forOrders ? 1 + int(random_.bounded(2)) : 1 + int(random_.bounded(kSharedMaterials)),
                       double(1 + random_.bounded(9))};
      addLines(bill, lines);
      ASSERT_TRUE(bill.SaveBill()) << messages();
      if (i % 2 == 0) ASSERT_TRUE(bill.CheckBill(true)) << messages();
    }
  }

  // Appends the lines the way a picker does.
  static void addLines(TBill& bill, const QList<TLine>& lines) {
    TBillLines* d = bill.Details();
    TField* item = d->Query()->FieldByName(bill.Kind().Id == TBillKindId::ProductsIn ? QStringLiteral("TouchanId")
                                                                                   : QStringLiteral("MaterialId"));
    for (const auto& [id, qty] : lines) {
      d->AppendLine();
      item->SetAsInteger(id);
      d->QtyFld->SetAsFloat(qty);
      d->PriceFld->SetAsFloat(2);
      d->Query()->Post();
    }
  }

  std::string messages() const { return prompter_.Texts().join(QStringLiteral(" / ")).toStdString(); }

  int no_;
  QRandomGenerator random_;
  ScriptedPrompter prompter_;
};

class ClientsTest : public DocumentsDbTest {
protected:
  // A client process on the database of `connection`, told its task by `variable`.
  static QProcess* startClient(const QString& connection, const char* variable, int value) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kClientDb), connection);
    env.insert(QString::fromLatin1(variable), QString::number(value));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Client.Works")});
    return p;
  }

  // Starts every client on the fixture's database and waits for all of them.
  void runClients() {
    const QString connection = Database->ConnectionString();
    QList<QProcess*> clients;
    for (int no = 1; no <= kClients; ++no) clients << startClient(connection, kClientNo, no);
    for (int no = 1; no <= kClients; ++no) {
      QProcess* p = clients[no - 1];
      const bool finished = p->waitForFinished(600000);
      EXPECT_TRUE(finished) << "client " << no << " did not finish";
      if (!finished) p->kill();
      p->waitForFinished();
      EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << "client " << no;
      EXPECT_EQ(p->exitCode(), 0) << "client " << no << ":\n" << p->readAll().toStdString();
      delete p;
    }
  }

  static int count(const QString& sql) { return scalar(sql, {}).toInt(); }
  static QStringList rows(const QString& sql) {
    TRecordSet rs;
    rs.Open(sql);
    QStringList out;
    TDataSet* ds = rs.DataSet();
    for (int r = 0; r < ds->RecordCount(); ++r) {
      QStringList cells;
      for (int f = 0; f < ds->FieldCount(); ++f) cells << ds->ValueAt(r, f).toString();
      out << cells.join(u'|');
    }
    return out;
  }
};

TEST_P(ClientsTest, EightClientsAtOnceLoseNothingAndDoubleNoKey) {
  insertMasterData(kSharedMaterials);
  // A client connects on its own; the fixture's connection must not hold the file meanwhile.
  Database->SetConnected(false);
  runClients();

  EXPECT_EQ(count("select count(*) from materials"),
            kSharedMaterials + kClients * (kMaterialsAdded + kWorkbookMaterials));
  EXPECT_EQ(count("select count(*) from touchans"), 2 + kClients * kOrdersAdded);
  // Documents i = 0, 1, 2, ... are receipts, issues and product receipts in turn; the even
  // ones are approved.
  const QStringList tables = {"materialsin", "materialsout", "productsin"};
  for (int kind = 0; kind < 3; ++kind) {
    int made = 0, approved = 0;
    for (int i = kind; i < kDocuments; i += 3) {
      ++made;
      if (i % 2 == 0) ++approved;
    }
    const QString& table = tables[kind];
    SCOPED_TRACE(table.toStdString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), kClients * made);
    EXPECT_EQ(count(QStringLiteral("select count(distinct Code) from %1").arg(table)), kClients * made);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where Checkman is not null").arg(table)), kClients * approved);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1dl").arg(table)), kClients * made * kLinesPerDocument);
    EXPECT_EQ(count(QStringLiteral("select count(distinct MastId) from %1dl").arg(table)), kClients * made);
  }
  // Every stored figure against a recomputation from the approved documents alone.
  EXPECT_EQ(rows("select Id, Stock from materials m where abs(Stock - ("
                 "coalesce((select sum(h.SignId*d.Qty) from materialsindl d join materialsin h on h.Id=d.MastId "
                 "where d.MaterialId=m.Id and h.Checkman is not null),0) - "
                 "coalesce((select sum(h.SignId*d.Qty) from materialsoutdl d join materialsout h on h.Id=d.MastId "
                 "where d.MaterialId=m.Id and h.Checkman is not null),0))) > 1e-9 order by Id"),
            QStringList());
  EXPECT_EQ(rows("select Id, ComQty from touchans t where abs(ComQty - "
                 "coalesce((select sum(h.SignId*d.Qty) from productsindl d join productsin h on h.Id=d.MastId "
                 "where d.TouchanId=t.Id and h.Checkman is not null),0)) > 1e-9 order by Id"),
            QStringList());
  // Something was approved at all: the comparison above is not between two zeros.
  EXPECT_GT(count("select count(*) from materials where Stock<>0"), 0);
}

// The race the clients above run into now and then, made certain: another client has approved a
// receipt and recomputed the stock but not yet committed when this one approves a second receipt
// of the same material. The second approval waits, and then counts both receipts.
TEST_P(ClientsTest, AnApprovalThatWaitsForAnotherCountsBothDocuments) {
  if (!IsPostgres()) GTEST_SKIP() << "the file database lets one writer in at a time";
  insertMasterData(1);
  TMaterialsInBill bill;
  const int first = newDocument(bill, 1, {{1, 10}});
  const int second = newDocument(bill, 1, {{1, 20}});

  QSqlDatabase other = QSqlDatabase::cloneDatabase(Database->Connection(), QStringLiteral("other-client"));
  ASSERT_TRUE(other.open());
  {
    QSqlQuery q(other);
    ASSERT_TRUE(other.transaction());
    ASSERT_TRUE(q.exec(QStringLiteral("update materialsin set Checkman='甲' where Id=%1").arg(first)));
    ASSERT_TRUE(q.exec(QStringLiteral("update materials set Stock=10 where Id=1")));

    std::unique_ptr<QProcess> client(startClient(Database->ConnectionString(), kClientApproves, second));
    // Commit only once the client is seen waiting for the material's row.
    bool waiting = false;
    for (int i = 0; i < 600 && !waiting; ++i) {
      waiting = scalar(QStringLiteral("select count(*) from pg_stat_activity where datname=current_database() "
                                      "and wait_event_type='Lock'"),
                       {})
                    .toInt() > 0;
      if (!waiting) QThread::msleep(100);
    }
    EXPECT_TRUE(waiting);
    ASSERT_TRUE(other.commit());
    ASSERT_TRUE(client->waitForFinished(120000));
    EXPECT_EQ(client->exitCode(), 0) << client->readAll().toStdString();
  }
  other.close();
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("other-client"));
  EXPECT_DOUBLE_EQ(stock(1), 30);
}

INSTANTIATE_DB_TEST(ClientsTest);

// The body of one client, run by the test above in a process of its own; skipped otherwise.
TEST(Client, Works) {
  if (qEnvironmentVariableIsEmpty(kClientDb)) GTEST_SKIP() << "run by ClientsTest as one of its clients";
  InitDataLayer();
  ASSERT_TRUE(Database->Connect(qEnvironmentVariable(kClientDb)));
  InitAdminObjects();
  CurrentOperator->SetLoginId(QStringLiteral("sa"));
  ScriptedPrompter prompter;
  if (!qEnvironmentVariableIsEmpty(kClientApproves)) {
    TMaterialsInBill bill;
    ASSERT_TRUE(bill.LoadBill(qEnvironmentVariableIntValue(kClientApproves)));
    ASSERT_TRUE(bill.CheckBill(true)) << prompter.Texts().join(QStringLiteral(" / ")).toStdString();
    return;
  }
  Client(qEnvironmentVariableIntValue(kClientNo)).Run();
}

}  // namespace
