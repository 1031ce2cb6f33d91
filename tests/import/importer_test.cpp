// The import job on real workbooks (written by the Python writers, .xls and .xlsx) against both
// databases: mapping by captions, preview conversion, the insert under consecutive keys in one
// transaction, the rollback that stores nothing and lets a corrected retry insert everything.
#include "masterdata/importer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <limits>

#include "data/sql/database.h"
#include "data/errors.h"
#include "data/programdir.h"
#include "data/sql/recordset.h"
#include "masterdata/itemset.h"
#include "import/xlsxpackage.h"
#include "testsupport/testdb.h"

namespace {

QString fixture(const QString& name) {
  return QDir(QStringLiteral(MOCHUAN_TESTS_DIR)).filePath("import/fixtures/" + name);
}

const QStringList kFormats = {"import.xls", "import.xlsx"};

const QStringList kMaterialLabels = {"助查码", "货号",     "品名",     "规格", "型号", "品牌", "包装",          "单位",
                                     "价格",   "出库价",   "库存下限", "库存上限", "其他", "备注", "分类编码(Id号)"};

// Rows of a table as "Id|Code|Name|..." texts, ordered by Id.
QStringList tableRows(const QString& table, const QString& columns) {
  TRecordSet rs;
  rs.Open(QStringLiteral("select %1 from %2 order by Id").arg(columns, table));
  QStringList out;
  TDataSet* ds = rs.DataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList cells;
    for (int i = 0; i < ds->FieldCount(); ++i) cells << ds->Fields(i)->AsString();
    out << cells.join(u'|');
  }
  return out;
}

// The most memory the process has held so far, in megabytes.
qint64 peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

int sheetIndex(const TImportJob& job, const QString& name) { return int(job.TableNames().indexOf(name)); }

class ImportJobTest : public DbTest {
protected:
  // A job on the named sheet of the workbook, mapped by captions.
  std::unique_ptr<TImportJob> mapped(std::unique_ptr<TImportJob> job, const QString& file, const QString& sheet) {
    EXPECT_TRUE(job->Connect(fixture(file))) << file.toStdString();
    const int index = sheetIndex(*job, sheet);
    EXPECT_GE(index, 0) << sheet.toStdString();
    job->SelectTable(index);
    job->BuildMapping();
    return job;
  }
  static QStringList previewIds(TImportJob& job) {
    QStringList ids;
    TDataSet* ds = job.Target()->Query();
    for (int r = 0; r < ds->RecordCount(); ++r) ids << ds->DisplayTextAt(r, job.Target()->IdFld->Index());
    return ids;
  }
};

TEST_P(ImportJobTest, SheetsTitledWithTheCaptionsMapCompletely) {
  struct Case {
    const char* Sheet;
    std::function<std::unique_ptr<TImportJob>()> Make;
    QStringList Labels;
  };
  QStringList productLabels = kMaterialLabels;
  productLabels[8] = "入库价";
  const QList<Case> cases = {{"原料", NewMaterialImportJob, kMaterialLabels}, {"产品", NewProductImportJob, productLabels}};
  for (const QString& file : kFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(file.toStdString() + " " + c.Sheet);
      auto job = mapped(c.Make(), file, c.Sheet);
      QStringList labels, sources;
      for (const TMappingRow& m : job->Mapping()) {
        labels << m.Label;
        sources << m.Source;
      }
      EXPECT_EQ(labels, c.Labels);
      EXPECT_EQ(sources, c.Labels);  // every target tied to the column of its title
      EXPECT_EQ(job->Mapping().last().Target, job->Target()->ClassIdFld);
    }
  }
}

