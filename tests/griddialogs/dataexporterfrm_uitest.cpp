// The export wizard driven as a user does: choosing and ordering fields, the two steps, the
// format changing the file's extension, the checks of OK in their order, the overwrite question,
// the file written, the count reported and the file opened.
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "data/workcopy/dataset.h"
#include "dialogtest.h"
#include "tabular/exportfixture.h"
#include "ui/grids/dataexporterfrm.h"
#include "ui/grids/griddialogs.h"

namespace {

// The export fixture fills the dataset with fields whose labels are 编码, 名称, 单价, 日期 and 备注.
class DataExporterFrmTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    FillExportFixture(ds);
    ASSERT_TRUE(dir.isValid());
  }
  static QStringList items(QDialog* dlg, const char* list) {
    QStringList out;
    auto* l = child<QListWidget>(dlg, list);
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  static int current(QDialog* dlg, const char* list) { return child<QListWidget>(dlg, list)->currentRow(); }
  static void select(QDialog* dlg, const char* list, int row) { child<QListWidget>(dlg, list)->setCurrentRow(row); }
  static void click(QDialog* dlg, const char* name) { child<QAbstractButton>(dlg, name)->click(); }
  static bool enabled(QDialog* dlg, const char* name) { return child<QWidget>(dlg, name)->isEnabled(); }
  static QLineEdit* fileBox(QDialog* dlg) { return child<QLineEdit>(dlg, "edtFileName1"); }
  // A missing or unreadable file reads as an empty array, so a check against it fails instead of
  // throwing.
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  TDataSet ds;
  QTemporaryDir dir;
};

TEST_F(DataExporterFrmTest, ChoosingAndOrderingFields) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("DataExporterFrm"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("导出..."));
    EXPECT_EQ(items(dlg, "ListBox1"), (QStringList{"编码", "名称", "单价", "日期", "备注"}));
    EXPECT_TRUE(items(dlg, "ListBox2").isEmpty());
    // With nothing selected, every button that moves a field is disabled.
    for (const char* b : {"AddBtn1", "RemoveBtn1", "upBtn1", "downBtn1", "PriBtn1"}) EXPECT_FALSE(enabled(dlg, b)) << b;

    select(dlg, "ListBox1", 1);
    EXPECT_TRUE(enabled(dlg, "AddBtn1"));
    click(dlg, "AddBtn1");                 // 名称
    // The moved field leaves its row, and the current row stays at 1, now 单价.
    EXPECT_EQ(current(dlg, "ListBox1"), 1);  // 单价 took its place
    click(dlg, "AddBtn1");                 // 单价
    select(dlg, "ListBox1", 2);
    auto* available = child<QListWidget>(dlg, "ListBox1");
    emit available->itemDoubleClicked(available->item(2));  // 备注, the last: the one before is selected
    EXPECT_EQ(current(dlg, "ListBox1"), 1);
    EXPECT_EQ(items(dlg, "ListBox2"), (QStringList{"名称", "单价", "备注"}));

    select(dlg, "ListBox2", 0);
    for (const char* b : {"RemoveBtn1", "upBtn1", "downBtn1"}) EXPECT_TRUE(enabled(dlg, b)) << b;
    click(dlg, "upBtn1");  // at the top: nothing
    click(dlg, "downBtn1");
    EXPECT_EQ(items(dlg, "ListBox2"), (QStringList{"单价", "名称", "备注"}));
    // The selection follows the moved field to row 1.
    EXPECT_EQ(current(dlg, "ListBox2"), 1);
    click(dlg, "RemoveBtn1");  // back to the end of the available list, not its old place
    EXPECT_EQ(items(dlg, "ListBox1"), (QStringList{"编码", "日期", "名称"}));
    // The chosen list keeps current row 1, now 备注.
    EXPECT_EQ(current(dlg, "ListBox2"), 1);

    auto* frm = static_cast<TDataExporterFrm*>(dlg);
    // Names not in the list (没有这列) are skipped. The others are appended after the fields already
    // chosen, in the order given: 单价, 备注, then 日期, 编码.
    frm->SetSelectedFields(QStringLiteral("日期\n没有这列\n编码"));
    EXPECT_EQ(frm->SelectedFields(), QStringLiteral("单价\n备注\n日期\n编码"));
    // The indexes are field positions, not list rows: 单价 2, 备注 4, 日期 3, 编码 0.
    EXPECT_EQ(frm->SelectedFieldIndexes(), (QList<int>{2, 4, 3, 0}));
    EXPECT_TRUE(enabled(dlg, "AddBtn1"));  // stays enabled while a field is left (名称, selected)
    shot(dlg, QStringLiteral("dataexporterfrm-1"));
    // Returning Rejected closes the wizard without exporting.
    return int(QDialog::Rejected);
  });
  RunDataExporter(&ds, {0, 1});
  EXPECT_TRUE(script.Done());
}

