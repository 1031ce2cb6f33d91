// Times the grids over a generated list of 100,000 rows, each figure beside a baseline run in the
// same process on the same texts:
//   - showing the rows (grid built on the dataset, first paint) against a minimal table model over
//     a std::vector<QString> in the same kind of view;
//   - a two-column sort by title clicks (dataset sort, reset, repaint) against std::sort of row
//     numbers over the vectors, reset and repaint of the minimal model;
//   - a search filter (dataset filter, reset, repaint) against a plain loop over the vectors;
//   - the web-page export (GBK, escaped) and the Excel export against a plain write loop.
// Runs offscreen; no window opens.
//
//   mochuan-grid-bench [--rows N]     (default: 100,000)
#include <QAbstractTableModel>
#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCodec>
#include <xlsxwriter.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "benchutil.h"
#include "data/dataset.h"
#include "support/xlsxexport.h"
#include "ui/grids/gridexport.h"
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

// The baseline: the least a table model can be, texts ready in a vector, rows by an index list.
class PlainModel : public QAbstractTableModel {
public:
  std::vector<QString> cells;  // row-major, kColumns per row
  std::vector<int> order;      // rows shown
  QStringList headers;

  int rowCount(const QModelIndex& = QModelIndex()) const override { return int(order.size()); }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return cells[size_t(order[size_t(index.row())]) * kColumns + size_t(index.column())];
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(headers.value(s)) : QVariant();
  }
  void setOrder(std::vector<int> rows) {
    beginResetModel();
    order = std::move(rows);
    endResetModel();
  }
  const QString& cell(int row, int column) const { return cells[size_t(row) * kColumns + size_t(column)]; }
};

void styleLikeTheGrid(QTableView& view) {
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
  view.verticalHeader()->hide();
  view.setWordWrap(false);
  view.resize(900, 600);
}

