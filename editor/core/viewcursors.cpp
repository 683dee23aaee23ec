#include "editor/core/viewcursors.h"

#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int CursorKinds = Cursor::Wait + 1;

// 48 x 48 cross-hair with a 12 x 12 square round the hot spot. With an empty mask the
// drawn pixels invert what lies below them where the platform can, all others are clear.
QCursor *makeCrossHair()
{
    QBitmap cursorBits(48, 48);
    cursorBits.clear();
    {
        QPainter painter(&cursorBits);
        painter.drawLine(24, 0, 24, 47);
        painter.drawLine(0, 24, 47, 24);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(18, 18, 11, 11); // a stroked outline covers pixels 18..29
    }
    QBitmap mask(48, 48);
    mask.clear();
    return new QCursor(cursorBits, mask, 24, 24);
}

QCursor *makeCursor(int kind)
{
    switch (kind) {
    case Cursor::CrossHair: return makeCrossHair();
    case Cursor::PointingHand: return new QCursor(Qt::PointingHandCursor);
    case Cursor::OpenHand: return new QCursor(Qt::OpenHandCursor);
    case Cursor::ClosedHand: return new QCursor(Qt::ClosedHandCursor);
    case Cursor::Zoom: return new QCursor(QPixmap(QStringLiteral(":/Cursor/Resurs/cursors/cursor_zoom.png")), -1, -1);
    case Cursor::Rotation: return new QCursor(QPixmap(QStringLiteral(":/Cursor/Resurs/cursors/cursor_rotate.png")), -1, -1);
    case Cursor::Wait: return new QCursor(Qt::WaitCursor);
    default: return nullptr;
    }
}

} // namespace

QCursor *cursorForMode(const int &kind)
{
    static QCursor *cursors[CursorKinds] = {};
    if (kind < 0 || kind >= CursorKinds)
        return nullptr;
    if (!cursors[kind])
        cursors[kind] = makeCursor(kind);
    return cursors[kind];
}
