// Times opening the materials window over a generated database (100,000 materials by default),
// offscreen, each figure beside a hand-written baseline run in the same process:
//   - the list grid alone (records read into the working copy, saved layout, first paint) and
//   - the whole window (tree, search strip, grid, first paint), both against the raw SQLite
//     read loop of mochuan-bench over all columns (every value of every row looked at once),
//     which keeps the texts of the first screen of rows and shows them, with the right row
//     count, through the least a table model can be in a QTableView of the same size; the row
//     counts must be equal;
//   - one keystroke in the search strip: the search over the loaded rows and the grid's repaint,
//     against a scan of a typed, column-stored copy of the names (one UTF-16 buffer) with the
//     program's case rule, a reset and the repaint of the plain view. The rows found must be the
//     same.
//
//   mochuan-materials-bench [--scale N] [--db FILE]
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "benchutil.h"
#include "data/workcopy/dataset.h"
#include "data/sql/sqlitevalue.h"
#include "masterdata/forms/itemgrid.h"
#include "masterdata/forms/itemsinfofrm.h"
#include "masterdata/forms/searchstrip.h"
#include "masterdata/itemset.h"
#include "masterdata/materialset.h"
#include "scaledb.h"

namespace {

// One result column of the copy, typed by its declaration as the program types its fields.
struct TTypedColumn {
  enum class Kind { Int, Float, Text } kind = Kind::Text;
  QString name;
  std::vector<qint64> ints;
  std::vector<double> floats;
  TTextColumn texts;
  std::vector<bool> nulls;
};

struct TTypedCopy {
  std::vector<TTypedColumn> columns;
  size_t Rows() const { return columns.empty() ? 0 : columns[0].nulls.size(); }
  int Column(const QString& name) const {
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c].name.compare(name, Qt::CaseInsensitive) == 0) return int(c);
    return -1;
  }
};

// The raw read loop, keeping every value typed.
void readTyped(sqlite3* db, TTypedCopy& copy) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "select * from Materials", -1, &stmt, nullptr);
  const int n = sqlite3_column_count(stmt);
  copy.columns.assign(size_t(n), {});
  for (int c = 0; c < n; ++c) {
    TTypedColumn& col = copy.columns[size_t(c)];
    col.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
    const QByteArray decl = QByteArray(sqlite3_column_decltype(stmt, c)).toUpper();
    col.kind = decl.contains("INT") ? TTypedColumn::Kind::Int
               : decl.contains("REAL") ? TTypedColumn::Kind::Float
                                       : TTypedColumn::Kind::Text;
  }
  while (sqlite3_step(stmt) == SQLITE_ROW)
    for (int c = 0; c < n; ++c) {
      TTypedColumn& col = copy.columns[size_t(c)];
      const bool null = sqlite3_column_type(stmt, c) == SQLITE_NULL;
      col.nulls.push_back(null);
      switch (col.kind) {
        case TTypedColumn::Kind::Int: col.ints.push_back(null ? 0 : sqlite3_column_int64(stmt, c)); break;
        case TTypedColumn::Kind::Float: col.floats.push_back(null ? 0 : sqlite3_column_double(stmt, c)); break;
        case TTypedColumn::Kind::Text: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          col.texts.AppendUtf8(text, text ? sqlite3_column_bytes(stmt, c) : 0);
          break;
        }
      }
    }
  sqlite3_finalize(stmt);
}

// The least a table model can be: the typed copy, rows by an index list, texts made on demand.
class TPlainModel : public QAbstractTableModel {
public:
  explicit TPlainModel(const TTypedCopy& copy) : copy_(copy) {}
  std::vector<int> order;

  int rowCount(const QModelIndex& = {}) const override { return int(order.size()); }
  int columnCount(const QModelIndex& = {}) const override { return int(copy_.columns.size()); }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const TTypedColumn& col = copy_.columns[size_t(i.column())];
    const size_t row = size_t(order[size_t(i.row())]);
    if (col.nulls[row]) return {};
    QString text;
    switch (col.kind) {
      case TTypedColumn::Kind::Int: text = QString::number(col.ints[row]); break;
      case TTypedColumn::Kind::Float: AppendFloatText(text, col.floats[row]); break;
      case TTypedColumn::Kind::Text: text = col.texts.At(row).toString(); break;
    }
    return text;
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(copy_.columns[size_t(s)].name) : QVariant();
  }
  void setOrder(std::vector<int> rows) {
    beginResetModel();
    order = std::move(rows);
    endResetModel();
  }

private:
  const TTypedCopy& copy_;
};

std::vector<int> allRows(size_t n) {
  std::vector<int> rows(n);
  std::iota(rows.begin(), rows.end(), 0);
  return rows;
}

// The raw read loop of mochuan-bench, keeping the display texts of the rows a first paint
// shows (more than fit into the view).
constexpr int kFirstScreen = 64;
struct TShownRows {
  qint64 rows = 0;
  QStringList headers;
  std::vector<QString> texts;  // kFirstScreen rows, row by row
};

void rawReadShown(sqlite3* db, TShownRows& shown) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "select * from Materials", -1, &stmt, nullptr);
  const int columns = sqlite3_column_count(stmt);
  for (int c = 0; c < columns; ++c) shown.headers << QString::fromUtf8(sqlite3_column_name(stmt, c));
  volatile double sink = 0;  // keeps the reads from being optimised away
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const bool keep = shown.rows++ < kFirstScreen;
    for (int c = 0; c < columns; ++c) {
      QString text;
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: {
          const qint64 v = sqlite3_column_int64(stmt, c);
          sink += double(v);
          if (keep) text = QString::number(v);
          break;
        }
        case SQLITE_FLOAT: {
          const double v = sqlite3_column_double(stmt, c);
          sink += v;
          if (keep) AppendFloatText(text, v);
          break;
        }
        case SQLITE_TEXT: {
          const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          const int bytes = sqlite3_column_bytes(stmt, c);
          if (keep) text = QString::fromUtf8(utf8, bytes);
          break;
        }
        default: break;
      }
      if (keep) shown.texts.push_back(text);
    }
  }
  sqlite3_finalize(stmt);
}

