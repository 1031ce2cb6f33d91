#pragma once
// The generated database the benchmarks read: `scale` thousand materials with classes,
// products, bills of materials and documents (`documentFactor` times as many documents as the
// others read), made once per file.
#include <sqlite3.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QString>
#include <cstdio>

#include "benchutil.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/errors.h"
#include "data/sql/sqlitevalue.h"
#include "schema/scaledata.h"
#include "schema/schemainstaller.h"

inline QString PrepareScaleDatabase(const QString& file, int scale, int documentFactor = 1) {
  if (QFile::exists(file)) return file;
  std::printf("generating %d000 materials (documents x%d) into %s ...\n", scale, documentFactor, qPrintable(file));
  std::fflush(stdout);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-create");
    db.setDatabaseName(file);
    db.open();
    db.close();
  }
  QSqlDatabase::removeDatabase("bench-create");
  // The file is empty until the schema is installed: the only connection allowed to find no tables.
  if (!Database->Connect(QString("Provider=SQLite;Data Source=%1").arg(file), TSchemaCheck::None))
    throw EError("cannot open " + file);
  QElapsedTimer t;
  t.start();
  InstallSchema(*Database);
  InstallScaleData(*Database, scale, QDate::currentDate(), documentFactor);
  std::printf("generated in %.1f s\n", t.elapsed() / 1000.0);
  Database->SetConnected(false);
  return file;
}

// Reads the options --scale N (thousands of materials, default 100) and --db FILE (made when
// missing; a temporary file in `tmp` without it), connects Database to it and returns the
// SQLite handle for the baselines.
inline sqlite3* OpenScaleDatabase(const QCoreApplication& app, const QTemporaryDir& tmp, int documentFactor = 1) {
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"scale", "thousands of materials", "N", "100"});
  parser.addOption({"db", "database file to use (generated when missing)", "FILE"});
  parser.process(app);
  const int scale = parser.value("scale").toInt();
  InitDataLayer();
  const QString file = PrepareScaleDatabase(
      parser.isSet("db") ? parser.value("db") : tmp.filePath(QString("bench-%1-%2.db").arg(scale).arg(documentFactor)),
      scale, documentFactor);
  if (!Database->Connect(QString("Provider=SQLite;Data Source=%1").arg(file))) throw EError("cannot open " + file);
  return SqliteHandle(Database->Connection());
}
