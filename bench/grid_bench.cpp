// Times the grids over a generated list of 100,000 rows, each figure beside a hand-written
// baseline run in the same process on the same values. The baseline keeps the rows as a typed,
// column-stored copy (numbers as numbers, texts in one UTF-16 buffer per column) shown by the
// least a table model can be, in a QTableView styled like the grid:
//   - showing the rows: a new grid on the dataset and its first paint, against the minimal
//     model in a new view and its first paint;
//   - two title clicks (name, then quantity): the dataset's two sorts, resets and the repaint,
//     against two std::sorts of row numbers over the typed columns, two resets and the repaint;
//     the row orders must be equal;
//   - a search filter and the repaint, against a scan of the typed columns with the program's
//     case rule and the repaint; the rows kept must be equal;
//   - the web-page export against a loop writing the same file (escaped, GBK) from the typed
//     values; the files must be equal byte for byte;
//   - the Excel export against libxlsxwriter fed the same texts formatted from the typed values;
//     the sheets must be equal.
// Runs offscreen; no window opens.
//
//   mochuan-grid-bench [--rows N]     (default: 100,000)
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCodec>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "benchutil.h"
#include "data/workcopy/dataset.h"
#include "tabular/textexport.h"
#include "tabular/xlsxexport.h"
#include "tabular/gridexport.h"
#include "ui/grids/qxdbgrid.h"