// Every row counted, the first screen's texts shown.
class TShownModel : public QAbstractTableModel {
public:
  explicit TShownModel(const TShownRows& rows) : rows_(rows) {}
  int rowCount(const QModelIndex& = {}) const override { return int(rows_.rows); }
  int columnCount(const QModelIndex& = {}) const override { return int(rows_.headers.size()); }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role != Qt::DisplayRole || i.row() >= kFirstScreen) return {};
    return rows_.texts[size_t(i.row()) * size_t(rows_.headers.size()) + size_t(i.column())];
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(rows_.headers.value(s)) : QVariant();
  }

private:
  const TShownRows& rows_;
};

void paint(QWidget* w) {
  w->resize(1000, 620);
  w->show();
  QPixmap pixmap = w->grab();
  Q_UNUSED(pixmap);
}

// The ids of the rows a dataset shows, in ascending order.
std::vector<qint64> shownIds(TDataSet& ds) {
  std::vector<qint64> ids;
  const int id = ds.FieldByName(QStringLiteral("Id"))->Index();
  for (int r = 0; r < ds.RecordCount(); ++r) ids.push_back(ds.ValueAt(r, id).toLongLong());
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchSummary summary("mochuan-materials-bench");
  try {
    QTemporaryDir tmp;
    sqlite3* raw = OpenScaleDatabase(app, tmp);

    // The baseline's rows, model and view are new each time, as the program makes a new grid.
    const auto baselineOpen = [raw](qint64* rows) {
      TShownRows shown;
      rawReadShown(raw, shown);
      TShownModel model(shown);
      QTableView view;
      view.setModel(&model);
      paint(&view);
      *rows = shown.rows;
    };
    qint64 plainRows = 0;
    int gridRows = 0, windowRows = 0;

    // Goal: the grid reads every record into the working copy (decoding and storing every
    // value; mochuan-bench holds that under 1.6 times the raw loop), loads its saved layout and
    // paints: twice the raw loop shown the plain way.
    const TPairTiming grid = bestOfPair(
        5,
        [&] {
          TMaterialGrid g;
          paint(&g);
          gridRows = g.ItemSet()->Query()->RecordCount();
        },
        [&] { baselineOpen(&plainRows); });
    std::printf("%lld materials\n\n", plainRows);
    summary.Time("grid", "materials grid: open and first paint", grid, 2,
                 TBenchSummary::Same(gridRows == plainRows,
                                     QString("grid %1 rows, baseline %2").arg(gridRows).arg(plainRows)));

    // Goal: the window adds the class tree (read from its own table) and the search strip to
    // the grid: two and a half times the same baseline.
    const TPairTiming window = bestOfPair(
        5,
        [&] {
          auto w = std::make_unique<TMaterialsInfoFrm>();
          paint(w.get());
          windowRows = w->Grid()->ItemSet()->Query()->RecordCount();
        },
        [&] { baselineOpen(&plainRows); });
    summary.Time("window", "materials window: open and first paint", window, 2.5,
                 TBenchSummary::Same(windowRows == plainRows,
                                     QString("window %1 rows, baseline %2").arg(windowRows).arg(plainRows)));

    // One keystroke in the name search: the rows whose name contains 钢, and the grid's
    // repaint. Goal: the strip turns the criteria into a filter text that is compiled and run
    // over every row, and the grid resets; three times the scan and reset of the plain view.
    TMaterialsInfoFrm w;
    paint(&w);
    w.Strip()->FieldList()->setCurrentIndex(1);
    TTypedCopy copy;
    readTyped(raw, copy);
    TPlainModel model(copy);
    const std::vector<int> all = allRows(copy.Rows());
    model.setOrder(all);
    QTableView view;
    view.setModel(&model);
    paint(&view);
    const QString steel = QStringLiteral("钢");
    const Qt::CaseSensitivity steelCase = caseRuleFor(steel);
    const TTypedColumn& names = copy.columns[size_t(copy.Column(QStringLiteral("Name")))];
    const TPairTiming search = bestOfPair(
        7, [&] { w.Strip()->ValueBox()->clear(); },
        [&] {
          w.Strip()->ValueBox()->setText(steel);
          w.Grid()->grab();
        },
        [&] { model.setOrder(all); },
        [&] {
          std::vector<int> found;
          for (size_t r = 0; r < copy.Rows(); ++r)
            if (!names.nulls[r] && names.texts.At(r).contains(steel, steelCase)) found.push_back(int(r));
          model.setOrder(std::move(found));
          view.grab();
        });
    const TTypedColumn& ids = copy.columns[size_t(copy.Column(QStringLiteral("Id")))];
    std::vector<qint64> plainIds;
    for (int r : model.order) plainIds.push_back(ids.ints[size_t(r)]);
    std::sort(plainIds.begin(), plainIds.end());
    const std::vector<qint64> found = shownIds(*w.Grid()->ItemSet()->Query());
    std::printf("(the search finds %zu materials; the baseline %zu)\n", found.size(), plainIds.size());
    summary.Time("keystroke", "search strip keystroke + repaint (name contains)", search, 3,
                 TBenchSummary::Same(found == plainIds && !found.empty(), "the materials found differ"));
  } catch (const EError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  return summary.Finish();
}
