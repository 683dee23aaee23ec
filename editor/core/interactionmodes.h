#pragma once
// The steps an interactive command waits for: for each interaction mode 0..69 the prompt
// in front of the console line, the pick state the active view takes and its cursor.

#include <QString>

struct InteractionMode
{
    const char *prompt; // UTF-8; null: the prompt is left as it is
    int pickState;
    int cursor;         // cursorForMode kind: 0 cross-hair, 1 pointing hand; -1 the default arrow
};

constexpr int InteractionModeCount = 70;

// The mode's entry; null for a number outside 0..69.
const InteractionMode *interactionMode(int mode);
