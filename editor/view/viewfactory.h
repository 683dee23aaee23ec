#pragma once
// Plugs the full view widget, the view controller, the construction aid and the editor's
// own OpenGL driver into the document windows.

// Called once by the program before the first document window (and before the program-
// wide objects, which make the graphic driver).
void installBrelvikViews();
