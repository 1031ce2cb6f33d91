// Times the data exporter's CSV and HTML writers over a generated working copy, each beside a
// plain write loop run in the same process over the same cell texts (joined with commas, UTF-8,
// straight to the file: no quoting, escaping or GBK). A second line gives the same loop with GBK
// encoding, which shows how much of the time is the code page itself.
//
//   mochuan-export-bench [--rows N]     (default: 100,000)
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "benchutil.h"
#include "data/dataset.h"
#include "support/textexport.h"

namespace {

// Materials-like rows: codes, Chinese names, a comma or a quote now and then, prices, dates, and
// a note with a line break in every fiftieth row.
void fill(TDataSet& ds, int rows) {
  ds.AddField(TFieldType::String, "Code", QStringLiteral("编码"), true, 20);
  ds.AddField(TFieldType::WideString, "Name", QStringLiteral("名称"), true, 40);
  ds.AddField(TFieldType::WideString, "Size", QStringLiteral("规格"), true, 40);
  ds.AddField(TFieldType::Float, "Price", QStringLiteral("单价"));
  ds.AddField(TFieldType::Integer, "Qty", QStringLiteral("数量"));
  ds.AddField(TFieldType::DateTime, "Made", QStringLiteral("日期"));
  ds.AddField(TFieldType::Memo, "Notes", QStringLiteral("备注"));
  ds.CreateDataSet();
  const QString names[] = {QStringLiteral("不锈钢螺丝"), QStringLiteral("铜线"), QStringLiteral("钢管"),
                           QStringLiteral("Steel Bar"), QStringLiteral("绝缘胶带")};
  const QDateTime start(QDate(2007, 11, 13), QTime(0, 0));
  ds.BeginLoad();
  for (int i = 0; i < rows; ++i) {
    const qint64 r = ds.NewLoadRow();
    ds.LoadText(r, 0, QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')));
    ds.LoadText(r, 1, names[i % 5]);
    ds.LoadText(r, 2, i % 7 == 0 ? QStringLiteral("M6,20") : i % 11 == 0 ? QStringLiteral("2\"管") : QStringLiteral("φ%1").arg(i % 40));
    ds.LoadFloat(r, 3, (i % 1000) / 4.0);
    ds.LoadInt(r, 4, i % 500);
    ds.LoadValue(r, 5, start.addDays(i % 700));
    if (i % 3 == 0) ds.LoadText(r, 6, i % 50 == 0 ? QStringLiteral("第一行\r\n第二行") : QStringLiteral("备注 %1").arg(i));
  }
  ds.EndLoad();
}

qint64 plainLoop(TDataSet& ds, const QList<int>& fields, const QString& path, QTextCodec* codec) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  QString line;
  for (int row = 0; row < ds.RecordCount(); ++row) {
    line.clear();
    for (int f : fields) {
      line += ds.DisplayTextAt(row, f);
      line += u',';
    }
    line += QLatin1String("\r\n");
    file.write(codec ? codec->fromUnicode(line) : line.toUtf8());
  }
  return file.size();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("rows"), QStringLiteral("Rows to export."), QStringLiteral("N"), QStringLiteral("100000")});
  parser.process(app);
  const int rows = parser.value(QStringLiteral("rows")).toInt();

  TDataSet ds;
  fill(ds, rows);
  QList<int> fields;
  for (int i = 0; i < ds.FieldCount(); ++i) fields << i;
  const QStringList captions = ExportCaptions(ds, fields);

  QTemporaryDir dir;
  const QString plainPath = dir.filePath(QStringLiteral("plain.txt"));
  QTextCodec* gbk = QTextCodec::codecForName("GBK");
  qint64 plainBytes = 0;
  const double plain = bestOf(3, [&] { plainBytes = plainLoop(ds, fields, plainPath, nullptr); });
  const double plainGbk = bestOf(3, [&] { plainLoop(ds, fields, plainPath, gbk); });

  QFile csvFile(dir.filePath(QStringLiteral("out.csv")));
  QFile htmlFile(dir.filePath(QStringLiteral("out.html")));
  const double csv = bestOf(3, [&] {
    ExportToFile(ds, fields, captions, TExportFormat::Csv, csvFile.fileName(), [](int, int) { return true; });
  });
  const double html = bestOf(3, [&] {
    ExportToFile(ds, fields, captions, TExportFormat::Html, htmlFile.fileName(), [](int, int) { return true; });
  });

  std::printf("%d rows, %lld fields; plain file %.1f MB, CSV %.1f MB, HTML %.1f MB\n", rows, qlonglong(fields.size()),
              plainBytes / 1e6, csvFile.size() / 1e6, htmlFile.size() / 1e6);
  report("plain loop with GBK (for reference)", plainGbk, plain, 3);
  report("CSV export (quoting, GBK)", csv, plain, 3);
  report("HTML export (escaping, GBK)", html, plain, 4);
  return 0;
}