TEST_F(DataExporterFrmTest, StepsChecksOverwriteAndExport) {
  const QString file = dir.filePath(QStringLiteral("out.txt"));
  // out.csv is created with "old" in it, so choosing CSV later lands on an existing file.
  QFile existing(dir.filePath(QStringLiteral("out.csv")));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("old");
  existing.close();

  ModalScript script;
  script.Then([&](QDialog* dlg) {
    auto* tabs = child<QTabWidget>(dlg, "PageControl1");
    auto* next = child<QPushButton>(dlg, "NxtBtn1");
    EXPECT_EQ(next->text(), QStringLiteral("下一步(&N)"));
    // The second step's tab is hidden at first. After Next the first step is hidden and Next reads
    // 确定, the OK of the last step.
    EXPECT_FALSE(tabs->isTabVisible(1));
    click(dlg, "NxtBtn1");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_EQ(next->text(), QStringLiteral("确定(&N)"));
    EXPECT_TRUE(enabled(dlg, "PriBtn1"));
    EXPECT_EQ(child<QRadioButton>(dlg, "rbFormat1")->text(), QStringLiteral("Microsoft Excel电子表格 (*.xls)"));

    // The checks of OK, in their order; each keeps the wizard open.
    click(dlg, "NxtBtn1");
    EXPECT_EQ(prompter.LastText(), QStringLiteral("没有选择任何要导出的列,请返回上一步并选择."));
    click(dlg, "PriBtn1");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(next->text(), QStringLiteral("下一步(&N)"));
    EXPECT_FALSE(enabled(dlg, "PriBtn1"));
    static_cast<TDataExporterFrm*>(dlg)->SetSelectedFields(QStringLiteral("编码\n名称"));
    click(dlg, "NxtBtn1");
    click(dlg, "NxtBtn1");
    EXPECT_EQ(prompter.LastText(), QStringLiteral("必须指定要导出的格式."));
    click(dlg, "rbFormat3");  // CSV; the empty file box stays empty
    EXPECT_TRUE(fileBox(dlg)->text().isEmpty());
    // A file name of only blanks counts as none.
    fileBox(dlg)->setText(QStringLiteral("   "));
    click(dlg, "NxtBtn1");
    EXPECT_EQ(prompter.LastText(), QStringLiteral("必须指定要导出的文件位置."));

    // "浏览..." asks with the format's filter; choosing a format renames the file.
    prompter.files.enqueue(file);
    click(dlg, "BrowseBtn1");
    EXPECT_EQ(fileBox(dlg)->text(), file);
    click(dlg, "rbFormat2");
    EXPECT_EQ(fileBox(dlg)->text(), dir.filePath(QStringLiteral("out.html")));
    fileBox(dlg)->setText(QStringLiteral("d:\\a.txt"));
    click(dlg, "rbFormat2");
    EXPECT_EQ(fileBox(dlg)->text(), QStringLiteral("d:\\a.html"));
    fileBox(dlg)->setText(file);
    click(dlg, "rbFormat3");
    // Switching to CSV turns out.txt into out.csv, the existing file.
    EXPECT_EQ(fileBox(dlg)->text(), existing.fileName());
    shot(dlg, QStringLiteral("dataexporterfrm-2"));

    // The file exists: No keeps the wizard open on its last step, the file as it was.
    prompter.answers.enqueue(Prompter::No);
    click(dlg, "NxtBtn1");
    EXPECT_EQ(prompter.shown.last().text, QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?"));
    EXPECT_EQ(prompter.shown.last().buttons, Prompter::Yes | Prompter::No);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(read(existing.fileName()), QByteArray("old"));

    prompter.answers.enqueue(Prompter::Yes);
    prompter.answers.enqueue(Prompter::Ok);  // open it now
    click(dlg, "NxtBtn1");
    return dlg->result();
  });
  RunDataExporter(&ds, {});
  EXPECT_TRUE(script.Done());
  // The CSV is written in GBK, with a trailing comma on each line and CR LF endings. A value
  // holding a comma is quoted, an empty value stays empty, and the one character GBK cannot hold
  // becomes '?'.
  EXPECT_EQ(read(existing.fileName()), Gbk(QStringLiteral("编码,名称,\r\nA1,\"螺钉,M6\",\r\nB2,,\r\nC3,笑?,\r\n")));
  const QStringList texts = prompter.Texts();
  ASSERT_GE(texts.size(), 2);
  // The warning about the unencodable character is the message just before the success question.
  EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("有 1 个字符不能用 GBK 编码保存, 在文件中已写成 \"?\"."));
  // The count is the 3 records, and the text ends with four blanks.
  EXPECT_EQ(prompter.shown.last().text, QStringLiteral("\r\n数据导出成功,共 3条记录,是否现在就打开?    "));
  EXPECT_EQ(prompter.shown.last().buttons, Prompter::Ok | Prompter::Cancel);
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(existing.fileName())});
}

