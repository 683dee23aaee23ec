/*
 * Computes scene positions for the cutting diagrams and keeps a sheet's list of free rectangles
 * current while parts are moved by hand. layoutSheets first orders the parts, then places each
 * sheet when the first part on it comes up. For hand changes, findPlacement snaps a candidate to a
 * free corner, occupyArea takes that space out of the list and releaseArea puts it back. These
 * three must be given the same kerf, or the edges no longer meet when areas are joined.
 */
#include "cutting/core/diagramlayout.h"

#include <QSet>
#include <algorithm>

namespace cutting {

DiagramLayout layoutSheets(const CuttingResult &result)
{
    QHash<int, double> freeArea;
    for (auto it = result.freeRects.cbegin(); it != result.freeRects.cend(); ++it)
        freeArea.insert(it.key(), areaM2(it.value()));

    QVector<int> byArea = QVector<int>::fromList(result.placements.keys());
    // Sorting by index first gives the stable sort a fixed start, so parts on sheets of equal
    // offcut area stay in index order. A sheet without an entry in freeArea counts as 0 and comes
    // first.
    std::sort(byArea.begin(), byArea.end());
    std::stable_sort(byArea.begin(), byArea.end(), [&](int a, int b) {
        return freeArea.value(result.placements.value(a).sheet)
               < freeArea.value(result.placements.value(b).sheet);
    });

    DiagramLayout layout;
    QSet<int> materialsDone;
    for (const SheetRecord &sheet : result.sheets) {
        if (materialsDone.contains(sheet.material))
            continue;
        materialsDone.insert(sheet.material);
        for (int piece : qAsConst(byArea))
            if (result.pieces.at(piece).material == sheet.material)
                layout.pieceOrder.append(piece);
    }

    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (int piece : qAsConst(layout.pieceOrder)) {
        const PiecePlacement &pl = result.placements[piece];
        if (!layout.sheetPlaces.contains(pl.sheet)) {
            const SheetRecord &sheet = result.sheets.at(pl.sheet);
            // With sheets 2800 wide, the second starts at 2840 and ends at 5640, which fits; the
            // third would end at 8480, so it opens a new row below the tallest sheet of this one.
            if (x + sheet.X > diagramRowLimit) {
                y += rowHeight + diagramGap;
                x = 0;
                rowHeight = sheet.Y;
            } else {
                rowHeight = qMax(rowHeight, sheet.Y);
            }
            layout.sheetPlaces.insert(pl.sheet, QPoint(x, y));
            layout.sheetOrder.append(pl.sheet);
            x += sheet.X + diagramGap;
        }
        layout.piecePlaces.insert(piece, layout.sheetPlaces.value(pl.sheet) + QPoint(pl.x, pl.y));
    }
    return layout;
}

QVector<QPoint> layoutUnplaced(const QList<PieceRecord> &pieces)
{
    QVector<QPoint> places;
    QHash<int, QPoint> lastOfNumber;
    int columnX = 0;
    for (const PieceRecord &piece : pieces) {
        QPoint place;
        if (lastOfNumber.contains(piece.number)) {
            place = lastOfNumber.value(piece.number) + QPoint(0, 20);
        } else {
            place = QPoint(columnX, 0);
            // Only the first part of a number sets the column width; later copies hang 20 below
            // the previous copy and leave columnX alone.
            columnX += (piece.rotatable ? qMax(piece.X, piece.Y) : piece.X) + diagramGap;
        }
        lastOfNumber.insert(piece.number, place);
        places.append(place);
    }
    return places;
}

float zoomFactor(float currentScale, int percent)
{
    const float target = float(percent) / 400.0f;
    float f = target / currentScale;
    // Each limit applies only in the direction of the change. At scale 0.5, 10 percent asks for
    // 0.025, so the factor rises from 0.05 to 0.075 and the view stops at 0.0375. currentScale
    // must not be zero.
    if (f < 1.0f && currentScale * f < 0.0375f)
        f = 0.0375f / currentScale;
    if (f > 1.0f && currentScale * f > 4.0f)
        f = 4.0f / currentScale;
    return f;
}

bool findPlacement(const QList<QRect> &freeAreas, QRect &rect, int kerf)
{
    const QPoint c = rect.topLeft();
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < freeAreas.size(); ++i) {
        const QRect &r = freeAreas.at(i);
        // The kerf is required on both sides, so a free rectangle exactly as large as the part is
        // refused; on failure rect stays unchanged.
        if (!r.contains(c) || r.width() < rect.width() + kerf || r.height() < rect.height() + kerf)
            continue;
        const int distance = qAbs(r.left() - c.x()) + qAbs(r.top() - c.y());
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best < 0)
        return false;
    rect.moveTopLeft(freeAreas.at(best).topLeft());
    return true;
}

void occupyArea(QList<QRect> &freeAreas, const QRect &rect, int kerf)
{
    for (int i = 0; i < freeAreas.size(); ++i) {
        // A copy, because the list entry is removed before the split uses it. The split sees only
        // the part's size, so rect should already sit on the rectangle's corner, as findPlacement
        // leaves it.
        const QRect r = freeAreas.at(i);
        if (!r.contains(rect.topLeft()))
            continue;
        freeAreas.removeAt(i);
        freeAreas.append(splitRect(r, rect.size(), kerf, 1));
        return;
    }
}

void releaseArea(QList<QRect> &freeAreas, const QRect &rect, int kerf)
{
    QRect a = rect.adjusted(0, 0, kerf, kerf);
    bool widened = false;
    bool heightened = false;
    // Two passes, because one join can make the other possible. A 400 x 300 part with kerf 4 in a
    // 1000 x 600 area gives back 404 x 304; the area below is 1000 wide and matches only after the
    // right-hand one has widened the strip to 1000.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < freeAreas.size(); ++i) {
            const QRect r = freeAreas.at(i);
            if (!widened && r.left() == a.right() + 1 && r.top() == a.top() && r.bottom() == a.bottom()) {
                a.setRight(r.right());
                widened = true;
            } else if (!heightened && r.left() == a.left() && r.top() == a.bottom() + 1 && r.right() == a.right()) {
                a.setBottom(r.bottom());
                heightened = true;
            } else {
                continue;
            }
            freeAreas.removeAt(i);
            break;
        }
    }
    freeAreas.append(a);
}

} // namespace cutting
