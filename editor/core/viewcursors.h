#pragma once
// Mouse cursors of the 3D views and the wait cursor of long operations.

class QCursor;

namespace Cursor {
enum Kind : int {
    Arrow = -1,       // the widget's default arrow (no cursor of ours)
    CrossHair = 0,    // a point is wanted
    PointingHand = 1, // objects are wanted
    OpenHand = 2,     // pan
    ClosedHand = 3,   // moving an object
    Zoom = 4,
    Rotation = 5,
    Wait = 6,
};
} // namespace Cursor

// Each cursor is made on its first request and the same object is returned from then on;
// the caller must not delete it. Null for Cursor::Arrow and numbers that name no kind.
QCursor *cursorForMode(const int &kind);