// A file chosen through "浏览..." that exists is asked about once, by OK, not by the dialog too.
TEST_F(DataExporterFrmTest, ReplacingAFileChosenThroughBrowseIsAskedOnce) {
  const QString file = dir.filePath(QStringLiteral("old.csv"));
  QFile existing(file);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("old");
  existing.close();
  // The prompter's save dialog is made to ask about replacing. The test then counts Yes/No
  // questions and requires exactly one, the one asked by OK.
  prompter.saveDialogsAskToReplace = true;

  ModalScript script;
  script.Then([&](QDialog* dlg) {
    static_cast<TDataExporterFrm*>(dlg)->SetSelectedFields(QStringLiteral("编码"));
    click(dlg, "NxtBtn1");
    click(dlg, "rbFormat3");
    prompter.files.enqueue(file);
    click(dlg, "BrowseBtn1");
    EXPECT_EQ(fileBox(dlg)->text(), file);
    // Yes allows the replacement, and Cancel declines to open the file.
    prompter.answers << Prompter::Yes << Prompter::Cancel;  // replace it; do not open it
    click(dlg, "NxtBtn1");
    return dlg->result();
  });
  RunDataExporter(&ds, {});
  EXPECT_TRUE(script.Done());
  QStringList questions;
  for (const auto& s : prompter.shown)
    if (s.buttons == (Prompter::Yes | Prompter::No)) questions << s.text;
  ASSERT_EQ(questions.size(), 1) << questions.join(u'|').toStdString();
  EXPECT_EQ(questions.first(), QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?"));
  // Only the Code column is written, one record per line.
  EXPECT_EQ(read(file), Gbk(QStringLiteral("编码,\r\nA1,\r\nB2,\r\nC3,\r\n")));
}

TEST_F(DataExporterFrmTest, UnwritableFileKeepsTheWizardOpen) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    static_cast<TDataExporterFrm*>(dlg)->SetSelectedFields(QStringLiteral("编码"));
    click(dlg, "NxtBtn1");
    click(dlg, "rbFormat0");
    // The folder does not exist, so the file cannot be created. The wizard reports it, stays open,
    // and the next attempt with a valid path succeeds.
    fileBox(dlg)->setText(dir.filePath(QStringLiteral("no/such/folder/a.txt")));
    click(dlg, "NxtBtn1");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.LastText().startsWith(QStringLiteral("无法创建文件")));
    prompter.answers.enqueue(Prompter::Cancel);  // do not open
    fileBox(dlg)->setText(dir.filePath(QStringLiteral("a.txt")));
    click(dlg, "NxtBtn1");
    return dlg->result();
  });
  RunDataExporter(&ds, {});
  EXPECT_TRUE(script.Done());
  // The format behind rbFormat0 writes tab-separated text, with a trailing tab on each line.
  EXPECT_EQ(read(dir.filePath(QStringLiteral("a.txt"))), Gbk(QStringLiteral("编码\t\r\nA1\t\r\nB2\t\r\nC3\t\r\n")));
  // Cancel to the success question leaves the file unopened.
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DataExporterFrmTest, LongExportRunsWithProgressAndReportsEveryRecord) {
  TDataSet big;
  big.AddField(TFieldType::Integer, "N", QStringLiteral("序号"));
  big.CreateDataSet();
  // The rows are filled through the load calls, so that 9000 records exist before the wizard runs.
  big.BeginLoad();
  for (int i = 0; i < 9000; ++i) big.LoadInt(big.NewLoadRow(), 0, i);
  big.EndLoad();
  const QString file = dir.filePath(QStringLiteral("big.html"));
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    static_cast<TDataExporterFrm*>(dlg)->SetSelectedFields(QStringLiteral("序号"));
    click(dlg, "NxtBtn1");
    click(dlg, "rbFormat2");
    fileBox(dlg)->setText(file);
    prompter.answers.enqueue(Prompter::Cancel);
    click(dlg, "NxtBtn1");
    return dlg->result();
  });
  RunDataExporter(&big, {});
  EXPECT_EQ(prompter.shown.last().text, QStringLiteral("\r\n数据导出成功,共 9000条记录,是否现在就打开?    "));
  const QByteArray html = read(file);
  // 9001 rows means the header row plus one per record.
  EXPECT_EQ(html.count("<tr>"), 9001);
  // The last record, 8999, ends the table, so every record was written. Each value is followed by
  // &nbsp;.
  EXPECT_TRUE(html.endsWith("<td nowrap>8999&nbsp;</td>\r\n</tr>\r\n</table>\r\n</body>\r\n</html>\r\n"));
}

}  // namespace