TEST_P(ImportJobTest, ThreeRowsIntoAnEmptyTableGetKeysOneToThree) {
  for (const QString& file : kFormats) {
    SCOPED_TRACE(file.toStdString());
    Database->Execute("delete from materials");
    auto job = mapped(NewMaterialImportJob(), file, "原料");
    QList<int> progress;
    job->LoadPreview([&](int done) { progress << done; });
    EXPECT_EQ(progress, (QList<int>{1, 2, 3}));
    EXPECT_EQ(previewIds(*job), (QStringList{"", "", ""}));  // nothing is written before the import
    EXPECT_TRUE(tableRows("materials", "Id").isEmpty());

    progress.clear();
    job->ImportRows([&](int done) { progress << done; });
    EXPECT_EQ(progress, (QList<int>{1, 2, 3}));
    EXPECT_EQ(previewIds(*job), (QStringList{"1", "2", "3"}));
    // A number in a text column becomes its text; whole numbers are rounded half to even;
    // empty cells give empty texts and zeros; the unrelated column goes nowhere.
    EXPECT_EQ(tableRows("materials", "Id,Code,Name,S1,S2,S3,S4,S5,LookId,Price,F2,F3,F4,F5,Notes,ClassId"),
              (QStringList{
                  "1|1001|不锈钢螺丝|M6×20|GB70|永固|盒|个|bxgls|0.35|0.5|2|4|7|第一行|",
                  "2|M-002|铜线|φ1.5|BV|远东|卷|米|tx|2.8|3.2|100|5000|0||",
                  "3|M-003|绝缘胶带|||||卷|jyjd|0|0|0|0|0|空数|",
              }));
  }
}

TEST_P(ImportJobTest, ColumnsWithoutSourceStayEmpty) {
  struct Case {
    const char* Sheet;
    int Cleared;  // a mapping row the operator blanks; -1 for none
    QStringList Expected;
  };
  const QList<Case> cases = {
      // Only 货号 and 品名 in the sheet: texts empty, numbers 0.
      {"部分", -1, {"A-1|甲料||0|0|0", "A-2|乙料||0|0|0"}},
      // 品名 is in the sheet, but its row was set blank: it is not imported.
      {"部分", 2, {"A-1|||0|0|0", "A-2|||0|0|0"}},
  };
  for (const QString& file : kFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(file.toStdString() + " cleared " + std::to_string(c.Cleared));
      Database->Execute("delete from products");
      auto job = mapped(NewProductImportJob(), file, c.Sheet);
      if (c.Cleared >= 0) job->SetMappingSource(c.Cleared, QString());
      job->LoadPreview();
      job->ImportRows();
      QStringList expected;
      for (int i = 0; i < c.Expected.size(); ++i) expected << QString::number(i + 1) + "|" + c.Expected[i];
      EXPECT_EQ(tableRows("products", "Id,Code,Name,S1,F1,F2,F5"), expected);
    }
  }
}

TEST_P(ImportJobTest, AFailureStoresNothingAndACorrectedRetryInsertsAll) {
  for (const QString& file : kFormats) {
    SCOPED_TRACE(file.toStdString());
    Database->Execute("delete from materials");
    Database->Execute("insert into materials (Id, Code, Name) values (7, 'OLD', '已有')");
    auto job = mapped(NewMaterialImportJob(), file, "五行");
    job->LoadPreview();
    TDataSet* ds = job->Target()->Query();
    ds->SetRecNo(2);
    const TBookmark current = ds->GetBookmark();

    // The third row names a class that does not exist: the database refuses it.
    EXPECT_THROW(job->ImportRows(), EError);
    EXPECT_EQ(tableRows("materials", "Id,Code"), (QStringList{"7|OLD"}));
    EXPECT_EQ(previewIds(*job), (QStringList{"", "", "", "", ""}));  // the keys are withdrawn
    EXPECT_EQ(ds->State(), TDataSetState::Browse);
    EXPECT_EQ(ds->GetBookmark(), current);
    EXPECT_EQ(Database->TransactionLevel(), 0);

    job->SetRowsValue(job->Target()->ClassIdFld, {ds->BookmarkAt(2)}, QString());
    job->ImportRows();
    EXPECT_EQ(tableRows("materials", "Id,Code,Name"),
              (QStringList{"7|OLD|已有", "8|F-1|一", "9|F-2|二", "10|F-3|三", "11|F-4|四", "12|F-5|五"}));
    EXPECT_EQ(previewIds(*job), (QStringList{"8", "9", "10", "11", "12"}));
  }
}

