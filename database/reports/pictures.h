#pragma once
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

class QLabel;
class QPainter;

namespace brv {

// Where a vector drawing of the view box size lands in a target of the given size: full
// width, or full height when it would be too tall, centred in the other direction.
QRectF svgFitRect(const QSize &target, const QSize &viewBox);

// Shows a .jpg, .png or .svg picture fitted and centred on a white pixmap of the label's
// size less 4 pixels; other names leave the label as it is.
void showPictureFile(QLabel *label, const QString &fileName);

// Draws a .jpg, .png or .svg picture fitted and centred into the rectangle; other names
// draw nothing.
void drawPictureInRect(const QString &fileName, const QRect &rect, QPainter &painter);

// Shows the picture in the label and remembers its path and bytes in the label's
// properties "image" and "imageData"; the name "undefined" shows the remembered picture
// again, fitted to the label's present size.
void showPictureInLabel(QLabel *label, const QString &fileName);

} // namespace brv
