#pragma once
// The program's start-up: from process start until the database connection stands, then the
// login and main loop, then the end.
#include <functional>

class QApplication;
class TDBConfigFrm;
class TSplashFrm;

// The login and main loop. Runs once the connection stands, returns the exit code, and frees
// SplashFrm (setting it to nullptr) when its own start-up no longer needs it. Unset, the run ends
// after the splash has shown the connection's success for a moment.
extern std::function<int()> MainLoopHook;
// The splash window, from its creation here until the main loop frees it.
extern TSplashFrm* SplashFrm;

// An installed program without a database in the user's data folder asks whether to create the
// demonstration database or an empty one and creates it; declined or failed (the reason shown),
// the start-up goes on and the connection dialog follows.
void OfferFirstDatabase();

// Tries the dialog's connection string; after every failure shows the dialog and tries again,
// until a connection stands (true) or the user does not confirm the dialog (false).
bool RunConnectLoop(TDBConfigFrm& dialog);

// The start-up sequence; returns the process exit code (0 also when the user gave up connecting).
int RunStartup();

// Picks an application font that holds the Chinese glyphs, keeping the platform's size.
void SetApplicationFont(QApplication& app);
