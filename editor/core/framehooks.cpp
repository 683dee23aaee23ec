/*
 * Holds the program's one set of hooks, empty until set.
 */
#include "editor/core/framehooks.h"

FrameHooks &frameHooks()
{
    static FrameHooks hooks;
    return hooks;
}
