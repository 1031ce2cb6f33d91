#pragma once
// Where the program keeps its files.
//
// Run from a folder it may write to (a build tree, a folder copied to a machine), everything
// lives beside the executable, as it always has: cfg.ini, the default database file, the client
// alias file, splash.jpg, the help pages, readme and whatsnew, the import templates.
//
// Installed (the folder is not writable, or it is the bin folder of an installation whose
// share/mochuan folder exists beside it, e.g. /usr/bin and /usr/share/mochuan), what the program
// writes lives in the user's data folder (~/.local/share/mochuan, following XDG_DATA_HOME) and
// what it only reads in share/mochuan. MOCHUAN_DATA_DIR names the data folder outright.
#include <QString>

QString ProgramPath();  // the executable
QString ProgramDir();   // its folder, without a trailing separator
// Tests pretend the program lives elsewhere; an empty path restores the real one.
void SetProgramPathForTests(const QString& path);
// A tool beside the program (mochuan-admin) works on the program's files, not on files named
// after itself: from now on the program is `fileName` in the tool's own folder.
void ActForProgram(const QString& fileName);

// What decides the folders, gathered from the file system and the environment.
struct TFolderFacts {
  QString ProgramDir;
  bool ProgramDirWritable = true;
  QString ShareDir;     // <prefix>/share/mochuan when it exists beside the program's folder, else empty
  QString DataDirEnv;   // MOCHUAN_DATA_DIR, empty when unset
  QString UserDataDir;  // the user's data folder for the program (~/.local/share/mochuan)
};

struct TFileFolders {
  QString Data;       // cfg.ini, the default database, the client alias file, splash.jpg
  QString Resources;  // help pages, readme.txt, whatsnew.txt, the import templates
  bool BesideProgram = true;  // both are the program's own folder
};

TFileFolders ChooseFileFolders(const TFolderFacts& facts);
TFolderFacts CurrentFolderFacts();

// The folders for this run. The data folder is created when it is not the program's own.
QString DataDir();
QString ResourceDir();
bool FilesBesideProgram();

QString ConfigFile();           // cfg.ini in the data folder
QString DefaultDatabaseFile();  // the executable's name with its suffix changed to ".db", in the data folder
// The libpq connection service file in the data folder: one section per server alias with
// host= and port= (see TDBConfiger::WriteClientAlias).
QString ClientAliasFile();
