// Times opening the materials window over a generated database (100,000 materials by default),
// offscreen, each figure beside a baseline in the same process:
//   - the list grid alone (records read into the working copy, saved layout, first paint)
//     against a raw SQLite read loop into vectors shown by a minimal model in the same view;
//   - the whole window (tree, search strip, grid, first paint) against the same baseline;
//   - one keystroke in the search strip (search over the loaded rows, repaint) against a plain
//     loop over the vectors.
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
#include <vector>

#include "benchutil.h"
#include "data/sqlitevalue.h"
#include "masterdata/forms/itemgrid.h"
#include "masterdata/forms/itemsinfofrm.h"
#include "masterdata/forms/searchstrip.h"
#include "masterdata/materialset.h"
#include "scaledb.h"

namespace {

constexpr int kShownColumns = 10;

class PlainModel : public QAbstractTableModel {
public:
  std::vector<std::vector<QString>> cells;  // by column
  int rowCount(const QModelIndex& = {}) const override { return cells.empty() ? 0 : int(cells[0].size()); }
  int columnCount(const QModelIndex& = {}) const override { return int(cells.size()); }
  QVariant data(const QModelIndex& i, int role) const override {
    return role == Qt::DisplayRole ? QVariant(cells[size_t(i.column())][size_t(i.row())]) : QVariant();
  }
};

void readPlain(sqlite3* db, PlainModel& model) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "select * from Materials", -1, &stmt, nullptr);
  model.cells.assign(kShownColumns, {});
  while (sqlite3_step(stmt) == SQLITE_ROW)
    for (int c = 0; c < kShownColumns; ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
      model.cells[size_t(c)].push_back(text ? QString::fromUtf8(text) : QString());
    }
  sqlite3_finalize(stmt);
}

void paint(QWidget* w) {
  w->resize(1000, 620);
  w->show();
  QPixmap pixmap = w->grab();
  Q_UNUSED(pixmap);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    QTemporaryDir tmp;
    sqlite3* raw = OpenScaleDatabase(app, tmp);

    PlainModel plain;
    const double base = bestOf(3, [&] {
      PlainModel model;
      readPlain(raw, model);
      QTableView view;
      view.setModel(&model);
      paint(&view);
    });
    readPlain(raw, plain);
    std::printf("%d materials\n\n", plain.rowCount());

    const double grid = bestOf(3, [&] {
      TMaterialGrid g;
      paint(&g);
    });
    report("materials grid: open and first paint", grid, base, 2);

    const double window = bestOf(3, [&] {
      auto* w = new TMaterialsInfoFrm;
      paint(w);
      delete w;
    });
    report("materials window: open and first paint", window, base, 2.5);

    // One keystroke in the name search: the rows whose name contains 钢.
    TMaterialsInfoFrm w;
    paint(&w);
    w.Strip()->FieldList()->setCurrentIndex(1);
    int plainHits = 0;
    const double basePlain = bestOf(5, [&] {
      plainHits = 0;
      for (const QString& name : plain.cells[4]) plainHits += name.contains(QStringLiteral("钢"));
    });
    int hits = 0;
    const double search = bestOf(
        5, [&] { w.Strip()->ValueBox()->clear(); },
        [&] {
          w.Strip()->ValueBox()->setText(QStringLiteral("钢"));
          hits = w.Grid()->ItemSet()->Query()->RecordCount();
          paint(&w);
        });
    report("search strip keystroke (name contains)", search, basePlain, 3);
    if (hits != plainHits) std::printf("  search found %d rows, the plain loop %d: MISMATCH\n", hits, plainHits);
  } catch (const EError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
