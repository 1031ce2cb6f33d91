// Times preparing a printed document of 2,000 lines - the template merged with a header and a
// lines data set into a rich-text document - beside a hand-written loop run in the same process
// that builds the same table as an HTML string (values formatted and escaped by the same rules)
// and hands it to the same rich-text parser. The two documents must read the same.
//
//   mochuan-reports-bench [--rows N]     (default: 2,000)
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <memory>

#include "benchutil.h"
#include "data/workcopy/dataset.h"
#include "reports/preparedreport.h"
#include "reports/reportdocument.h"

namespace {

// The head, table start and table end are shared by the template and the hand-written loop, so the
// two documents can differ only in what each one generates between these pieces.
const QString kHead = QStringLiteral(
    "<html><head></head><body><p align=\"center\" style=\"font-size:16pt; font-weight:600;\">原料入库单</p>"
    "<p>单号: ");
const QString kTableStart = QStringLiteral(
    "</p><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"border-collapse:collapse;\">"
    "<thead><tr><th>序号</th><th>编码</th><th>名称</th><th>规格</th><th>数量</th><th>单价</th><th>金额</th></tr></thead>");
const QString kTableEnd = QStringLiteral("</table><p>合计: ");

// Bracketed fields name a data set and a field, with an optional format after the colon. d0 is the
// head set and d1 the lines set, which the baseline expects to become one table row per line,
// numbered by [Line] from 1, and closed by the sum of Fund.
QString templateBody() {
  return kHead + QStringLiteral("[d0.Code]") + kTableStart +
         QStringLiteral("<tr><td>[Line]</td><td>[d1.Code]</td><td>[d1.Name]</td><td>[d1.Size]</td>"
                        "<td align=\"right\">[d1.Qty]</td><td align=\"right\">[d1.Price:0.00]</td>"
                        "<td align=\"right\">[d1.Fund:#,##0.00]</td></tr>") +
         kTableEnd + QStringLiteral("[sum(d1.Fund):#,##0.00]</p></body></html>");
}

// The field order fixes the column indices 0 to 5 that LoadText, LoadFloat and typedCopy use.
// Lines go in through the bulk load path between BeginLoad and EndLoad, not through Append and
// Post.
void fill(TDataSet& head, TDataSet& lines, int rows) {
  head.AddField(TFieldType::String, QStringLiteral("Code"));
  head.CreateDataSet();
  head.Append();
  head.Fields(0)->SetAsString(QStringLiteral("MI26120001"));
  head.Post();
  lines.AddField(TFieldType::String, QStringLiteral("Code"));
  lines.AddField(TFieldType::WideString, QStringLiteral("Name"));
  lines.AddField(TFieldType::WideString, QStringLiteral("Size"));
  lines.AddField(TFieldType::Float, QStringLiteral("Qty"));
  lines.AddField(TFieldType::Float, QStringLiteral("Price"));
  lines.AddField(TFieldType::Float, QStringLiteral("Fund"));
  lines.CreateDataSet();
  // Two names hold <, > and &, so every run tests escaping on both sides.
  const QString names[] = {QStringLiteral("不锈钢螺丝"), QStringLiteral("铜线"), QStringLiteral("钢管"),
                           QStringLiteral("轴承 <6202>"), QStringLiteral("绝缘胶带 & 套管")};
  lines.BeginLoad();
  for (int i = 0; i < rows; ++i) {
    const qint64 r = lines.NewLoadRow();
    lines.LoadText(r, 0, QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')));
    lines.LoadText(r, 1, names[i % 5]);
    lines.LoadText(r, 2, QStringLiteral("φ%1").arg(i % 40));
    // For example, i = 5 gives code M000005, the first name, size φ5, qty 6, price 1.25 and fund
    // 7.5. Qty runs from 1 to 97 and price from 0 to 249.75 in quarter steps.
    const double qty = 1 + i % 97, price = (i % 1000) / 4.0;
    lines.LoadFloat(r, 3, qty);
    lines.LoadFloat(r, 4, price);
    lines.LoadFloat(r, 5, qty * price);
  }
  lines.EndLoad();
}

// The baseline's copy of the lines, typed and column by column.
struct TTypedLines {
  TTextColumn code, name, size;
  std::vector<double> qty, price, fund;
};

// Reads by the column indices that fill set, outside the timed runs, so the baseline pays nothing
// for reading from the data set.
TTypedLines typedCopy(const TDataSet& ds) {
  TTypedLines t;
  for (int r = 0; r < ds.RecordCount(); ++r) {
    t.code.Append(ds.ValueAt(r, 0).toString());
    t.name.Append(ds.ValueAt(r, 1).toString());
    t.size.Append(ds.ValueAt(r, 2).toString());
    t.qty.push_back(ds.ValueAt(r, 3).toDouble());
    t.price.push_back(ds.ValueAt(r, 4).toDouble());
    t.fund.push_back(ds.ValueAt(r, 5).toDouble());
  }
  return t;
}

// Only these four characters are replaced. For example, 轴承 <6202> becomes 轴承 &lt;6202&gt;.
void appendEscaped(QString& out, QStringView text) {
  for (QChar c : text) {
    switch (c.unicode()) {
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '&': out += QLatin1String("&amp;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      default: out += c;
    }
  }
}

// Puts a comma before each integer digit whose distance to the point is a multiple of three, but
// not right after a minus sign. For example, 1234567.5 becomes 1234567.50, and commas go in at i =
// 1 and i = 4, giving 1,234,567.50. For -123.00 the point is at 4, so i = 1 qualifies but follows
// the minus, and no comma goes in.
void appendGrouped(QString& out, double v) {
  const QString plain = QString::number(v, 'f', 2);
  const int point = plain.indexOf(u'.');
  for (int i = 0; i < plain.size(); ++i) {
    if (i > 0 && i < point && (point - i) % 3 == 0 && plain[i - 1] != u'-') out += u',';
    out += plain[i];
  }
}

// Mirrors the template's formats. Qty goes through AppendFloatText, price uses a fixed two
// decimals for 0.00, and fund is grouped for #,##0.00. The total is summed in row order, as the
// template's sum is compared against it.
QString handWrittenHtml(const TTypedLines& t) {
  QString html;
  // Estimates about 260 characters per row plus room for the fixed parts, so the string does not
  // grow as it is built.
  html.reserve(int(t.qty.size()) * 260 + 1024);
  html += kHead;
  // Must match the head value that fill writes.
  html += QLatin1String("MI26120001");
  html += kTableStart;
  double total = 0;
  for (size_t r = 0; r < t.qty.size(); ++r) {
    html += QLatin1String("<tr><td>");
    html += QString::number(r + 1);
    html += QLatin1String("</td><td>");
    appendEscaped(html, t.code.At(r));
    html += QLatin1String("</td><td>");
    appendEscaped(html, t.name.At(r));
    html += QLatin1String("</td><td>");
    appendEscaped(html, t.size.At(r));
    html += QLatin1String("</td><td align=\"right\">");
    AppendFloatText(html, t.qty[r]);
    html += QLatin1String("</td><td align=\"right\">");
    html += QString::number(t.price[r], 'f', 2);
    html += QLatin1String("</td><td align=\"right\">");
    appendGrouped(html, t.fund[r]);
    html += QLatin1String("</td></tr>");
    total += t.fund[r];
  }
  html += kTableEnd;
  appendGrouped(html, total);
  html += QLatin1String("</p></body></html>");
  return html;
}

}  // namespace

int main(int argc, char** argv) {
  // An explicitly chosen platform is left in place.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser options;
  options.addOption({QStringLiteral("rows"), QStringLiteral("lines of the document"), QStringLiteral("N"), QStringLiteral("2000")});
  options.addHelpOption();
  options.process(app);
  // A value that is not a number gives 0 rows.
  const int rows = options.value(QStringLiteral("rows")).toInt();

  TDataSet head, lines;
  fill(head, lines, rows);
  const TTypedLines typed = typedCopy(lines);
  TReportTemplate tpl;
  tpl.Body = templateBody();
  TReportData data;
  data.DataSets = {{QStringLiteral("d0"), &head}, {QStringLiteral("d1"), &lines}};

  std::unique_ptr<TPreparedReport> ours;
  std::unique_ptr<QTextDocument> baseline;
  // Each reset drops the document from the previous run, so each timed step builds its document
  // from nothing.
  const TPairTiming t = bestOfPair(
      7, [&] { ours.reset(); }, [&] { ours = std::make_unique<TPreparedReport>(tpl, data); },
      [&] { baseline.reset(); },
      [&] {
        // Built as the same document class the program uses, so both sides parse HTML with the
        // same document settings.
        baseline = std::make_unique<TReportDocument>();
        baseline->setHtml(handWrittenHtml(typed));
      });

  std::printf("%d lines\n", rows);
  const QString a = ours->Document()->toPlainText(), b = baseline->toPlainText();
  bool same = TBenchSummary::Same(a == b, QStringLiteral("the documents read differently"));
  // Putting same last makes this check run and report even when the text check has already failed.
  same = TBenchSummary::Same(ours->Document()->blockCount() == baseline->blockCount(),
                             QStringLiteral("blocks %1 against %2").arg(ours->Document()->blockCount()).arg(baseline->blockCount())) &&
         same;
  TBenchSummary summary("mochuan-reports-bench");
  summary.Time("prepare", "preparing a 2,000-line document", t, 2.0, same);
  return summary.Finish();
}
