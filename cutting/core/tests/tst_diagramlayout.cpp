/*
 * Checks the geometry of the cutting diagram: where sheets and unplaced parts are drawn, how a
 * zoom percentage becomes a scale, and how a part takes free area on a sheet and gives it back.
 * The layout tests build their results by hand, so no cutting calculation is run. Slots ending in
 * _data supply the rows, and QtTest runs the slot of the same base name once per row. The expected
 * positions rest on a gap of 40 between drawn items and a row width of 6000.
 */
#include "cutting/core/diagramlayout.h"

#include <QtTest>

using namespace cutting;

namespace {

// A result with one part at (4, 4) on each listed sheet; free areas in m² per sheet
// (a sheet without entry has no offcut).
CuttingResult resultOf(const QVector<QSize> &sheetSizes, const QVector<int> &materials,
                       const QHash<int, int> &freeM2, const QVector<int> &sheetsWithParts)
{
    CuttingResult r;
    for (int i = 0; i < sheetSizes.size(); ++i) {
        SheetRecord s;
        s.row = i + 1;
        // A material list shorter than the sheet list yields 0 for the rest, which lets sheetRows
        // pass an empty one.
        s.material = materials.value(i);
        s.X = sheetSizes.at(i).width();
        s.Y = sheetSizes.at(i).height();
        r.sheets.append(s);
    }
    for (auto it = freeM2.cbegin(); it != freeM2.cend(); ++it)
        r.freeRects.insert(it.key(), {QRect(0, 0, 1000, it.value() * 1000)});
    for (int sheet : sheetsWithParts) {
        PieceRecord p;
        p.number = r.pieces.size() + 1;
        p.material = r.sheets.at(sheet).material;
        p.X = 100;
        p.Y = 100;
        // The key is the index the part will get from the append below, so the insert has to come
        // first. Parts are therefore indexed in the order of sheetsWithParts.
        r.placements.insert(r.pieces.size(), PiecePlacement{sheet, 4, 4});
        r.pieces.append(p);
    }
    return r;
}

} // namespace

class TestDiagramLayout : public QObject
{
    Q_OBJECT

private slots:
    void sheetRows_data();
    void sheetRows();
    void materialsComeInSheetOrder();
    void unplacedFanOut();
    void zoom_data();
    void zoom();
    void placementFitsWithKerf_data();
    void placementFitsWithKerf();
    void occupyThenReleaseRestores();
};

void TestDiagramLayout::sheetRows_data()
{
    QTest::addColumn<QVector<QSize>>("sizes");
    QTest::addColumn<QVector<int>>("withParts");
    QTest::addColumn<QVector<int>>("order");
    QTest::addColumn<QVector<QPoint>>("places");

    // The second sheet starts at 2500 + 40 = 2540. A third beside it would end at 5080 + 2500 =
    // 7580, past 6000, so it opens a row below the taller sheet, at 1200 + 40.
    QTest::newRow("two of 2500 per row")
        << QVector<QSize>{{2500, 1000}, {2500, 1200}, {2500, 900}} << QVector<int>{0, 1, 2}
        << QVector<int>{0, 1, 2} << QVector<QPoint>{{0, 0}, {2540, 0}, {0, 1240}};
    // The wide sheet wraps even from an empty row. That row has no height but still leaves its gap
    // of 40, so the next sheet starts at 40 + 1000 + 40 = 1080.
    QTest::newRow("6001 alone, first row empty")
        << QVector<QSize>{{6001, 1000}, {6000, 500}} << QVector<int>{0, 1}
        << QVector<int>{0, 1} << QVector<QPoint>{{0, 40}, {0, 1080}};
    QTest::newRow("6000 fills a row")
        << QVector<QSize>{{6000, 1000}, {100, 500}} << QVector<int>{0, 1}
        << QVector<int>{0, 1} << QVector<QPoint>{{0, 0}, {0, 1040}};
    QTest::newRow("sheet without parts is not drawn")
        << QVector<QSize>{{2500, 1000}, {2500, 1000}, {2500, 1000}} << QVector<int>{0, 2}
        << QVector<int>{0, 2} << QVector<QPoint>{{0, 0}, {2540, 0}};
}

void TestDiagramLayout::sheetRows()
{
    QFETCH(QVector<QSize>, sizes);
    QFETCH(QVector<int>, withParts);
    QFETCH(QVector<int>, order);
    QFETCH(QVector<QPoint>, places);
    // Free areas grow with the sheet index, so the drawing order is the sheet order.
    QHash<int, int> free;
    for (int i = 1; i < sizes.size(); ++i)
        free.insert(i, i);
    const DiagramLayout layout = layoutSheets(resultOf(sizes, {}, free, withParts));
    QCOMPARE(layout.sheetOrder, order);
    // Part i lies on sheet withParts[i], which equals order[i] in each row, so one index serves
    // both the sheet and its part.
    for (int i = 0; i < order.size(); ++i) {
        QCOMPARE(layout.sheetPlaces.value(order.at(i)), places.at(i));
        QCOMPARE(layout.piecePlaces.value(i), places.at(i) + QPoint(4, 4));
    }
    // value() gives (0, 0) for a missing sheet too, so only contains() can show that an undrawn
    // sheet has no place.
    QVERIFY(!layout.sheetPlaces.contains(1) || withParts.contains(1));
}

