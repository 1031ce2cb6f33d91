#pragma once
// A fresh database with materials, orders and approved documents made through the document core,
// and what the maintenance tests compare: every table of the database as text.
#include <QDir>
#include <QFile>
#include <QStringList>

#include "data/sql/schemacheck.h"
#include "documents/documentsfixture.h"

class MaintenanceDbTest : public DocumentsDbTest {
protected:
  // Materials 1..3 and orders 1, 2; a receipt of 100 of material 1, an issue of 30 to order 1,
  // a product receipt of 5 for order 1, all approved.
  void insertBusinessData() {
    insertMasterData();
    insertBomLine(1, 1, 1, 2);
    TMaterialsInBill receipts;
    TMaterialsoutBill issues;
    TProductsinBill products;
    approvedDocument(receipts, 1, {{1, 100}, {2, 7}});
    approvedDocument(issues, 1, {{1, 30}});
    approvedDocument(products, 1, {{1, 5}});
  }
  // An approved receipt: what a later change to the database looks like.
  static void addReceipt(int materialId, double qty) {
    TMaterialsInBill receipts;
    approvedDocument(receipts, 1, {{materialId, qty}});
  }
  // Every table of ours, row by row.
  static QString everything() { return dump(RequiredTables()); }
  QString path(const QString& name) const { return QDir(dir->path()).filePath(name); }
  static void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
};