// The plain write loop the exports are compared with: the same lines, UTF-8, nothing escaped.
void plainHtml(const QString& path, const PlainModel& plain) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  QByteArray out;
  out += "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n";
  for (const QString& h : plain.headers) out += "<td nowrap>" + h.toUtf8() + "&nbsp;</td>\r\n";
  out += "</tr>\r\n";
  for (int r = 0; r < plain.rowCount(); ++r) {
    out += "<tr>\r\n";
    for (int c = 0; c < kColumns; ++c) out += "<td nowrap>" + plain.cell(r, c).toUtf8() + "&nbsp;</td>\r\n";
    out += "</tr>\r\n";
    if (out.size() > (1 << 20)) {
      f.write(out);
      out.clear();
    }
  }
  out += "</table>\r\n</body>\r\n</html>\r\n";
  f.write(out);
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

  std::unique_ptr<TDataSet> ds = generate(rows);
  PlainModel plain;
  plain.cells.reserve(size_t(rows) * kColumns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) plain.cells.push_back(ds->DisplayTextAt(r, c));
  for (int c = 0; c < kColumns; ++c) plain.headers << ds->Fields(c)->DisplayLabel();
  std::vector<int> all(static_cast<size_t>(rows));
  std::iota(all.begin(), all.end(), 0);
  std::printf("%d rows, %d columns\n", rows, kColumns);

  // ---- showing the rows: a new grid on the dataset and its first paint
  const double showOurs = bestOf(5, {}, [&] {
    TqxDBGrid grid;
    grid.resize(900, 600);
    grid.SetDataSet(ds.get());
    grid.grab();
  });
  const double showPlain = bestOf(5, {}, [&] {
    QTableView view;
    styleLikeTheGrid(view);
    plain.setOrder(all);
    view.setModel(&plain);
    view.grab();
  });
  report("grid on 100k rows + first paint", showOurs, showPlain, 3);

  TqxDBGrid grid;
  grid.resize(900, 600);
  grid.SetDataSet(ds.get());
  QTableView view;
  styleLikeTheGrid(view);
  view.setModel(&plain);

  // ---- two title clicks: name, then quantity
  QHeaderView* header = grid.View()->horizontalHeader();
  const double sortOurs = bestOf(
      5,
      [&] {
        for (TGridColumn& c : grid.Columns()) c.SortMarker = c.SortSeq = 0;
        ds->SetSort(QString());
      },
      [&] {
        emit header->sectionClicked(2);
        emit header->sectionClicked(4);
        grid.grab();
      });
  const double sortPlain = bestOf(5, [&] { plain.setOrder(all); }, [&] {
    std::vector<int> order = all;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const int k = plain.cell(a, 2).compare(plain.cell(b, 2), Qt::CaseInsensitive);
      if (k != 0) return k < 0;
      return plain.cell(a, 4).toInt() < plain.cell(b, 4).toInt();
    });
    plain.setOrder(std::move(order));
    view.grab();
  });
  report("two-column title sort + repaint", sortOurs, sortPlain, 3);
  ds->SetSort(QString());

  // ---- a search filter
  const double filterOurs = bestOf(5, [&] { ds->SetFiltered(false); }, [&] {
    ds->SetFilter(QString::fromUtf8(kFilter));
    ds->SetFiltered(true);
    grid.grab();
  });
  const int shown = ds->RecordCount();
  const QString luo = QString::fromUtf8("螺");
  const double filterPlain = bestOf(5, [&] { plain.setOrder(all); }, [&] {
    std::vector<int> order;
    for (int r = 0; r < rows; ++r)
      if (plain.cell(r, 2).contains(luo, Qt::CaseInsensitive) &&
          plain.cell(r, 1).startsWith(QLatin1String("C1"), Qt::CaseInsensitive))
        order.push_back(r);
    plain.setOrder(std::move(order));
    view.grab();
  });
  std::printf("(filter keeps %d rows; baseline %d)\n", shown, plain.rowCount());
  report("search filter + repaint", filterOurs, filterPlain, 3);
  ds->SetFiltered(false);
  plain.setOrder(all);

  // ---- exports
  QTemporaryDir dir;
  const QString htmlPath = dir.filePath(QStringLiteral("grid.html"));
  const QString plainPath = dir.filePath(QStringLiteral("plain.html"));
  QList<int> fields;
  for (int c = 0; c < kColumns; ++c) fields << c;
  const double htmlOurs = bestOf(3, {}, [&] { WriteHtmlTable(htmlPath, grid.VisibleCaptions(), ds.get(), fields); });
  const double htmlPlain = bestOf(3, {}, [&] { plainHtml(plainPath, plain); });
  report("HTML export (GBK, escaped)", htmlOurs, htmlPlain, 3);

  // The workbook against libxlsxwriter alone, fed ready UTF-8 texts: what the grid adds.
  const QString xlsxPath = dir.filePath(QStringLiteral("grid.xlsx"));
  const QString rawPath = dir.filePath(QStringLiteral("raw.xlsx"));
  const double xlsxOurs = bestOf(3, {}, [&] {
    TXlsxTable table;
    table.Header = grid.VisibleCaptions();
    table.RowCount = ds->RecordCount();
    table.Cell = [&](int r, int c) { return ds->DisplayTextAt(r, c); };
    WriteXlsxTextTable(xlsxPath, table);
  });
  std::vector<QByteArray> utf8;
  utf8.reserve(plain.cells.size());
  for (const QString& c : plain.cells) utf8.push_back(c.toUtf8());
  const double xlsxRaw = bestOf(3, {}, [&] {
    const QByteArray name = QFile::encodeName(rawPath);
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    for (int c = 0; c < kColumns; ++c) worksheet_write_string(sheet, 0, lxw_col_t(c), plain.headers.at(c).toUtf8().constData(), text);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kColumns; ++c)
        if (!utf8[size_t(r) * kColumns + size_t(c)].isEmpty())
          worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), utf8[size_t(r) * kColumns + size_t(c)].constData(), text);
    workbook_close(book);
  });
  report("Excel export (.xlsx) vs bare libxlsxwriter", xlsxOurs, xlsxRaw, 1.5);
  std::printf("files: html %lld bytes, plain %lld bytes, xlsx %lld bytes\n", QFile(htmlPath).size(),
              QFile(plainPath).size(), QFile(xlsxPath).size());
  return 0;
}
