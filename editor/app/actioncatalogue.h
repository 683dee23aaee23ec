#pragma once
// The main window's own actions and the actions of commands that no library registers
// (the parser's own steps, the furniture and project commands, entries still to come), one
// row each: the name the menus, the tool panels and the window's code know it by, its
// reference number, its text, tool tip, shortcut and icon, and what it runs: the command
// word it hands to the command interpreter, or the handler that connects it to its slot. A
// registered command brings its action with its registration and is placed by its id.

#include "editor/core/actionpictures.h"

#include <vector>

class MainWindow;
class QAction;

// Connects a window's action to what it does, once, as the window builds it; it may also
// hide an action whose service the program was built without.
using ActionHandler = void (*)(MainWindow &window, QAction *action);

struct ActionSpec
{
    enum Flag : unsigned { Checkable = 1, AutoRepeat = 2 };

    int number;           // reference number; 0: none
    const char *name;     // how the menus, panels and code name it: unique, never a
                          // registered command's id
    const char *text;
    const char *toolTip;  // null: none
    const char *shortcut; // portable key sequence text; null: none
    const char *icon;     // resource path; null: none
    const char *command;  // command word; null: the handler runs it
    ActionHandler handler; // null with no command: the action is not shown
    unsigned flags;
    // The menu it comes last in when no list of mainmenus.cpp names it (the menu titles
    // from the menu bar down, joined by "/"); null: only where the lists place it.
    const char *menuPlace = nullptr;
};

// The actions: the table in number order, then those added.
const std::vector<ActionSpec> &actionCatalogue();
// Adds an action for the windows built from now on; one of the same name is replaced.
void addWindowAction(const ActionSpec &action);
// Takes an added action out again.
void removeWindowAction(const char *name);
