#pragma once
// The main window's own actions and the actions of commands that no library registers
// (the parser's own steps, the furniture and project commands, entries still to come):
// texts, tool tips, shortcuts, icons and the command word each command action hands to the
// command interpreter. They are known by their number; the menus and tool panels place
// them by number. A registered command brings its action with its registration and is
// placed by its id.

#include "editor/core/actionpictures.h"

#include <vector>

struct ActionSpec
{
    enum Flag : unsigned { Checkable = 1, AutoRepeat = 2 };

    int number;
    const char *text;
    const char *toolTip;  // null: none
    const char *shortcut; // portable key sequence text; null: none
    const char *icon;     // resource path; null: none
    const char *command;  // command word; null: a slot action (or none)
    unsigned flags;
};

// The actions in number order.
const std::vector<ActionSpec> &actionCatalogue();
