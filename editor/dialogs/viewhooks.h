#pragma once
// What the main window asks of the active view: the drawing it prints, the pictures and
// drawings it exports, the plate a picture file is laid as, and the small picture a saved
// document carries. Set once at start-up, before the main window is built.
void installViewHooks();