namespace {

constexpr int kColumns = 8;
const char* kFilter = "Name like '%螺%' and Code like 'C1%'";

std::unique_ptr<TDataSet> generate(int rows) {
  static const char* const names[] = {"螺丝", "螺母", "垫片", "轴承", "弹簧", "齿轮", "皮带", "法兰", "阀门", "铜管"};
  static const char* const specs[] = {"M6×20", "M8×30", "Φ12", "6204-2RS", "A型", "B型", "304不锈钢", "黄铜"};
  auto ds = std::make_unique<TDataSet>();
  ds->AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("序号"));
  ds->AddField(TFieldType::String, QStringLiteral("Code"), QStringLiteral("编码"), true, 12);
  ds->AddField(TFieldType::String, QStringLiteral("Name"), QStringLiteral("名称"), true, 20);
  ds->AddField(TFieldType::String, QStringLiteral("Spec"), QStringLiteral("规格"), true, 20);
  ds->AddField(TFieldType::Integer, QStringLiteral("Qty"), QStringLiteral("数量"));
  ds->AddField(TFieldType::Float, QStringLiteral("Price"), QStringLiteral("单价"));
  ds->AddField(TFieldType::DateTime, QStringLiteral("Stamp"), QStringLiteral("日期"));
  ds->AddField(TFieldType::String, QStringLiteral("Notes"), QStringLiteral("备注"), true, 30);
  const qint64 day0 = QDateTime(QDate(2007, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
  quint32 seed = 12345;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  ds->BeginLoad();
  for (int i = 0; i < rows; ++i) {
    const qint64 r = ds->NewLoadRow();
    ds->LoadInt(r, 0, i + 1);
    ds->LoadText(r, 1, QStringLiteral("C%1").arg(next() % 1000000, 6, 10, QLatin1Char('0')));
    ds->LoadText(r, 2, QString::fromUtf8(names[next() % 10]));
    ds->LoadText(r, 3, QString::fromUtf8(specs[next() % 8]));
    ds->LoadInt(r, 4, next() % 500);
    ds->LoadFloat(r, 5, double(next() % 100000) / 100);
    ds->LoadValue(r, 6, QDateTime::fromMSecsSinceEpoch(day0 + qint64(next() % 365) * 86400000));
    if (i % 7 == 0) ds->LoadText(r, 7, QStringLiteral("第%1批 <b>&").arg(i / 7 + 1));
  }
  ds->EndLoad();
  return ds;
}

// The baseline's copy of the rows: typed, column by column. Empty notes are the nulls.
struct TTypedRows {
  std::vector<qint64> id, qty, stamp;  // stamp: local milliseconds since 1970
  std::vector<double> price;
  TTextColumn code, name, spec, notes;
  size_t Size() const { return id.size(); }

  // The text of a cell as a grid shows it, formatted straight from the typed value.
  void AppendText(QString& out, size_t row, int column) const {
    switch (column) {
      case 0: out += QString::number(id[row]); break;
      case 1: out += code.At(row); break;
      case 2: out += name.At(row); break;
      case 3: out += spec.At(row); break;
      case 4: out += QString::number(qty[row]); break;
      case 5: AppendFloatText(out, price[row]); break;
      case 6: AppendDateTimeText(out, stamp[row]); break;
      case 7: out += notes.At(row); break;
    }
  }
  QString Text(size_t row, int column) const {
    QString s;
    AppendText(s, row, column);
    return s;
  }
};

TTypedRows typedCopy(const TDataSet& ds) {
  TTypedRows t;
  for (int r = 0; r < ds.RecordCount(); ++r) {
    t.id.push_back(ds.ValueAt(r, 0).toLongLong());
    t.code.Append(ds.ValueAt(r, 1).toString());
    t.name.Append(ds.ValueAt(r, 2).toString());
    t.spec.Append(ds.ValueAt(r, 3).toString());
    t.qty.push_back(ds.ValueAt(r, 4).toLongLong());
    t.price.push_back(ds.ValueAt(r, 5).toDouble());
    const QDateTime when = ds.ValueAt(r, 6).toDateTime();
    t.stamp.push_back((when.date().toJulianDay() - kJulianDayOf1970) * kMsecsPerDay + when.time().msecsSinceStartOfDay());
    t.notes.Append(ds.ValueAt(r, 7).toString());
  }
  return t;
}

// The least a table model can be: the typed copy, rows by an index list, texts made on demand.
class TPlainModel : public QAbstractTableModel {
public:
  TPlainModel(const TTypedRows& rows, const QStringList& headers) : rows_(rows), headers_(headers) {}
  std::vector<int> order;  // rows shown

  int rowCount(const QModelIndex& = QModelIndex()) const override { return int(order.size()); }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return rows_.Text(size_t(order[size_t(index.row())]), index.column());
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(headers_.value(s)) : QVariant();
  }
  void setOrder(std::vector<int> rows) {
    beginResetModel();
    order = std::move(rows);
    endResetModel();
  }

private:
  const TTypedRows& rows_;
  QStringList headers_;
};

void styleLikeTheGrid(QTableView& view) {
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
  view.verticalHeader()->hide();
  view.setWordWrap(false);
  view.resize(900, 600);
}

// The visible rows of the dataset as physical row numbers (they are the load positions).
std::vector<int> datasetOrder(const TDataSet& ds) {
  std::vector<int> rows;
  for (int r = 0; r < ds.RecordCount(); ++r) rows.push_back(int(ds.BookmarkAt(r)));
  return rows;
}

void appendHtmlEscaped(QString& out, QStringView text) {
  for (QChar c : text) switch (c.unicode()) {
      case u'<': out += QLatin1String("&lt;"); break;
      case u'>': out += QLatin1String("&gt;"); break;
      case u'&': out += QLatin1String("&amp;"); break;
      case u'"': out += QLatin1String("&quot;"); break;
      default: out += c;
    }
}

// The web page written by hand: the same lines as the grid's export, escaped, GBK, from the
// typed values (every text in the data can be written in GBK).
void plainHtml(const QString& path, const QStringList& captions, const TTypedRows& rows) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QTextCodec* gbk = QTextCodec::codecForName("GBK");
  QString out;
  out.reserve(70000);
  const auto cell = [&out](const auto& appendText) {
    out += QLatin1String("<td nowrap>");
    appendText();
    out += QLatin1String("&nbsp;</td>\r\n");
  };
  out += QLatin1String("<html>\r\n<head>\r\n");
  out += QLatin1String(kHtmlCharsetLine);
  out += QLatin1String("\r\n<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n");
  for (const QString& c : captions) cell([&] { appendHtmlEscaped(out, c); });
  out += QLatin1String("</tr>\r\n");
  QString text;
  for (size_t r = 0; r < rows.Size(); ++r) {
    out += QLatin1String("<tr>\r\n");
    for (int c = 0; c < kColumns; ++c) {
      text.clear();
      rows.AppendText(text, r, c);
      cell([&] { appendHtmlEscaped(out, text); });
    }
    out += QLatin1String("</tr>\r\n");
    if (out.size() > 65536) {
      f.write(gbk->fromUnicode(out));
      out.clear();
    }
  }
  out += QLatin1String("</table>\r\n</body>\r\n</html>\r\n");
  f.write(gbk->fromUnicode(out));
}

