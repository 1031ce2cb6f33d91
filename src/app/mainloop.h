#pragma once
// The main run, once start-up has a connection: the shared resources and the main window, the
// company profile and the captions, the login, the two optional prompts, and the window message
// loop until the main window closes. Start-up runs it through MainLoopHook.
#include <functional>

// Returns the process exit code. `messageLoop` runs the window message loop (the application's
// own by default; tests pass one that does not block).
int RunMainLoop();
int RunMainLoop(const std::function<int()>& messageLoop);
