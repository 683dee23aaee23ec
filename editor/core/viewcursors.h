#pragma once
// Mouse cursors of the 3D views and the wait cursor of long operations.

class QCursor;

// Cursor kinds: 0 cross-hair (a point is wanted), 1 pointing hand (objects are wanted),
// 2 open hand (pan), 3 closed hand (moving an object), 4 zoom, 5 rotation, 6 wait.
// Each cursor is made on its first request and the same object is returned from then on;
// the caller must not delete it. Null for a kind outside 0..6.
QCursor *cursorForMode(const int &kind);
