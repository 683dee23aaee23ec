#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QtGlobal>

namespace cutting {

// What one row of a job may hold: the copies of a sheet or part row, and the largest size or
// trim in millimetres. The table cells keep to these bounds; the engine refuses rows beyond
// the count, so a stray value can never make it allocate millions of instances.
constexpr int kMaxRowCount = 10000;
constexpr int kMaxCellSize = 99999;
// What a whole job may hold, all rows together: part and sheet instances. Every instance
// costs the run and the diagrams memory, so the bound holds however the rows share it.
constexpr int kMaxJobParts = 100000;
constexpr int kMaxJobSheets = 100000;

// One sheet instance of a cutting job. All copies of one sheet-table row share `row`.
struct SheetRecord
{
    qint32 row = 0;        // 1-based position of its row in the sheet table
    qint32 material = 0;   // material index
    qint32 X = 0;
    qint32 Y = 0;
    qint32 left = 0;       // trims cut off before nesting
    qint32 right = 0;
    qint32 top = 0;
    qint32 bottom = 0;
    qint32 cutWidth = 0;   // kerf of the material at the time of the run

    bool operator==(const SheetRecord &o) const;
};

// The format of a part dragged between the diagrams.
constexpr const char *pieceMimeType = "cutting/x-piece";

// One part instance. Its 20-byte form is also the drag payload "cutting/x-piece",
// so the byte layout is fixed (little-endian, see toBytes).
struct PieceRecord
{
    qint32 number = 0;     // 1-based position of its row in the part table
    qint32 material = 0;
    qint32 X = 0;          // as entered
    qint32 Y = 0;
    quint8 rotatable = 0;  // 1 when the part may be turned by 90 degrees
    quint8 rotated = 0;    // set by the diagrams on their own copies
    quint8 placed = 0;     // set by the diagrams on their own copies
    quint8 spare = 0;

    static constexpr int byteSize = 20;
    QByteArray toBytes() const;
    // A payload shorter than byteSize gives false and leaves `out` alone.
    static bool fromBytes(const QByteArray &bytes, PieceRecord &out);
    // The last four bytes as one little-endian word (rotatable, rotated, placed, spare).
    quint32 flags() const;

    bool operator==(const PieceRecord &o) const;
};

struct PiecePlacement
{
    qint32 sheet = 0;      // index into CuttingResult::sheets
    qint32 x = 0;          // top-left corner of the part on that sheet
    qint32 y = 0;

    bool operator==(const PiecePlacement &o) const { return sheet == o.sheet && x == o.x && y == o.y; }
};

// Everything a nesting run yields; the indices are positions in `sheets` and `pieces`.
struct CuttingResult
{
    QList<SheetRecord> sheets;
    QList<PieceRecord> pieces;
    QHash<int, PiecePlacement> placements;   // part index -> where it lies; absent = unplaced
    QHash<int, QList<QRect>> freeRects;      // sheet index -> offcuts left on it
    QSet<int> rotatedPieces;                 // placed parts that lie turned
};

// The size a part takes on its sheet: (X, Y), or (Y, X) when it lies turned.
QSize placedSize(const PieceRecord &piece, bool turned);

// Area of a rectangle in mm², in 64 bits so that sheet-sized products never overflow.
inline qint64 rectArea(const QRect &r) { return qint64(r.width()) * qint64(r.height()); }
// Total area of rectangles in square metres.
double areaM2(const QList<QRect> &rects);

// The parts that found no place, in ascending part index.
QList<PieceRecord> unplacedPieces(const CuttingResult &result);

// The guillotine split of a rectangle after a block of blockSize was laid at its top-left
// corner: the right piece before the bottom piece, none outside the rectangle. Orientation 1
// cuts the full width first, any other value the full height first.
QList<QRect> splitRect(const QRect &rect, const QSize &blockSize, int cutWidth, int orientation);

} // namespace cutting
