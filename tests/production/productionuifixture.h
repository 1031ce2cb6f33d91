#pragma once
// Window tests of the production windows: a fresh database with the production helpers, cfg.ini
// in a temporary program folder, and look-ups of the windows the commands open. Windows a test
// leaves open (pickers belong to the application) are freed after it.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "testsupport/windows_ui.h"
#include "data/programdir.h"
#include "data/sql/datalayer.h"
#include "data/workcopy/dataset.h"
#include "production/productionfixture.h"
#include "testsupport/modalscript.h"
#include "testsupport/shots.h"
#include "ui/grids/qxgridcx.h"

class ProductionUiTest : public ProductionDbTest {
protected:
  void SetUp() override {
    ProductionDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetProgramPathForTests(dir->filePath(QStringLiteral("mochuan")));
  }
  void TearDown() override {
    CloseSelfFreeingWindows();
    SetProgramPathForTests(QString());
    ProductionDbTest::TearDown();
  }
  static void freeClosed() { FreeClosedWindows(); }

  template <typename W>
  static QList<W*> openWindows() {
    return OpenWindows<W>();
  }

  static int pressOk(QDialog* dlg) {
    dlg->findChild<QPushButton*>(QStringLiteral("OkBtn1"), Qt::FindDirectChildrenOnly)->click();
    return dlg->result();
  }
  static int reject(QDialog* dlg) {
    dlg->reject();
    return dlg->result();
  }
  // Texts of menu or tool bar entries, separators as "-".
  static QStringList captions(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }

  // Ids of the rows a set shows, in their order.
  static QList<int> shownIds(const TDataSet* ds) {
    QList<int> ids;
    const int id = ds->FieldByName(QStringLiteral("Id"))->Index();
    for (int r = 0; r < ds->RecordCount(); ++r) ids << ds->ValueAt(r, id).toInt();
    return ids;
  }
  static QList<int> storedIds() {
    QList<int> ids;
    SharedRecordSet->Open(QStringLiteral("select Id from touchans order by Id"));
    const TDataSet* q = SharedRecordSet->DataSet();
    for (int r = 0; r < q->RecordCount(); ++r) ids << q->ValueAt(r, 0).toInt();
    return ids;
  }
  static void go(TDataSet* ds, int id) { ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), id)) << id; }
  // Selects the grid rows of the records with these Ids (and nothing else).
  static void selectIds(TqxGridcx* grid, const QList<int>& ids) {
    QItemSelectionModel* selection = grid->View()->selectionModel();
    selection->clearSelection();
    const TDataSet* ds = grid->DataSet();
    const int id = ds->FieldByName(QStringLiteral("Id"))->Index();
    for (int row = 0; row < grid->RowCount(); ++row)
      if (ids.contains(ds->ValueAt(grid->RowRecordIndex(row), id).toInt()))
        selection->select(grid->View()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(grid->SelectedCount(), ids.size());
  }
  // The grid column showing `field`; -1 when none.
  static int columnOf(const TqxGridcx* grid, const QString& field) {
    for (int c = 0; c < grid->Columns().size(); ++c)
      if (grid->Columns().at(c).FieldName == field) return c;
    return -1;
  }
};
