#pragma once
// The script library's part of the editor's start-up: the script engine and the modelling
// builders become known to the editor core, the main window runs macro files through the
// command facade, and a batch run (one without a display) gets message boxes that are
// written to the history log and standard error and close themselves instead of waiting
// for a user.

// Called by the editor's main before the application object and the main window exist,
// with the program's arguments.
void prepareEditorScripts(int argc, char **argv);

// Makes the editor's prompter the program's: the messages and questions of the editor's
// core shown as real boxes and dialogs, and in a batch run (batchMacroRun()) answered
// without widgets the way its boxes are closed: written to the history log and standard
// error, questions taking their default answer, inputs declined.
void installEditorPrompts();
