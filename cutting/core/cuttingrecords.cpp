/*
 * Compares, serialises and measures the plain records a nesting run passes around, and splits a
 * free rectangle into the offcuts beside a laid block. Nothing here keeps state, each function
 * works on its arguments. The writer and the reader of a part's bytes mirror each other offset by
 * offset, so a layout change belongs in both.
 */
#include "cutting/core/cuttingrecords.h"

#include <QSize>
#include <QtEndian>

namespace cutting {

bool SheetRecord::operator==(const SheetRecord &o) const
{
    return row == o.row && material == o.material && X == o.X && Y == o.Y && left == o.left
           && right == o.right && top == o.top && bottom == o.bottom && cutWidth == o.cutWidth;
}

QByteArray PieceRecord::toBytes() const
{
    // The array has its full size before the first write, because the conversions below store into
    // the buffer without growing it.
    QByteArray bytes(byteSize, '\0');
    uchar *d = reinterpret_cast<uchar *>(bytes.data());
    qToLittleEndian<qint32>(number, d);
    qToLittleEndian<qint32>(material, d + 4);
    qToLittleEndian<qint32>(X, d + 8);
    qToLittleEndian<qint32>(Y, d + 12);
    d[16] = rotatable;
    d[17] = rotated;
    d[18] = placed;
    d[19] = spare;
    return bytes;
}

bool PieceRecord::fromBytes(const QByteArray &bytes, PieceRecord &out)
{
    if (bytes.size() < byteSize)
        return false;
    const uchar *d = reinterpret_cast<const uchar *>(bytes.constData());
    out.number = qFromLittleEndian<qint32>(d);
    out.material = qFromLittleEndian<qint32>(d + 4);
    out.X = qFromLittleEndian<qint32>(d + 8);
    out.Y = qFromLittleEndian<qint32>(d + 12);
    out.rotatable = d[16];
    out.rotated = d[17];
    out.placed = d[18];
    out.spare = d[19];
    return true;
}

quint32 PieceRecord::flags() const
{
    // With rotatable and placed at 1 and the others at 0 the word is 1 + 65536 = 65537.
    return quint32(rotatable) | (quint32(rotated) << 8) | (quint32(placed) << 16)
           | (quint32(spare) << 24);
}

bool PieceRecord::operator==(const PieceRecord &o) const
{
    // `spare` is left out, so records differing there alone are equal though their flags() differ.
    return number == o.number && material == o.material && X == o.X && Y == o.Y
           && rotatable == o.rotatable && rotated == o.rotated && placed == o.placed;
}

QSize placedSize(const PieceRecord &piece, bool turned)
{
    return turned ? QSize(piece.Y, piece.X) : QSize(piece.X, piece.Y);
}

double areaM2(const QList<QRect> &rects)
{
    qint64 sum = 0;
    for (const QRect &r : rects)
        sum += rectArea(r);
    return double(sum) / 1000000.0;
}

QList<PieceRecord> unplacedPieces(const CuttingResult &result)
{
    QList<PieceRecord> list;
    // Placements are keyed by part index, so the walk goes over the indices and not over the
    // unordered hash.
    for (int i = 0; i < result.pieces.size(); ++i)
        if (!result.placements.contains(i))
            list.append(result.pieces.at(i));
    return list;
}

QList<QRect> splitRect(const QRect &rect, const QSize &blockSize, int cutWidth, int orientation)
{
    // QRect edges are inclusive. For a rectangle 0..99 both ways, a block of 40 x 30 and a kerf of
    // 3, nx is 43 and ny is 33: orientation 1 gives (43,0)-(99,32) and (0,33)-(99,99), any other
    // (43,0)-(99,99) and (0,33)-(42,99).
    const int nx = rect.left() + blockSize.width() + cutWidth;
    const int ny = rect.top() + blockSize.height() + cutWidth;
    QList<QRect> pieces;
    // A block larger than the rectangle (a part put down by hand) leaves no piece outside it.
    if (orientation == 1) {
        if (nx <= rect.right())
            pieces.append(QRect(QPoint(nx, rect.top()), QPoint(rect.right(), qMin(ny - 1, rect.bottom()))));
        if (ny <= rect.bottom())
            pieces.append(QRect(QPoint(rect.left(), ny), QPoint(rect.right(), rect.bottom())));
    } else {
        if (nx <= rect.right())
            pieces.append(QRect(QPoint(nx, rect.top()), QPoint(rect.right(), rect.bottom())));
        if (ny <= rect.bottom())
            pieces.append(QRect(QPoint(rect.left(), ny), QPoint(qMin(nx - 1, rect.right()), rect.bottom())));
    }
    return pieces;
}

} // namespace cutting
