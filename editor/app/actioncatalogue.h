#pragma once
// The fixed actions of the editor's main window: texts, tool tips, shortcuts, icons and
// the command word each command action hands to the command interpreter. Actions are
// known by their number (1..145); the menus and tool panels place them by number.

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

// The 145 actions in number order.
const std::vector<ActionSpec> &actionCatalogue();

// Icon resource folders.
#define BRV_ICONS ":/Brelvik/icons/Resurs/"
#define BRV_CREATE2D ":/Brelvik/Create2D/Resurs/"
#define BRV_VIEWS ":/Brelvik/Views/Resurs/Views/"
#define BRV_PRIMITIVES ":/Primitives/Resurs/Primitives/"
#define BRV_TOOLS ":/Tools/Resurs/tools/"
#define BRV_GRAPHICS ":/graphics/Resurs/Graphics/"
#define BRV_FURNITURE ":/Didid/Resurs/Didid/"
#define BRV_MACRO ":/Macro/Resurs/"
