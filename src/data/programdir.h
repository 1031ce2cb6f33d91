#pragma once
// Where the program keeps the files that travel with it: cfg.ini, the default database file,
// the client alias file and splash.jpg all live in the executable's folder.
#include <QString>

QString ProgramPath();  // the executable
QString ProgramDir();   // its folder, without a trailing separator
// Tests pretend the program lives elsewhere; an empty path restores the real one.
void SetProgramPathForTests(const QString& path);

QString ConfigFile();           // cfg.ini beside the program
QString DefaultDatabaseFile();  // the executable's path with its suffix changed to ".db"
// The libpq connection service file beside the program: one section per server alias with
// host= and port= (see TDBConfiger::WriteClientAlias).
QString ClientAliasFile();
