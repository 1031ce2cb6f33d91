// Times the data exporter's CSV and HTML writers over a generated working copy of 100,000 rows,
// each beside a hand-written loop run in the same process that writes the same file: the
// values formatted straight from a typed, column-stored copy of the rows, quoted or escaped by
// the same rules, encoded in GBK a large piece at a time. The files must be equal byte for byte.
//
//   mochuan-export-bench [--rows N]     (default: 100,000)
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <cstdio>
#include <vector>

#include "benchutil.h"
#include "data/workcopy/dataset.h"
#include "tabular/textexport.h"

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

// The baseline's copy of the rows, typed and column by column; nulls as empty texts.
struct TTypedRows {
  TTextColumn code, name, size, notes;
  std::vector<double> price;
  std::vector<qint64> qty, made;  // made: local milliseconds since 1970

  size_t Size() const { return price.size(); }
  void AppendText(QString& out, size_t row, int field) const {
    switch (field) {
      case 0: out += code.At(row); break;
      case 1: out += name.At(row); break;
      case 2: out += size.At(row); break;
      case 3: AppendFloatText(out, price[row]); break;
      case 4: out += QString::number(qty[row]); break;
      case 5: AppendDateTimeText(out, made[row]); break;
      case 6: out += notes.At(row); break;
    }
  }
};

TTypedRows typedCopy(const TDataSet& ds) {
  TTypedRows t;
  for (int r = 0; r < ds.RecordCount(); ++r) {
    t.code.Append(ds.ValueAt(r, 0).toString());
    t.name.Append(ds.ValueAt(r, 1).toString());
    t.size.Append(ds.ValueAt(r, 2).toString());
    t.price.push_back(ds.ValueAt(r, 3).toDouble());
    t.qty.push_back(ds.ValueAt(r, 4).toLongLong());
    const QDateTime when = ds.ValueAt(r, 5).toDateTime();
    t.made.push_back((when.date().toJulianDay() - kJulianDayOf1970) * kMsecsPerDay + when.time().msecsSinceStartOfDay());
    t.notes.Append(ds.ValueAt(r, 6).toString());
  }
  return t;
}

// Collects the text and writes it out in GBK a large piece at a time.
class TPlainGbkFile {
public:
  explicit TPlainGbkFile(const QString& path) : file_(path), gbk_(QTextCodec::codecForName("GBK")) {
    file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    text_.reserve(kPiece + 4096);
  }
  ~TPlainGbkFile() { flush(); }
  QString& Text() { return text_; }
  void EndLine() {
    text_ += QLatin1String("\r\n");
    if (text_.size() >= kPiece) flush();
  }

private:
  static constexpr int kPiece = 64 * 1024;
  void flush() {
    file_.write(gbk_->fromUnicode(text_));
    text_.clear();
  }
  QFile file_;
  QTextCodec* gbk_;
  QString text_;
};

// CSV: a value holding a comma, a quote or a line break goes in quotes with its quotes doubled;
// every value is followed by a comma.
void appendCsvValue(QString& out, QStringView value) {
  bool quote = false;
  for (QChar c : value)
    if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
      quote = true;
      break;
    }
  if (!quote) {
    out += value;
  } else {
    out += u'"';
    for (QChar c : value) {
      if (c == u'"') out += u'"';
      out += c;
    }
    out += u'"';
  }
  out += u',';
}

void plainCsv(const QString& path, const QStringList& captions, const TTypedRows& rows) {
  TPlainGbkFile file(path);
  QString& out = file.Text();
  for (const QString& c : captions) appendCsvValue(out, c);
  file.EndLine();
  QString value;
  for (size_t r = 0; r < rows.Size(); ++r) {
    for (int f = 0; f < 7; ++f) {
      value.clear();
      rows.AppendText(value, r, f);
      appendCsvValue(out, value);
    }
    file.EndLine();
  }
}

