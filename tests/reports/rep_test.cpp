// The runner on both databases: the template store and the designer's callbacks, variables,
// and the merge of a real document's header and lines opened through the documents core.
#include <gtest/gtest.h>

#include <QFile>

#include "admin/company.h"
#include "documents/documentsfixture.h"
#include "reports/projrep.h"
#include "reports/readytemplates.h"
#include "reports/rep.h"
#include "reports/repset.h"
#include "testsupport/qtprint.h"

namespace {

// Works on the documents database, where the report table starts with three ready templates. The
// helpers read results back from the table or through TRepSet, so each test checks what reached
// the database and not only what a TRep holds in memory.
class RepTest : public DocumentsDbTest {
protected:
  // Lists a group's titles in the order TRepSet gives them, reading the title column by index from
  // each record; a group with no templates gives an empty list.
  static QStringList titles(int groupId) {
    TRepSet set;
    set.OpenGroup(groupId);
    QStringList out;
    for (int r = 0; r < set.DataSet()->RecordCount(); ++r) out << set.DataSet()->ValueAt(r, set.TitleField->Index()).toString();
    return out;
  }
  // Raw bytes of one row's Fr3File column, either decoded with TReportTemplate::FromBytes or
  // searched as UTF-8 text.
  static QByteArray stored(int id) {
    return scalar(QStringLiteral("select Fr3File from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)}).toByteArray();
  }
  // Every part differs from an empty template: the body is a whole HTML document, the header and
  // footer carry bracketed names, and the page is A5 landscape with four different margins. A save
  // that lost any part would show up in expectSame.
  static TReportTemplate sample(const QString& body) {
    TReportTemplate t;
    t.Body = QStringLiteral("<html><head></head><body>%1</body></html>").arg(body);
    t.Header = QStringLiteral("[u_Company] <抬头>");
    t.Footer = QStringLiteral("第[Page]页");
    t.Page = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 12, 10, 8), QPageLayout::Millimeter);
    return t;
  }
  static void expectSame(const TReportTemplate& a, const TReportTemplate& b) {
    EXPECT_EQ(a.Body, b.Body);
    EXPECT_EQ(a.Header, b.Header);
    EXPECT_EQ(a.Footer, b.Footer);
    EXPECT_TRUE(a.Page.isEquivalentTo(b.Page)) << a.Page.pageSize().name().toStdString();
    EXPECT_EQ(a.Page.orientation(), b.Page.orientation());
  }
};

// AddTemplate returns the new row's id, 4 after the three ready rows, so the second add in group 2
// gets 5, the row deleted below. Group 2 then lists 乙样式 (4), the ready 原料入库单 (1) and 甲样式 (5); the
// expected order follows the titles' character codes, not the ids.
TEST_P(RepTest, TemplatesAreAddedRenamedAndDeletedInTheirGroup) {
  TRep rep;
  const int first = rep.AddTemplate(QStringLiteral("乙样式"), 2);
  EXPECT_EQ(first, 4);  // after the three ready templates
  rep.AddTemplate(QStringLiteral("甲样式"), 2);
  rep.AddTemplate(QStringLiteral("别组"), 9);
  EXPECT_EQ(titles(2), QStringList({QStringLiteral("乙样式"), QStringLiteral("原料入库单"), QStringLiteral("甲样式")}));
  rep.RenameTemplate(first, QStringLiteral("丙'样式"));
  rep.DeleteTemplate(5);
  EXPECT_EQ(titles(2), QStringList({QStringLiteral("丙'样式"), QStringLiteral("原料入库单")}));
  // The template added to group 9 is untouched by the rename and delete in group 2.
  EXPECT_EQ(titles(9), QStringList({QStringLiteral("别组")}));
  EXPECT_TRUE(titles(7).isEmpty());
}

// Loading the new row gives an empty template and sets Tag to the row's id. DesignerSave then
// writes into that same row, so the group stays 3. A second TRep loading the id gets the same
// parts, so the save reached the table.
TEST_P(RepTest, ANewTemplateIsEmptyAndSavedIntoItsOwnRow) {
  TRep rep;
  const int id = rep.AddTemplate(QStringLiteral("新样式"), 3);
  rep.LoadTemplate(id);
  EXPECT_TRUE(rep.Template().IsEmpty());
  EXPECT_EQ(rep.Tag(), id);
  rep.Template() = sample(QStringLiteral("<p>[d0.Code]</p>"));
  EXPECT_TRUE(rep.DesignerSave());
  EXPECT_EQ(count(QStringLiteral("select count(*) from report")), 4);  // updated, not inserted
  EXPECT_EQ(scalar(QStringLiteral("select GrpId from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)}).toInt(), 3);

  TRep other;
  other.LoadTemplate(id);
  expectSame(other.Template(), sample(QStringLiteral("<p>[d0.Code]</p>")));
}

// The row is deleted after loading, so DesignerSave has nothing to update; the footer read back by
// the same id shows the template was still stored.
TEST_P(RepTest, SavingATemplateWhoseRowIsGoneInsertsIt) {
  TRep rep;
  const int id = rep.AddTemplate(QStringLiteral("将被删"), 2);
  rep.LoadTemplate(id);
  rep.DeleteTemplate(id);
  rep.Template() = sample(QStringLiteral("x"));
  rep.DesignerSave();
  EXPECT_EQ(TReportTemplate::FromBytes(stored(id)).Footer, QStringLiteral("第[Page]页"));
}

TEST_P(RepTest, OpeningAFileReplacesTheCurrentTemplateAndSaveAsLeavesTheDatabase) {
  const QString file = dir->filePath(QStringLiteral("样式.mrt"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sample(QStringLiteral("<p>从文件</p>")).ToBytes());
  }
  TRep rep;
  rep.LoadTemplate(1);
  // No file is queued in the prompter, so the loaded ready template, with its spaced title, stays.
  EXPECT_FALSE(rep.DesignerOpen());  // cancelled
  EXPECT_TRUE(rep.Template().Body.contains(QStringLiteral("原 料 入 库 单")));
  prompter.files.enqueue(file);
  EXPECT_TRUE(rep.DesignerOpen());
  // The file's content replaces the template but Tag stays 1, so the save below overwrites row 1
  // instead of adding a row.
  EXPECT_EQ(rep.Tag(), 1);
  rep.DesignerSave();
  EXPECT_EQ(count(QStringLiteral("select count(*) from report")), 3);
  EXPECT_TRUE(QString::fromUtf8(stored(1)).contains(QStringLiteral("从文件")));

  // Snapshot of the report table: DesignerSaveAs must write only the chosen file.
  const QString before = dump({QStringLiteral("report")});
  const QString copy = dir->filePath(QStringLiteral("副本.mrt"));
  rep.Template().Footer = QStringLiteral("只在文件里");
  EXPECT_TRUE(rep.DesignerSaveAs());  // cancelled: still a success
  prompter.files.enqueue(copy);
  EXPECT_TRUE(rep.DesignerSaveAs());
  EXPECT_EQ(dump({QStringLiteral("report")}), before);
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(TReportTemplate::FromBytes(f.readAll()).Footer, QStringLiteral("只在文件里"));
}

// The company's telephone and u_Note are both empty, and each comes back as one space or merges as
// one. An empty variable name is ignored. u_Operator is the signed-in operator, sa here, and an
// unknown name makes GetValue return false.
TEST_P(RepTest, VariablesKeepEmptyValuesAsOneSpace) {
  Company->CompanyName = QStringLiteral("墨川机械厂");
  Company->Tel = QString();
  TProjRep rep;
  rep.SetVariable(QString(), QStringLiteral("ignored"));
  rep.SetVariable(QStringLiteral("u_Note"), QString());
  QString value;
  EXPECT_TRUE(rep.GetValue(QStringLiteral("u_Tel"), value));
  EXPECT_EQ(value, QStringLiteral(" "));
  EXPECT_TRUE(rep.GetValue(QStringLiteral("u_Operator"), value));
  EXPECT_EQ(value, QStringLiteral("sa"));
  EXPECT_FALSE(rep.GetValue(QStringLiteral("u_Nope"), value));
  EXPECT_EQ(rep.Variables().size(), 7);
  TReportMerge merge(rep.Data());
  EXPECT_EQ(merge.MergeHtml(QStringLiteral("[u_Company]|[u_Tel]|[u_Note]")), QStringLiteral("墨川机械厂| | "));
}

// SetNumberingDay sets the day used for the document's numbering. The third line is deleted from
// the open query without saving, and the merge reads that query, so M3 drops out of the lines and
// of the total.
TEST_P(RepTest, AReceiptOfTheDocumentsCoreMergesIntoItsReadyTemplate) {
  insertMasterData(3);
  TMaterialsInBill bill;
  bill.Master()->SetNumberingDay(QDate(2026, 12, 1));
  const int id = newDocument(bill, 1, {{1, 10}, {2, 2.5}, {3, 4}});
  bill.Details()->OpenByMaster(id);  // with the materials' columns, as the window shows them
  bill.Details()->Query()->Last();
  bill.Details()->DeleteLine();  // removed in the window, not saved: not printed
  TProjRep rep;
  rep.AddDataSets({bill.Master()->Query(), bill.Details()->Query()});
  TReportMerge merge(rep.Data());
  const QString html = merge.MergeHtml(TReportTemplate::FromBytes(ReadyTemplateOf(2).Bytes).Body);
  EXPECT_TRUE(merge.Unknown().isEmpty()) << merge.Unknown().join(u',').toStdString();
  EXPECT_TRUE(html.contains(bill.Master()->CodeFld->AsString()));
  EXPECT_TRUE(html.contains(QStringLiteral(">M1<")));
  EXPECT_TRUE(html.contains(QStringLiteral(">M2<")));
  EXPECT_FALSE(html.contains(QStringLiteral(">M3<")));
  EXPECT_TRUE(html.contains(QStringLiteral(">25.00<")));  // 10 x 2 + 2.5 x 2
  EXPECT_TRUE(html.contains(QStringLiteral("贰拾伍元整")));
  EXPECT_TRUE(html.contains(QStringLiteral("采购入库")));
}

// Each ready template of groups 2, 3 and 4 is merged with a one-line document of its kind: the
// body as HTML, the header and footer as text, all in one merge. Unknown therefore gathers every
// name that none of the three parts resolved, and the group number printed on failure tells which
// template it was.
TEST_P(RepTest, EveryReadyTemplateResolvesEveryNameOfItsDocument) {
  insertMasterData(2);
  const auto check = [](TBill& bill, int group) {
    TProjRep rep;
    rep.AddDataSets({bill.Master()->Query(), bill.Details()->Query()});
    TReportMerge merge(rep.Data());
    const TReportTemplate t = TReportTemplate::FromBytes(ReadyTemplateOf(group).Bytes);
    merge.MergeHtml(t.Body);
    merge.MergeText(t.Header);
    merge.MergeText(t.Footer);
    EXPECT_TRUE(merge.Unknown().isEmpty()) << group << ": " << merge.Unknown().join(u',').toStdString();
  };
  TMaterialsInBill in;
  newDocument(in, 1, {{1, 1}});
  check(in, 2);
  TMaterialsoutBill out;
  newDocument(out, 1, {{1, 1}});
  check(out, 3);
  TProductsinBill products;
  newDocument(products, 1, {{1, 1}});
  check(products, 4);
}

INSTANTIATE_DB_TEST(RepTest);

}  // namespace
