#pragma once
// The generated database the benchmarks read: `scale` thousand materials with classes,
// products, bills of materials and documents, made once per file.
#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <cstdio>

#include "benchutil.h"
#include "data/database.h"
#include "data/errors.h"
#include "schema/scaledata.h"
#include "schema/schemainstaller.h"

inline QString PrepareScaleDatabase(const QString& file, int scale) {
  if (QFile::exists(file)) return file;
  std::printf("generating %d000 materials into %s ...\n", scale, qPrintable(file));
  std::fflush(stdout);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-create");
    db.setDatabaseName(file);
    db.open();
    db.close();
  }
  QSqlDatabase::removeDatabase("bench-create");
  if (!Database->Connect(QString("Provider=SQLite;Data Source=%1").arg(file))) throw EError("cannot open " + file);
  QElapsedTimer t;
  t.start();
  InstallSchema(*Database);
  InstallScaleData(*Database, scale);
  std::printf("generated in %.1f s\n", t.elapsed() / 1000.0);
  Database->SetConnected(false);
  return file;
}