TEST_P(ImportJobTest, TextInANumberColumnNamesRowAndColumn) {
  for (const QString& file : kFormats) {
    SCOPED_TRACE(file.toStdString());
    auto job = mapped(NewMaterialImportJob(), file, "文字价格");
    try {
      job->LoadPreview();
      ADD_FAILURE() << "no error";
    } catch (const EError& e) {
      const QString m = e.Message();
      EXPECT_TRUE(m.startsWith("源数据第3行“价格”列的值不能导入到“价格”:")) << m.toStdString();
      EXPECT_TRUE(m.contains("'abc'")) << m.toStdString();
    }
    // The set keeps the rows before the bad one, and nothing is half entered.
    EXPECT_EQ(job->Target()->Query()->RecordCount(), 1);
    EXPECT_EQ(job->Target()->Query()->State(), TDataSetState::Browse);
  }
}

TEST_P(ImportJobTest, CorrectionsChangeAndRemoveChosenRows) {
  auto job = mapped(NewMaterialImportJob(), "import.xlsx", "演示");
  job->LoadPreview();
  TDataSet* ds = job->Target()->Query();
  ASSERT_EQ(ds->RecordCount(), 10);
  ds->SetRecNo(5);
  const TBookmark current = ds->GetBookmark();
  TItemSet* set = job->Target();

  job->SetRowsValue(set->S2Fld, {ds->BookmarkAt(0), ds->BookmarkAt(3)}, "新型号");
  EXPECT_EQ(ds->GetBookmark(), current);
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ(ds->DisplayTextAt(r, set->S2Fld->Index()), r == 0 || r == 3 ? "新型号" : "") << r;

  // A text the number column cannot take: an error, the record not left half edited.
  EXPECT_THROW(job->SetRowsValue(set->F2Fld, {ds->BookmarkAt(1)}, "abc"), EError);
  EXPECT_EQ(ds->State(), TDataSetState::Browse);
  EXPECT_EQ(ds->GetBookmark(), current);

  const QString third = ds->DisplayTextAt(2, set->CodeFld->Index());
  job->DeleteRows({ds->BookmarkAt(0), ds->BookmarkAt(2)});
  EXPECT_EQ(ds->RecordCount(), 8);
  for (int r = 0; r < ds->RecordCount(); ++r) EXPECT_NE(ds->DisplayTextAt(r, set->CodeFld->Index()), third);
}

// The record set does not hold texts to the column sizes: the import does, before anything is
// written (PostgreSQL would refuse the whole transaction, SQLite would store the long text).
TEST_P(ImportJobTest, TextsLongerThanTheirColumnAreCutOnlyWithConsent) {
  const QString remark = QString("备").repeated(60), name = QString("名").repeated(51);
  struct Case {
    std::function<std::unique_ptr<TImportJob>()> Make;
    const char* Table;
    int NameSize;
  };
  const QList<Case> cases = {{NewMaterialImportJob, "materials", 50}, {NewProductImportJob, "products", 30}};
  for (const QString& file : {QString("oversize.xls"), QString("oversize.xlsx")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(file.toStdString() + " " + c.Table);
      Database->Execute(QString("delete from %1").arg(c.Table));
      auto job = mapped(c.Make(), file, "超长");
      job->LoadPreview();
      QStringList faults;
      for (const TImportJob::TCellFault& f : job->Faults()) faults << f.Text;
      EXPECT_EQ(faults, (QStringList{"第2行“备注”超过50个字符.", QString("第3行“品名”超过%1个字符.").arg(c.NameSize)}));

      prompter.shown.clear();
      prompter.answers.enqueue(Prompter::No);
      EXPECT_FALSE(job->ImportRows());
      ASSERT_EQ(prompter.shown.size(), 1);
      EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Question);
      EXPECT_EQ(prompter.shown[0].buttons, int(Prompter::Yes | Prompter::No));
      EXPECT_TRUE(prompter.shown[0].text.startsWith("第2行“备注”超过50个字符.\r\n(另有1处)"))
          << prompter.shown[0].text.toStdString();
      EXPECT_TRUE(tableRows(c.Table, "Id").isEmpty());
      EXPECT_EQ(job->Target()->Query()->DisplayTextAt(1, job->Target()->NotesFld->Index()), remark);

      prompter.answers.enqueue(Prompter::Yes);
      EXPECT_TRUE(job->ImportRows());
      EXPECT_EQ(tableRows(c.Table, "Id,Code,Name,Notes"),
                (QStringList{"1|L-1|螺丝|短", "2|L-2|垫圈|" + remark.left(50), "3|L-3|" + name.left(c.NameSize) + "|"}));
      EXPECT_TRUE(job->Faults().isEmpty());
    }
  }
}

