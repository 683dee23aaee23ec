#pragma once
#include "cutting/core/cuttingrecords.h"

#include <QHash>
#include <QPoint>
#include <QVector>

// Where the cutting diagrams put their sheets and parts, in scene millimetres.
namespace cutting {

// Sheets are laid out in rows no wider than this, with this gap between sheets and rows.
constexpr int diagramRowLimit = 6000;
constexpr int diagramGap = 40;

struct DiagramLayout
{
    QVector<int> sheetOrder;          // sheet indices in drawing order (only sheets with parts)
    QHash<int, QPoint> sheetPlaces;   // sheet index -> top-left corner in the scene
    QVector<int> pieceOrder;          // part indices in drawing order
    QHash<int, QPoint> piecePlaces;   // part index -> top-left corner of the part in the scene
};

// Placed parts grouped by material (in the order of each material's first sheet) and,
// within a material, by ascending offcut area of their sheet; each sheet is drawn when
// its first part comes, left to right in rows of at most diagramRowLimit.
DiagramLayout layoutSheets(const CuttingResult &result);

// Unplaced parts: one column per part number, in list order; copies of a number fan out
// 20 mm lower each; a column is wide enough for its part to be turned in place.
QVector<QPoint> layoutUnplaced(const QList<PieceRecord> &pieces);

// The factor by which a view at horizontal scale currentScale is scaled so that the
// zoom slider's percent applies (100 % is the scale 0.25); the scale stays in 0.0375..4.
float zoomFactor(float currentScale, int percent);

// Free areas of a sheet changed by hand (scene rectangles, inclusive; a part of w x h put
// at the top-left corner of a free rectangle uses w + kerf by h + kerf of it).

// The free rectangle under the candidate's top-left corner that holds it with its kerf,
// nearest by the corner (the first of equals): the candidate is moved to its corner.
bool findPlacement(const QList<QRect> &freeAreas, QRect &rect, int kerf);
// The first free rectangle holding the part's corner is split around it by the engine's
// guillotine split (splitRect, full width first): the piece to its right as
// high as the part, the piece below as wide as the rectangle.
void occupyArea(QList<QRect> &freeAreas, const QRect &rect, int kerf);
// The part's place with its kerf comes back, joined with the free rectangle just right of
// it and the one just below it when they match exactly: what occupyArea split is whole again.
void releaseArea(QList<QRect> &freeAreas, const QRect &rect, int kerf);

} // namespace cutting