// The workbook written with libxlsxwriter alone, the way the grid's export lays it out (text
// format on the columns and the cells, empty cells left out), from the typed values.
void plainXlsx(const QString& path, const QStringList& captions, const TTypedRows& rows) {
  const QByteArray name = QFile::encodeName(path);
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(name.constData(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
  lxw_format* text = workbook_add_format(book);
  format_set_num_format(text, "@");
  for (int c = 0; c < kColumns; ++c) worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, text);
  for (int c = 0; c < kColumns; ++c)
    worksheet_write_string(sheet, 0, lxw_col_t(c), captions.at(c).toUtf8().constData(), text);
  QString cell;
  for (size_t r = 0; r < rows.Size(); ++r)
    for (int c = 0; c < kColumns; ++c) {
      cell.clear();
      rows.AppendText(cell, r, c);
      if (!cell.isEmpty())
        worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), cell.toUtf8().constData(), text);
    }
  workbook_close(book);
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One part of a zip package (the worksheet of a workbook); empty when missing.
QByteArray zipEntry(const QString& path, const char* entry) {
  QByteArray data;
  unzFile zip = unzOpen64(QFile::encodeName(path).constData());
  if (!zip) return data;
  if (unzLocateFile(zip, entry, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
    char buffer[65536];
    int got;
    while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) data.append(buffer, got);
    unzCloseCurrentFile(zip);
  }
  unzClose(zip);
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("rows"), QStringLiteral("Rows to generate."), QStringLiteral("N"), QStringLiteral("100000")});
  parser.process(app);
  const int rows = parser.value(QStringLiteral("rows")).toInt();
  TBenchSummary summary("mochuan-grid-bench");

  std::unique_ptr<TDataSet> ds = generate(rows);
  const TTypedRows typed = typedCopy(*ds);
  QStringList headers;
  for (int c = 0; c < kColumns; ++c) headers << ds->Fields(c)->DisplayLabel();
  TPlainModel plain(typed, headers);
  std::vector<int> all(static_cast<size_t>(rows));
  std::iota(all.begin(), all.end(), 0);
  std::printf("%d rows, %d columns\n\n", rows, kColumns);

  // The baseline's texts are the grid's texts.
  bool sameTexts = true;
  for (int r = 0; r < rows && sameTexts; r += 7)
    for (int c = 0; c < kColumns; ++c)
      if (typed.Text(size_t(r), c) != ds->DisplayTextAt(r, c)) {
        TBenchSummary::Same(false, QString("row %1 column %2: grid '%3', baseline '%4'")
                                       .arg(r)
                                       .arg(c)
                                       .arg(ds->DisplayTextAt(r, c), typed.Text(size_t(r), c)));
        sameTexts = false;
        break;
      }

  // ---- showing the rows. Goal: the grid sets up its columns from the fields and reads each
  // shown cell through the dataset's generic display text; three times a model that does
  // nothing else is what that may cost.
  const TPairTiming show = bestOfPair(
      7,
      [&] {
        TqxDBGrid grid;
        grid.resize(900, 600);
        grid.SetDataSet(ds.get());
        grid.grab();
      },
      [&] {
        QTableView view;
        styleLikeTheGrid(view);
        plain.setOrder(all);
        view.setModel(&plain);
        view.grab();
      });
  summary.Time("show", "grid on the rows + first paint", show, 3, sameTexts);

  TqxDBGrid grid;
  grid.resize(900, 600);
  grid.SetDataSet(ds.get());
  QTableView view;
  styleLikeTheGrid(view);
  view.setModel(&plain);

  // ---- two title clicks: name, then quantity. Goal: the dataset's comparison is generic (a
  // loop over the sort keys, a switch on each column's kind, null checks, ties broken by the
  // load sequence); two and a half times the sort written for these two typed columns.
  QHeaderView* header = grid.View()->horizontalHeader();
  const Qt::CaseSensitivity nameCase = Qt::CaseInsensitive;  // the program's sort ignores case
  const TPairTiming sort = bestOfPair(
      5,
      [&] {
        for (TGridColumn& c : grid.Columns()) c.SortMarker = c.SortSeq = 0;
        ds->SetSort(QString());
      },
      [&] {
        emit header->sectionClicked(2);
        emit header->sectionClicked(4);
        grid.grab();
      },
      [&] { plain.setOrder(all); },
      [&] {
        std::vector<int> order = all;
        std::sort(order.begin(), order.end(), [&](int a, int b) {
          const int k = typed.name.At(size_t(a)).compare(typed.name.At(size_t(b)), nameCase);
          return k != 0 ? k < 0 : a < b;
        });
        plain.setOrder(order);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
          const int k = typed.name.At(size_t(a)).compare(typed.name.At(size_t(b)), nameCase);
          if (k != 0) return k < 0;
          if (typed.qty[size_t(a)] != typed.qty[size_t(b)]) return typed.qty[size_t(a)] < typed.qty[size_t(b)];
          return a < b;
        });
        plain.setOrder(std::move(order));
        view.grab();
      });
  summary.Time("sort", "two-column title sort + repaint", sort, 2.5,
               TBenchSummary::Same(datasetOrder(*ds) == plain.order, "the sorted row orders differ"));
  ds->SetSort(QString());

  // ---- a search filter. Goal: the filter text is compiled into a tree evaluated per row; up to
  // twice the loop written for this one filter, repaint included on both sides.
  const QString luo = QString::fromUtf8("螺"), c1 = QStringLiteral("C1");
  const Qt::CaseSensitivity luoCase = caseRuleFor(luo), c1Case = caseRuleFor(c1);
  const TPairTiming filter = bestOfPair(
      9, [&] { ds->SetFiltered(false); },
      [&] {
        ds->SetFilter(QString::fromUtf8(kFilter));
        ds->SetFiltered(true);
        grid.grab();
      },
      [&] { plain.setOrder(all); },
      [&] {
        std::vector<int> order;
        for (int r = 0; r < rows; ++r)
          if (typed.name.At(size_t(r)).contains(luo, luoCase) && typed.code.At(size_t(r)).startsWith(c1, c1Case))
            order.push_back(r);
        plain.setOrder(std::move(order));
        view.grab();
      });
  std::printf("(the filter keeps %d rows; the baseline %d)\n", ds->RecordCount(), plain.rowCount());
  summary.Time("filter", "search filter + repaint", filter, 2,
               TBenchSummary::Same(datasetOrder(*ds) == plain.order && !plain.order.empty(),
                                   "the filtered rows differ"));
  ds->SetFiltered(false);
  plain.setOrder(all);

  // ---- exports
  QTemporaryDir dir;
  QList<int> fields;
  for (int c = 0; c < kColumns; ++c) fields << c;
  const QStringList captions = grid.VisibleCaptions();

  // Goal: both write the same bytes; the export reads every value through the dataset's generic
  // display text (a QVariant and a new string each): up to three times the loop that formats
  // the typed values itself.
  const QString htmlPath = dir.filePath(QStringLiteral("grid.html"));
  const QString plainPath = dir.filePath(QStringLiteral("plain.html"));
  const TPairTiming html = bestOfPair(
      3, [&] { WriteHtmlTable(htmlPath, captions, ds.get(), fields); }, [&] { plainHtml(plainPath, captions, typed); });
  summary.Time("html", "HTML export (escaped, GBK)", html, 3,
               TBenchSummary::Same(fileBytes(htmlPath) == fileBytes(plainPath), "the web pages differ"));

  // Goal: the time is libxlsxwriter's; what the export adds (display texts, UTF-8, checks) may
  // cost half as much again.
  const QString xlsxPath = dir.filePath(QStringLiteral("grid.xlsx"));
  const QString rawPath = dir.filePath(QStringLiteral("raw.xlsx"));
  const TPairTiming xlsx = bestOfPair(
      3,
      [&] {
        TXlsxTable table;
        table.Header = captions;
        table.RowCount = ds->RecordCount();
        table.Cell = [&](int r, int c) { return ds->DisplayTextAt(r, c); };
        WriteXlsxTextTable(xlsxPath, table);
      },
      [&] { plainXlsx(rawPath, captions, typed); });
  const QByteArray sheet = zipEntry(xlsxPath, "xl/worksheets/sheet1.xml");
  summary.Time("xlsx", "Excel export (.xlsx) vs bare libxlsxwriter", xlsx, 1.5,
               TBenchSummary::Same(!sheet.isEmpty() && sheet == zipEntry(rawPath, "xl/worksheets/sheet1.xml"),
                                   "the worksheets differ"));
  std::printf("files: html %lld bytes, xlsx %lld bytes\n", QFile(htmlPath).size(), QFile(xlsxPath).size());
  return summary.Finish();
}