TEST_P(ImportJobTest, NumbersOutOfRangeAreRefusedNamingRowAndColumn) {
  for (const QString& file : {QString("oversize.xls"), QString("oversize.xlsx")}) {
    SCOPED_TRACE(file.toStdString());
    Database->Execute("delete from materials");
    auto job = mapped(NewMaterialImportJob(), file, "大数");
    job->LoadPreview();
    prompter.shown.clear();
    EXPECT_FALSE(job->ImportRows());
    ASSERT_EQ(prompter.shown.size(), 1);  // nothing to cut, so nothing asked: only told
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Information);
    EXPECT_TRUE(prompter.LastText().startsWith("第1行“价格”超出数值范围.\r\n(另有1处)")) << prompter.LastText().toStdString();
    EXPECT_TRUE(tableRows("materials", "Id").isEmpty());
    EXPECT_EQ(Database->TransactionLevel(), 0);

    // Corrected in the preview, the rows go in.
    TDataSet* ds = job->Target()->Query();
    job->SetRowsValue(job->Target()->FirstNumberFld(), {ds->BookmarkAt(0)}, "99");
    job->SetRowsValue(job->Target()->F3Fld, {ds->BookmarkAt(1)}, "10");
    EXPECT_TRUE(job->ImportRows());
    EXPECT_EQ(tableRows("materials", "Code,Price,F3"), (QStringList{"B-1|99|5", "B-2|1|10"}));
  }
}

INSTANTIATE_DB_TEST(ImportJobTest);

// ---------------------------------------------------------------- faults of single values

TEST(ImportFaults, TextsByCharactersNumbersByWhatCanBeKept) {
  TDataSet ds;
  TField* text = ds.AddField(TFieldType::WideString, "Notes", "备注", true, 50);
  TField* number = ds.AddField(TFieldType::Float, "F3", "库存下限", true);
  const QString wide = QString::fromUtf8("\xF0\xA0\x80\x80");  // one character, two UTF-16 units
  struct Case {
    TField* Field;
    QVariant Value;
    const char* Fault;
  };
  const QList<Case> cases = {
      {text, QString(50, u'备'), ""},
      {text, QString(51, u'备'), "超过50个字符"},
      {text, wide.repeated(50), ""},
      {text, wide.repeated(51), "超过50个字符"},
      {text, QVariant(), ""},
      {number, 999999999999999.0, ""},
      {number, -1e15, "超出数值范围"},
      {number, 1e20, "超出数值范围"},
      {number, std::numeric_limits<double>::infinity(), "不是有效的数值"},
      {number, std::numeric_limits<double>::quiet_NaN(), "不是有效的数值"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TImportJob::CellFault(c.Field, c.Value), QString(c.Fault)) << c.Value.toString().size();
}

// ---------------------------------------------------------------- without a database

TEST(ImportJobFiles, AMissingFileIsReportedAndNothingIsRead) {
  ScriptedPrompter prompter;
  auto job = NewMaterialImportJob();
  const QString missing = QDir::tempPath() + "/没有这个文件.xls";
  for (const QString& path : {missing, QString()}) {
    prompter.shown.clear();
    EXPECT_FALSE(job->Connect(path));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.shown[0].text, "\r\n源文件" + path + "不存在,请检查.");
    EXPECT_EQ(prompter.shown[0].buttons, int(Prompter::Ok));
    EXPECT_TRUE(job->TableNames().isEmpty());
  }
}

