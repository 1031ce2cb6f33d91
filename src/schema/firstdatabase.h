#pragma once
// The first start of an installed program: its data folder (see data/programdir.h) holds no
// database yet. The program asks which one to create and makes it itself, without
// mochuan-initdb; a copy run from a writable folder keeps its files beside it and is never asked.
#include <QString>

enum class TNewDatabaseKind { Demo, Empty };

// True when the files live in a data folder of their own, the settings there use the default
// SQLite file (or there are no settings yet), and that file is missing or holds no bytes.
bool FirstDatabaseNeeded();

// Creates the default database file with the seed rows (and the demonstration data), and, when
// there are no settings yet, cfg.ini pointing at it. Uses the global Database and leaves it
// unconnected. Failure: EError naming the file; nothing is left behind.
void CreateFirstDatabase(TNewDatabaseKind kind);

// Creates a new SQLite database at `file`: built under a hidden name beside it and renamed over
// it only when complete, so an interrupted run leaves nothing that looks like a database.
void CreateSqliteDatabaseFile(const QString& file, TNewDatabaseKind kind);