void TestDiagramLayout::materialsComeInSheetOrder()
{
    // Sheet 0 (material 1) has the larger offcut but its material comes first; within
    // material 0 the sheet with the least offcut comes first.
    const CuttingResult r = resultOf({{2000, 1000}, {2000, 1000}, {2000, 1000}}, {1, 0, 0},
                                     {{0, 5}, {1, 3}, {2, 1}}, {1, 2, 0});
    const DiagramLayout layout = layoutSheets(r);
    QCOMPARE(layout.sheetOrder, (QVector<int>{0, 2, 1}));
    // Parts 0, 1 and 2 lie on sheets 1, 2 and 0, so the sheet order 0, 2, 1 gives the part order
    // 2, 1, 0.
    QCOMPARE(layout.pieceOrder, (QVector<int>{2, 1, 0}));
    QCOMPARE(layout.sheetPlaces.value(2), QPoint(2040, 0));
}

void TestDiagramLayout::unplacedFanOut()
{
    PieceRecord five;
    five.number = 5;
    five.X = 600;
    five.Y = 400;
    five.rotatable = 1;
    PieceRecord seven = five;
    seven.number = 7;
    const QVector<QPoint> places = layoutUnplaced({five, five, five, seven});
    // Parts with the same number share a column, each 20 lower than the one before; number 7 opens
    // the next column at 600 + 40.
    QCOMPARE(places, (QVector<QPoint>{{0, 0}, {0, 20}, {0, 40}, {640, 0}}));

    // A turnable part takes its longer side as the column width.
    PieceRecord tall = five;
    tall.X = 300;
    tall.Y = 900;
    QCOMPARE(layoutUnplaced({tall, seven}).last(), QPoint(940, 0));
    tall.rotatable = 0;
    QCOMPARE(layoutUnplaced({tall, seven}).last(), QPoint(340, 0));
}

void TestDiagramLayout::zoom_data()
{
    QTest::addColumn<QVector<int>>("percents");
    QTest::addColumn<QVector<float>>("scales");
    QTest::newRow("slider ends and start") << QVector<int>{15, 100, 400}
                                           << QVector<float>{0.0375f, 0.25f, 1.0f};
    QTest::newRow("same value twice") << QVector<int>{200, 200, 15, 15}
                                      << QVector<float>{0.5f, 0.5f, 0.0375f, 0.0375f};
    // 100 percent is scale 0.25, so unlimited these would be 0.0125 and 5.0. The lower end stops
    // at the scale of 15 percent, the upper at 4.0.
    QTest::newRow("limits") << QVector<int>{5, 2000} << QVector<float>{0.0375f, 4.0f};
}

void TestDiagramLayout::zoom()
{
    QFETCH(QVector<int>, percents);
    QFETCH(QVector<float>, scales);
    float scale = 0.25f;   // a new view
    for (int i = 0; i < percents.size(); ++i) {
        // The factor is relative to the current scale: going from 0.25 to 400 percent gives 4, and
        // repeating a percentage must give 1. Carrying the scale along exposes any drift between
        // steps.
        scale *= zoomFactor(scale, percents.at(i));
        QVERIFY2(qAbs(scale - scales.at(i)) < 1e-6f, qPrintable(QString::number(scale)));
    }
}

void TestDiagramLayout::placementFitsWithKerf_data()
{
    QTest::addColumn<QRect>("free");
    QTest::addColumn<bool>("fits");
    // With a kerf of 4 the 600 x 400 part needs exactly 604 x 404; one unit less on either side is
    // refused.
    QTest::newRow("604 x 404") << QRect(100, 50, 604, 404) << true;
    QTest::newRow("603 x 404") << QRect(100, 50, 603, 404) << false;
    QTest::newRow("604 x 403") << QRect(100, 50, 604, 403) << false;
}

void TestDiagramLayout::placementFitsWithKerf()
{
    QFETCH(QRect, free);
    QFETCH(bool, fits);
    // The cursor anywhere inside the free rectangle: the part lands at its top-left corner.
    QRect part(free.left() + 300, free.top() + 200, 600, 400);
    // The small first area has to be passed over. A refused part must keep the position it came
    // with.
    QCOMPARE(cutting::findPlacement({QRect(0, 0, 50, 50), free}, part, 4), fits);
    QCOMPARE(part.topLeft(), fits ? free.topLeft() : QPoint(free.left() + 300, free.top() + 200));
    QCOMPARE(part.size(), QSize(600, 400));
}

void TestDiagramLayout::occupyThenReleaseRestores()
{
    // Rectangles built from two corners include both of them, so this one is 2780 x 2050.
    const QRect whole(QPoint(10, 10), QPoint(2789, 2059));
    const QRect other(QPoint(2800, 0), QPoint(2900, 100));
    QList<QRect> areas{other, whole};
    const QRect part(10, 10, 600, 400);
    cutting::occupyArea(areas, part, 4);
    // The part with its kerf covers x 10 to 613 and y 10 to 413. What is left is a strip to the
    // right of that height and a strip of full width below; the area that is not touched keeps its
    // place in the list.
    QCOMPARE(areas, (QList<QRect>{other, QRect(QPoint(614, 10), QPoint(2789, 413)),
                                  QRect(QPoint(10, 414), QPoint(2789, 2059))}));
    // Nothing else fits across the part's place now.
    QRect again(20, 20, 100, 100);
    QVERIFY(!cutting::findPlacement(areas, again, 4));
    cutting::releaseArea(areas, part, 4);
    // The two strips must merge back into one rectangle. The order of the list after a release is
    // left open.
    QCOMPARE(areas.size(), 2);
    QVERIFY(areas.contains(whole));
    QVERIFY(areas.contains(other));
}

QTEST_GUILESS_MAIN(TestDiagramLayout)
#include "tst_diagramlayout.moc"