// Only the chosen sheet is read: a workbook listing one sheet twenty times costs one sheet, and
// a first sheet that cannot be read still lets another be chosen.
TEST(ImportJobFiles, OnlyTheChosenSheetIsRead) {
  QTemporaryDir dir;
  const QString repeated = WriteXlsxPackage(dir.filePath("repeated.xlsx"), {TenTitlesAndAFarCell()}, QList<int>(20, 0));
  auto job = NewMaterialImportJob();
  const qint64 before = peakMegabytes();
  ASSERT_TRUE(job->Connect(repeated));
  EXPECT_EQ(job->TableNames().size(), 20);
  EXPECT_EQ(job->TableIndex(), 0);
  ASSERT_NE(job->Source(), nullptr);
  EXPECT_EQ(job->Source()->Rows.size(), 99999);
  job->SelectTable(19);
  EXPECT_EQ(job->Source()->Name, "表20");
  EXPECT_LT(peakMegabytes() - before, 300);

  const QString firstBad =
      WriteXlsxPackage(dir.filePath("firstbad.xlsx"), {FarTitleAndFarCell(), TitleOverValue("货号", "G-1")});
  EXPECT_THROW(job->Connect(firstBad), EError);
  EXPECT_EQ(job->TableNames(), (QStringList{"表1", "表2"}));
  EXPECT_EQ(job->Source(), nullptr);
  job->SelectTable(1);
  ASSERT_NE(job->Source(), nullptr);
  EXPECT_EQ(job->SourceTitles(), QStringList{"货号"});
  EXPECT_THROW(job->SelectTable(0), EError);
  EXPECT_EQ(job->Source(), nullptr);
  EXPECT_EQ(job->TableIndex(), -1);
}

TEST(ImportJobFiles, ADamagedWorkbookRaisesAnError) {
  QTemporaryDir dir;
  QFile f(dir.filePath("bad.xls"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a workbook at all");
  f.close();
  auto job = NewProductImportJob();
  EXPECT_THROW(job->Connect(f.fileName()), EError);
}

// The delivered templates are titled so that a sheet made from them needs no mapping by hand.
TEST(ImportJobFiles, TheDeliveredTemplatesMapCompletely) {
  const QDir templates(QDir(QStringLiteral(MOCHUAN_TESTS_DIR)).filePath("../resources/templates"));
  const QList<std::pair<QString, std::function<std::unique_ptr<TImportJob>()>>> cases = {
      {"materials.xls", NewMaterialImportJob}, {"materials.xlsx", NewMaterialImportJob},
      {"products.xls", NewProductImportJob},   {"products.xlsx", NewProductImportJob},
  };
  for (const auto& [file, make] : cases) {
    SCOPED_TRACE(file.toStdString());
    auto job = make();
    ASSERT_TRUE(job->Connect(templates.filePath(file)));
    job->BuildMapping();
    QStringList titles;
    for (const TMappingRow& m : job->Mapping()) {
      EXPECT_EQ(m.Source, m.Label);
      titles << m.Label;
    }
    EXPECT_EQ(job->SourceTitles(), titles);  // nothing more, in the wizard's order
    EXPECT_EQ(job->Source()->Rows.size(), 2);
  }
}

TEST(ImportJobFiles, TheTemplateIsTheXlsBesideTheProgramOrElseTheXlsx) {
  struct Case {
    QStringList Present;
    const char* Shown;
  };
  const QList<Case> cases = {
      {{}, "materials.xls"},
      {{"materials.xlsx"}, "materials.xlsx"},
      {{"materials.xls", "materials.xlsx"}, "materials.xls"},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    for (const QString& name : c.Present) {
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SetProgramPathForTests(dir.filePath("mochuan"));
    EXPECT_EQ(NewMaterialImportJob()->TemplateFile(), dir.path() + "/" + c.Shown);
    SetProgramPathForTests(QString());
  }
}

}  // namespace
