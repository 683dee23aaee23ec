#pragma once

// The editor's entry point: the guarded application, its look, the splash, the Russian
// translation and the main window; then the command-line argument or a new project, and
// the event loop unless a macro has already disabled the main window. Returns the exit
// code of the event loop, or 0 when it was not run.
int brelvikMain(int argc, char **argv);