// HTML: markup characters escaped, each line break (CR LF, CR or LF) a <br>.
void appendHtmlCell(QString& out, QStringView value) {
  out += QLatin1String("<td nowrap>");
  for (qsizetype i = 0; i < value.size(); ++i) switch (value[i].unicode()) {
      case u'&': out += QLatin1String("&amp;"); break;
      case u'<': out += QLatin1String("&lt;"); break;
      case u'>': out += QLatin1String("&gt;"); break;
      case u'"': out += QLatin1String("&quot;"); break;
      case u'\r':
        if (i + 1 < value.size() && value[i + 1] == u'\n') ++i;
        out += QLatin1String("<br>");
        break;
      case u'\n': out += QLatin1String("<br>"); break;
      default: out += value[i];
    }
  out += QLatin1String("&nbsp;</td>");
}

void plainHtml(const QString& path, const QStringList& captions, const TTypedRows& rows) {
  TPlainGbkFile file(path);
  QString& out = file.Text();
  for (const char* line : {"<html>", "<head>", kHtmlCharsetLine, "<title></title>", "</head>", "<body>", "<table>", "<tr>"}) {
    out += QLatin1String(line);
    file.EndLine();
  }
  for (const QString& c : captions) {
    appendHtmlCell(out, c);
    file.EndLine();
  }
  out += QLatin1String("</tr>");
  file.EndLine();
  QString value;
  for (size_t r = 0; r < rows.Size(); ++r) {
    out += QLatin1String("<tr>");
    file.EndLine();
    for (int f = 0; f < 7; ++f) {
      value.clear();
      rows.AppendText(value, r, f);
      appendHtmlCell(out, value);
      file.EndLine();
    }
    out += QLatin1String("</tr>");
    file.EndLine();
  }
  for (const char* line : {"</table>", "</body>", "</html>"}) {
    out += QLatin1String(line);
    file.EndLine();
  }
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("rows"), QStringLiteral("Rows to export."), QStringLiteral("N"), QStringLiteral("100000")});
  parser.process(app);
  const int rows = parser.value(QStringLiteral("rows")).toInt();
  TBenchSummary summary("mochuan-export-bench");

  TDataSet ds;
  fill(ds, rows);
  const TTypedRows typed = typedCopy(ds);
  QList<int> fields;
  for (int i = 0; i < ds.FieldCount(); ++i) fields << i;
  const QStringList captions = ExportCaptions(ds, fields);
  const auto always = [](int, int) { return true; };

  QTemporaryDir dir;
  const QString csvPath = dir.filePath(QStringLiteral("out.csv")), plainCsvPath = dir.filePath(QStringLiteral("plain.csv"));
  const QString htmlPath = dir.filePath(QStringLiteral("out.html")), plainHtmlPath = dir.filePath(QStringLiteral("plain.html"));

  // Goals: the exporter reads every value through the dataset's generic display text (a QVariant
  // and a new string each), builds each line as a string of its own and encodes it row by row;
  // up to three times the loop that formats the typed values straight into one buffer. A web
  // page has four times the text of the CSV file and every cell is put together from three new
  // strings: four times.
  const TPairTiming csv = bestOfPair(
      5, [&] { ExportToFile(ds, fields, captions, TExportFormat::Csv, csvPath, always); },
      [&] { plainCsv(plainCsvPath, captions, typed); });
  const TPairTiming html = bestOfPair(
      5, [&] { ExportToFile(ds, fields, captions, TExportFormat::Html, htmlPath, always); },
      [&] { plainHtml(plainHtmlPath, captions, typed); });

  // Where the time goes: the display texts alone, as the exporter asks for them.
  const double displayTexts = bestOf(3, [&] {
    qint64 chars = 0;
    for (int row = 0; row < ds.RecordCount(); ++row)
      for (int f : fields) chars += ds.DisplayTextAt(row, f).size();
    if (chars < 0) std::printf("?");
  });

  std::printf("%d rows, %lld fields; CSV %.1f MB, HTML %.1f MB\n\n", rows, qlonglong(fields.size()),
              QFile(csvPath).size() / 1e6, QFile(htmlPath).size() / 1e6);
  summary.Time("csv", "CSV export (quoting, GBK)", csv, 3,
               TBenchSummary::Same(fileBytes(csvPath) == fileBytes(plainCsvPath), "the CSV files differ"));
  summary.Time("html", "HTML export (escaping, GBK)", html, 4,
               TBenchSummary::Same(fileBytes(htmlPath) == fileBytes(plainHtmlPath), "the web pages differ"));
  TBenchSummary::Info("  of either: the dataset's display texts alone", displayTexts);
  return summary.Finish();
}
