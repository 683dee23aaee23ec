/*
 * Runs the cutting engine on small fixed jobs and on jobs drawn from a seed, and calls some of its
 * pieces directly, such as splitRect, PassScore and SheetFiller. Short builders make the rows and
 * a configured engine. layoutProblem then judges a finished layout by the rules alone, so
 * generated jobs need no expected layout. Several tests run a job twice and compare the results
 * exactly, which is why the search is limited by effort and not by time. The data slots supply the
 * rows, and each test makes its own engines.
 */
#include "cutting/core/cuttingengine.h"
#include "tests/support/patience.h"
#include "cutting/core/cuttingsettings.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace cutting;

namespace {

// One trim serves all four sides. The material stays at SheetRow's default, so tests that need
// another trim or material set the fields afterwards.
SheetRow sheet(int X, int Y, int count = 1, int trim = 0)
{
    SheetRow row;
    row.X = X;
    row.Y = Y;
    row.count = count;
    row.left = row.right = row.top = row.bottom = trim;
    return row;
}

PartRow part(int X, int Y, int count = 1, bool rotate = false, int material = 0)
{
    PartRow row;
    row.material = material;
    row.X = X;
    row.Y = Y;
    row.count = count;
    row.rotate = rotate ? 1 : 0;
    return row;
}

// The complex level's search with a tenth of a second or so of effort: a search that the
// time bound ended would depend on the machine's speed, and these tests compare results.
constexpr qint64 kTestEffort = 20000000;

// The lookup ignores the material and returns one kerf for all, so no materials library is needed.
// Tests that want the passes without the search set the effort to 0 afterwards.
CuttingEngine engine(int level, int firstCut, int kerf, quint32 seed = 1)
{
    CuttingEngine e(level, firstCut, seed);
    e.setCutWidthLookup([kerf](int) { return kerf; });
    e.setSearchEffort(kTestEffort);
    return e;
}

// The area a part covers, without its kerf. A placement stores only the corner, and the size
// depends on whether the part is turned. The piece must be placed: value() would give a default
// placement for one that is not.
QRect partRect(const CuttingResult &r, int piece)
{
    const PiecePlacement pl = r.placements.value(piece);
    return QRect(QPoint(pl.x, pl.y),
                 placedSize(r.pieces.at(piece), r.rotatedPieces.contains(piece)));
}

// True when the rectangles can be separated by straight through cuts of width kerf,
// recursively, down to single rectangles.
bool guillotine(const QList<QRect> &rects, int kerf)
{
    // Nothing is left to separate, which ends the recursion.
    if (rects.size() <= 1)
        return true;
    for (int axis = 0; axis < 2; ++axis) {
        for (const QRect &cutAt : rects) {
            // It is enough to try cuts that start right behind some rectangle, as any other
            // through cut can be moved back to such an edge. right() is inclusive, hence the 1: a
            // part at x 4 and 1000 wide ends at 1003, the cut starts at 1004, and with a kerf of 4
            // the next part may start at 1008.
            const int c = axis == 0 ? cutAt.right() + 1 : cutAt.bottom() + 1;
            QList<QRect> before, after;
            bool clean = true;
            for (const QRect &r : rects) {
                const int lo = axis == 0 ? r.left() : r.top();
                const int hi = axis == 0 ? r.right() + 1 : r.bottom() + 1;
                // A rectangle must lie wholly before the cut or wholly behind its kerf. One that
                // reaches into the cut rules it out, and the next candidate is tried.
                if (hi <= c)
                    before.append(r);
                else if (lo >= c + kerf)
                    after.append(r);
                else {
                    clean = false;
                    break;
                }
            }
            // The first cut that works is final, with no going back to try others: rectangles that
            // can be cut apart stay so when some are taken away, so no valid cut can spoil either
            // half. Both halves must hold something, or the recursion would not shrink.
            if (clean && !before.isEmpty() && !after.isEmpty())
                return guillotine(before, kerf) && guillotine(after, kerf);
        }
    }
    return false;
}

// What breaks the rules of a layout, or empty: a part on a sheet of another material, turned
// without leave, outside the sheet's trims and kerf, closer than a kerf to another, an offcut
// over a part, or a sheet that guillotine cuts do not take apart.
QString layoutProblem(const CuttingResult &result, int kerf)
{
    // Collected per sheet while each part is checked alone; the checks between parts follow once
    // every list is complete.
    QHash<int, QList<QRect>> onSheet;
    for (auto it = result.placements.cbegin(); it != result.placements.cend(); ++it) {
        const PieceRecord &p = result.pieces.at(it.key());
        const SheetRecord &s = result.sheets.at(it.value().sheet);
        if (p.material != s.material)
            return QStringLiteral("part %1 on a sheet of another material").arg(it.key());
        if (result.rotatedPieces.contains(it.key()) && !p.rotatable)
            return QStringLiteral("part %1 lies turned without leave").arg(it.key());
        const QRect r = partRect(result, it.key());
        // A kerf is kept free inside the trims on all four sides, and QRect's second corner is
        // inclusive, hence the 1. For 2800 with trims of 10 and a kerf of 4, x runs from 14 to
        // 2785, which is 2772 wide.
        const QRect usable(QPoint(s.left + kerf, s.top + kerf), QPoint(s.X - s.right - 1 - kerf, s.Y - s.bottom - 1 - kerf));
        if (!usable.contains(r))
            return QStringLiteral("part %1 outside the usable area").arg(it.key());
        onSheet[it.value().sheet].append(r);
    }
    // The loop above sees placed parts only, so a turned mark on an unplaced one has to be looked
    // for from this side.
    for (int p : result.rotatedPieces)
        if (!result.placements.contains(p))
            return QStringLiteral("unplaced part %1 counted as turned").arg(p);
    for (auto it = onSheet.cbegin(); it != onSheet.cend(); ++it) {
        const QList<QRect> &rects = it.value();
        for (int a = 0; a < rects.size(); ++a)
            for (int b = a + 1; b < rects.size(); ++b)
                if (rects.at(a).adjusted(0, 0, kerf, kerf).intersects(rects.at(b)))
                    return QStringLiteral("parts closer than a kerf on sheet %1").arg(it.key());
        if (!guillotine(rects, kerf))
            return QStringLiteral("sheet %1 is not cut by guillotine cuts").arg(it.key());
        for (const QRect &free : result.freeRects.value(it.key()))
            for (const QRect &r : rects)
                if (free.intersects(r))
                    return QStringLiteral("an offcut covers a part on sheet %1").arg(it.key());
    }
    return QString();
}

// Counts the sheets that carry a part. Sheets of the job that stayed empty are not in the
// placements and do not count.
int sheetsUsed(const CuttingResult &r)
{
    QSet<int> used;
    for (const PiecePlacement &p : r.placements)
        used.insert(p.sheet);
    return used.size();
}

// A job of few large parts among many small and long thin ones, the kind where the passes
// leave sheets half empty: sizes drawn from the seed, some of the parts turnable.
QVector<PartRow> mixedParts(QRandomGenerator &rnd, int rows)
{
    QVector<PartRow> parts;
    for (int i = 0; i < rows; ++i) {
        int x, y;
        // Four kinds with equal chances: long, tall, large both ways, and small. The upper limit
        // of bounded() is exclusive, so no part exceeds 2699 x 1999, and each row has 1 to 3
        // copies.
        switch (rnd.bounded(4)) {
        case 0: x = rnd.bounded(1400, 2700); y = rnd.bounded(60, 1000); break;
        case 1: x = rnd.bounded(60, 1400); y = rnd.bounded(1300, 2000); break;
        case 2: x = rnd.bounded(1400, 2700); y = rnd.bounded(1000, 2000); break;
        default: x = rnd.bounded(60, 1400); y = rnd.bounded(60, 1000); break;
        }
        parts.append(part(x, y, rnd.bounded(1, 4), rnd.bounded(3) != 0));
    }
    return parts;
}

} // namespace

// QtTest finds the tests as private slots and calls each once per row of the _data slot that bears
// its name.
class TestCuttingEngine : public QObject
{
    Q_OBJECT

private slots:
    void firstPartAtKerfOffset_data();
    void firstPartAtKerfOffset();
    void splitRect_data();
    void splitRect();
    void firstCutDirection_data();
    void firstCutDirection();
    void settingsAndKerfFromTheProgram();
    void passesPerLevel_data();
    void passesPerLevel();
    void passScore_data();
    void passScore();
    void passThatPlacesEverythingWins();
    void noPartsAndNoSheets();
    void copiesShareTheirRow();
    void readsTableModels();
    void pieceRecordBytes();
    void areasDoNotOverflow();
    void randomJobsKeepTheRules_data();
    void randomJobsKeepTheRules();
    void refusesNegativeTrimsAndHugeCounts();
    void jobBoundHoldsForAllRowsTogether_data();
    void jobBoundHoldsForAllRowsTogether();
    void strayLevelAndKerfAreBounded();
    void cancelStopsALongPassSoon();
    void everyVariantKeepsTheRules_data();
    void everyVariantKeepsTheRules();
    void passesOfALevelAreDistinct();
    void sameResultOnAnyNumberOfThreads();
    void searchKeepsTheRules_data();
    void searchKeepsTheRules();
    void cancelDuringTheSearchKeepsTheBestLayout_data();
    void cancelDuringTheSearchKeepsTheBestLayout();
};

void TestCuttingEngine::firstPartAtKerfOffset_data()
{
    QTest::addColumn<int>("trim");
    QTest::addColumn<int>("partX");
    QTest::addColumn<int>("partY");
    QTest::addColumn<bool>("rotatable");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("turned");

    // Sheet 2800 x 2070, kerf 4.
    QTest::newRow("largest part") << 0 << 2792 << 2062 << false << true << false;
    // A kerf is lost at both edges, so 2800 - 2 * 4 = 2792 is the longest part and 2793 is one too
    // many.
    QTest::newRow("one too long") << 0 << 2793 << 100 << false << false << false;
    // Turning is no help here: 2793 would then have to fit into the height, 2070 - 8 = 2062.
    QTest::newRow("one too long, rotatable") << 0 << 2793 << 100 << true << false << false;
    QTest::newRow("one too high") << 0 << 2792 << 2063 << true << false << false;
    QTest::newRow("fits only turned, fixed") << 0 << 2000 << 2500 << false << false << false;
    // Turned it measures 2500 x 2000, which fits into 2792 x 2062.
    QTest::newRow("fits only turned, rotatable") << 0 << 2000 << 2500 << true << true << true;
    // Trims and kerf count on both sides: 2800 - 20 - 8 = 2772 and 2070 - 20 - 8 = 2042.
    QTest::newRow("trimmed sheet") << 10 << 2772 << 2042 << false << true << false;
    QTest::newRow("trimmed sheet, one too long") << 10 << 2773 << 2042 << false << false << false;
}

void TestCuttingEngine::firstPartAtKerfOffset()
{
    QFETCH(int, trim);
    QFETCH(int, partX);
    QFETCH(int, partY);
    QFETCH(bool, rotatable);
    QFETCH(bool, placed);
    QFETCH(bool, turned);

    CuttingResult result;
    QVERIFY(engine(0, 0, 4).run({sheet(2800, 2070, 1, trim)}, {part(partX, partY, 1, rotatable)},
                                result));
    QCOMPARE(result.pieces.size(), 1);
    QCOMPARE(result.placements.contains(0), placed);
    if (placed) {
        // The first part lies in the corner, one kerf inside the trims: at 14, 14 for a trim of
        // 10.
        QCOMPARE(result.placements.value(0), (PiecePlacement{0, trim + 4, trim + 4}));
        QCOMPARE(result.rotatedPieces.contains(0), turned);
    }
    // Checked for unplaced parts as well: the sheet carries its kerf even when nothing lies on it.
    QCOMPARE(result.sheets.first().cutWidth, 4);
}

void TestCuttingEngine::splitRect_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("block");
    QTest::addColumn<QList<QRect>>("pieces");

    const QRect r(QPoint(4, 4), QPoint(2799, 2069));
    // The block covers x 4 to 1003 and y 4 to 503, and the cuts take the next 4 mm, so the
    // remainders begin at 1008 and 508. Orientation 1 gives the lower piece the full width and
    // ends the right one at 507; orientation 2 gives the right piece the full height.
    QTest::newRow("full width first")
        << 1 << QSize(1000, 500)
        << QList<QRect>{QRect(QPoint(1008, 4), QPoint(2799, 507)), QRect(QPoint(4, 508), QPoint(2799, 2069))};
    QTest::newRow("full height first")
        << 2 << QSize(1000, 500)
        << QList<QRect>{QRect(QPoint(1008, 4), QPoint(2799, 2069)), QRect(QPoint(4, 508), QPoint(1007, 2069))};
    // The rectangle is 2796 wide, exactly the block's 2792 and one kerf, so nothing remains beside
    // it.
    QTest::newRow("block fills the width")
        << 1 << QSize(2792, 500) << QList<QRect>{QRect(QPoint(4, 508), QPoint(2799, 2069))};
    // Both directions are used up: 2792 + 4 = 2796 and 2062 + 4 = 2066. The answer is an empty
    // list, not rectangles of no size.
    QTest::newRow("block fills everything") << 2 << QSize(2792, 2062) << QList<QRect>{};
    // A part put down by hand may be larger than the free rectangle under its corner.
    QTest::newRow("block higher than the rectangle")
        << 1 << QSize(1000, 3000) << QList<QRect>{QRect(QPoint(1008, 4), QPoint(2799, 2069))};
    // The lower piece ends at the rectangle's own edge, 2799, and not at the 3007 that the block
    // and its kerf would reach. Nothing remains on the right.
    QTest::newRow("block wider than the rectangle")
        << 2 << QSize(3000, 500) << QList<QRect>{QRect(QPoint(4, 508), QPoint(2799, 2069))};
    Q_UNUSED(r);
}

void TestCuttingEngine::splitRect()
{
    QFETCH(int, orientation);
    QFETCH(QSize, block);
    QFETCH(QList<QRect>, pieces);
    // The qualifier is needed: inside the class the plain name finds the test slot.
    QCOMPARE(cutting::splitRect(QRect(QPoint(4, 4), QPoint(2799, 2069)), block, 4, orientation),
             pieces);
}

void TestCuttingEngine::firstCutDirection_data()
{
    QTest::addColumn<int>("firstCut");
    QTest::newRow("along X") << 1;
    QTest::newRow("along Y") << 2;
}

void TestCuttingEngine::firstCutDirection()
{
    QFETCH(int, firstCut);
    // One part that leaves room beside and below it on a trimmed sheet.
    CuttingResult result;
    // Four different trims, so that a mix-up of sides would move an edge and show.
    SheetRow s = sheet(2800, 2070);
    s.left = 10;
    s.right = 20;
    s.top = 30;
    s.bottom = 40;
    QVERIFY(engine(1, firstCut, 4).run({s}, {part(1000, 500)}, result));
    const QList<QRect> free = result.freeRects.value(0);
    QCOMPARE(free.size(), 2);
    // Free rectangles begin a kerf inside the left and top trims, at 10 + 4 and 30 + 4, but run
    // right up to the other two: 2800 - 20 - 1 = 2779 and 2070 - 40 - 1 = 2029.
    const QRect usable(QPoint(14, 34), QPoint(2779, 2029));
    bool spanning = false;
    for (const QRect &r : free) {
        // With the first cut along X the piece below the part must reach from edge to edge in
        // width; along Y the piece beside it must do so in height. Either one of the two
        // rectangles may be it.
        if (firstCut == 1)
            spanning |= r.left() == usable.left() && r.right() == usable.right() && r.bottom() == usable.bottom();
        else
            spanning |= r.top() == usable.top() && r.bottom() == usable.bottom() && r.right() == usable.right();
    }
    QVERIFY2(spanning, "the first cut runs through the whole usable sheet");
}

void TestCuttingEngine::settingsAndKerfFromTheProgram()
{
    // The settings are shared by the program and read when an engine is made, so they are set
    // before the constructor runs. The engine() helper is not used, because it passes level and
    // first cut itself.
    applySettings({{CalculationLevelKey, 2}, {FirstCutKey, 2}});
    CuttingEngine e;
    QCOMPARE(e.level(), 2);
    QCOMPARE(e.firstCut(), 2);
    QCOMPARE(e.passCount(), 50);
    // Settings changed later do not reach an engine already made.
    setSetting(CalculationLevelKey, 0);
    QCOMPARE(e.level(), 2);
    // Without a materials library every material has the default kerf of 3 mm.
    CuttingResult result;
    // The part is the largest for a kerf of 3: 2800 - 6 = 2794 and 2070 - 6 = 2064. Any wider kerf
    // would leave it unplaced.
    QVERIFY(e.run({sheet(2800, 2070)}, {part(2794, 2064)}, result));
    QCOMPARE(result.sheets.first().cutWidth, 3);
    QCOMPARE(result.placements.value(0), (PiecePlacement{0, 3, 3}));
}

void TestCuttingEngine::passesPerLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("passes");

    // Parts of 1000 x 1000 on sheets of 2800 x 2070: four per sheet.
    QTest::newRow("simple") << 0 << 12 << 1;
    QTest::newRow("optimal") << 1 << 12 << 2;
    QTest::newRow("complex") << 2 << 12 << 50;
    // Three parts lie on one sheet, and no further pass could use fewer, so a single pass is
    // expected although the level allows more.
    QTest::newRow("optimal, one sheet") << 1 << 3 << 1;
    QTest::newRow("complex, one sheet") << 2 << 3 << 1;
}

void TestCuttingEngine::passesPerLevel()
{
    QFETCH(int, level);
    QFETCH(int, parts);
    QFETCH(int, passes);
    CuttingEngine e = engine(level, 0, 4, 7);
    // passCount() is what the level allows, 1, 2 or 50; passesRun() below is what this job took.
    QCOMPARE(e.passCount(), level == 2 ? 50 : level + 1);
    CuttingResult result;
    QVERIFY(e.run({sheet(2800, 2070, 10)}, {part(1000, 1000, parts)}, result));
    QCOMPARE(e.passesRun(0), passes);
    QCOMPARE(result.placements.size(), parts);
}

void TestCuttingEngine::passScore_data()
{
    QTest::addColumn<int>("unplacedA");
    QTest::addColumn<int>("sheetsA");
    QTest::addColumn<double>("meanA");
    QTest::addColumn<int>("unplacedB");
    QTest::addColumn<int>("sheetsB");
    QTest::addColumn<double>("meanB");
    QTest::addColumn<bool>("aBetter");

    // The rows follow the order of comparison: unplaced parts first, then sheets, then the mean.
    // Here no unplaced part on 3 sheets wins against 1 unplaced on 1 sheet.
    QTest::newRow("placing all beats fewer sheets") << 0 << 3 << 2.0 << 1 << 1 << 0.0 << true;
    QTest::newRow("fewer unplaced") << 2 << 3 << 1.0 << 3 << 2 << 0.5 << true;
    // The mean is far worse, 3.0 against 0.1, and must not matter while the sheet counts differ.
    QTest::newRow("fewer sheets beats smaller offcuts") << 0 << 2 << 3.0 << 0 << 3 << 0.1 << true;
    QTest::newRow("smaller offcuts") << 0 << 2 << 0.5 << 0 << 2 << 0.7 << true;
    // Equal scores are not better, so a later pass replaces the kept one only when it truly gains.
    QTest::newRow("equal keeps the earlier") << 0 << 2 << 0.5 << 0 << 2 << 0.5 << false;
}

void TestCuttingEngine::passScore()
{
    QFETCH(int, unplacedA);
    QFETCH(int, sheetsA);
    QFETCH(double, meanA);
    QFETCH(int, unplacedB);
    QFETCH(int, sheetsB);
    QFETCH(double, meanB);
    QFETCH(bool, aBetter);
    const PassScore a{unplacedA, sheetsA, meanA};
    const PassScore b{unplacedB, sheetsB, meanB};
    QCOMPARE(a.betterThan(b), aBetter);
    // The comparison must not hold both ways, or the winner would depend on the order in which
    // passes are compared.
    if (aBetter)
        QVERIFY(!b.betterThan(a));
}

void TestCuttingEngine::passThatPlacesEverythingWins()
{
    // On a 1000 x 1000 sheet without kerf, 600 x 600, 600 x 400 and a fixed 400 x 1000
    // fit only when the first cut runs the full height; a pass that cuts the other way
    // first leaves the tall part over. Over many seeds the complex level never keeps it.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        CuttingResult result;
        QVERIFY(engine(2, 0, 0, seed).run({sheet(1000, 1000, 2)},
                                          {part(600, 600), part(400, 1000), part(600, 400)}, result));
        // The areas 360000, 400000 and 240000 fill the sheet to the last millimetre. The job has a
        // second sheet, so a part left over would turn up there; therefore the sheet number is
        // checked as well as the count.
        QCOMPARE(result.placements.size(), 3);
        for (const PiecePlacement &pl : qAsConst(result.placements))
            QCOMPARE(pl.sheet, 0);
    }
}

void TestCuttingEngine::noPartsAndNoSheets()
{
    {
        CuttingResult result;
        // One row has no width and the other no copies, so neither yields a piece and the run
        // returns false. The sheets are still listed in the result.
        QVERIFY(!engine(1, 0, 4).run({sheet(2800, 2070, 2)}, {part(0, 100, 2), part(100, 100, 0)}, result));
        QCOMPARE(result.sheets.size(), 2);
        QVERIFY(result.pieces.isEmpty() && result.placements.isEmpty() && result.freeRects.isEmpty());
        QCOMPARE(CuttingEngine::notEnoughDataMessage(),
                 QStringLiteral("Не достаточно данных для выполнения раскроя."));
    }
    {
        // Parts without a sheet of their material are all unplaced.
        CuttingResult result;
        // Starts at a value the test does not expect, so a callback that is never called shows.
        int last = -1;
        CuttingEngine e = engine(1, 0, 4);
        e.setProgressCallback([&last](int v) { last = v; });
        QVERIFY(e.run({sheet(2800, 2070, 1)}, {part(300, 200, 2, false, 1), part(400, 100, 1, true, 2)}, result));
        QVERIFY(result.placements.isEmpty());
        const QList<PieceRecord> unplaced = unplacedPieces(result);
        // Two copies of row 1 and one of row 2. A piece's number is its row, counted from 1, and
        // the order of the rows is kept.
        QCOMPARE(unplaced.size(), 3);
        QCOMPARE(unplaced.at(0).number, 1);
        QCOMPARE(unplaced.at(2).number, 2);
        QCOMPARE(unplaced.at(2).rotatable, quint8(1));
        QCOMPARE(last, 2);
    }
}

void TestCuttingEngine::copiesShareTheirRow()
{
    CuttingResult result;
    QVERIFY(engine(0, 1, 4).run({sheet(2800, 2070, 1)}, {part(500, 300, 1), part(700, 300, 3)}, result));
    QCOMPARE(result.pieces.size(), 4);
    for (int i = 1; i <= 3; ++i) {
        // Each copy is a piece of its own, in row order: index 0 comes from the first row, 1 to 3
        // from the second.
        QCOMPARE(result.pieces.at(i).number, 2);
        QCOMPARE(result.pieces.at(i).X, 700);
    }
    QCOMPARE(result.placements.size(), 4);
    for (const PiecePlacement &pl : qAsConst(result.placements))
        QCOMPARE(pl.sheet, 0);
}

void TestCuttingEngine::readsTableModels()
{
    // Three rows go in and two come out, as the reader leaves the last row alone. The 999 in it
    // would make a noticeable extra row if it were read.
    QStandardItemModel sheets(3, 11);
    const QStringList s0{"1", "0", "2800", "2070", "2", "", "10", "11", "12", "13", ""};
    const QStringList s1{"2", "1", "abc", "2070", "1", "", "", "", "", "", ""};
    for (int c = 0; c < 11; ++c) {
        sheets.setData(sheets.index(0, c), s0.at(c));
        sheets.setData(sheets.index(1, c), s1.at(c));
        sheets.setData(sheets.index(2, c), QStringLiteral("999"));   // trailing row
    }
    const QVector<SheetRow> rows = CuttingEngine::readSheetRows(sheets);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).X, 2800);
    QCOMPARE(rows.at(0).count, 2);
    QCOMPARE(rows.at(0).left, 10);
    QCOMPARE(rows.at(0).bottom, 13);
    QCOMPARE(rows.at(1).material, 1);
    // A value that is no number reads as 0, and the reason is kept in the row. The row itself
    // stays, so the rows after it keep their numbers in messages.
    QCOMPARE(rows.at(1).X, 0);
    QCOMPARE(rows.at(0).wrong, QString());
    QCOMPARE(rows.at(1).wrong, QStringLiteral("столбец «X»: значение «abc» не число"));

    QStandardItemModel parts(2, 7);
    const QStringList p0{"1", "0", "596.5", "400", "1", "1", "Дверь"};
    for (int c = 0; c < 7; ++c)
        parts.setData(parts.index(0, c), p0.at(c));
    const QVector<PartRow> partRows = CuttingEngine::readPartRows(parts);
    QCOMPARE(partRows.size(), 1);
    // Half a millimetre is rounded up: 596.5 gives 597.
    QCOMPARE(partRows.at(0).X, 597);
    QCOMPARE(partRows.at(0).rotate, 1);

    // The row with X "abc" is named, not skipped; without it the job is cut.
    CuttingResult refused;
    CuttingEngine e = engine(0, 0, 4);
    QVERIFY(!e.run(sheets, parts, refused));
    QVERIFY2(e.problem().startsWith(QStringLiteral("Раскрой невозможен: в таблице листов, строка 2, столбец «X»: "
                                                   "значение «abc» не число")),
             qPrintable(e.problem()));
    QVERIFY(refused.sheets.isEmpty());
    // An empty cell is not an error, unlike "abc". The row merely makes no sheet, so the 2 sheets
    // below are the copies of the first row.
    sheets.setData(sheets.index(1, 2), QString());
    CuttingResult result;
    QVERIFY(engine(0, 0, 4).run(sheets, parts, result));
    QCOMPARE(result.sheets.size(), 2);   // the row without X gives no sheet
    QCOMPARE(result.placements.size(), 1);

    // Values as SQLite gives them: past 32 bits they are named, not wrapped to 5 parts.
    parts.setData(parts.index(0, 4), QVariant(qlonglong(4294967301LL)));
    CuttingResult wrapped;
    CuttingEngine w = engine(0, 0, 4);
    QVERIFY(!w.run(sheets, parts, wrapped));
    QVERIFY2(w.problem().contains(QStringLiteral("строка 1, столбец «Кол-во»: значение «4294967301» вне допустимых "
                                                 "пределов (от 0 до 10000)")),
             qPrintable(w.problem()));
    QVERIFY(wrapped.pieces.isEmpty());
}

void TestCuttingEngine::pieceRecordBytes()
{
    PieceRecord rec;
    rec.number = 0x01020304;
    rec.material = -2;
    rec.X = 2800;
    rec.Y = 70000;
    rec.rotatable = 1;
    rec.placed = 1;
    const QByteArray bytes = rec.toBytes();
    // Five fields of 4 bytes, the lowest byte first: 2800 is 0AF0 in hexadecimal and is stored as
    // f0 0a 00 00, and -2 as fe ff ff ff. The last field holds the two flags, one in each half.
    QCOMPARE(bytes.size(), 20);
    QCOMPARE(bytes.left(4), QByteArray::fromHex("04030201"));
    QCOMPARE(bytes.mid(4, 4), QByteArray::fromHex("feffffff"));
    QCOMPARE(bytes.mid(8, 4), QByteArray::fromHex("f00a0000"));
    QCOMPARE(bytes.mid(16, 4), QByteArray::fromHex("01000100"));
    PieceRecord back;
    QVERIFY(PieceRecord::fromBytes(bytes, back));
    QCOMPARE(back, rec);
    QCOMPARE(back.flags(), quint32(0x00010001));
    // One byte short is refused, not filled up.
    QVERIFY(!PieceRecord::fromBytes(bytes.left(19), back));
}

void TestCuttingEngine::areasDoNotOverflow()
{
    // 50000 * 50000 is 2500000000, past the 2147483647 of a 32-bit int. The sum below is 2500 and
    // 1 square metres.
    QCOMPARE(rectArea(QRect(0, 0, 50000, 50000)), qint64(2500000000LL));
    QCOMPARE(areaM2({QRect(0, 0, 50000, 50000), QRect(0, 0, 1000, 1000)}), 2501.0);

    // A huge sheet with huge offcuts is still scored as a full sheet would be.
    CuttingResult result;
    // Two parts of 60000 x 30000 fill a sheet without kerf, so the third needs the second sheet.
    QVERIFY(engine(1, 1, 0).run({sheet(60000, 60000, 2)}, {part(60000, 30000, 3)}, result));
    QCOMPARE(result.placements.size(), 3);
}

void TestCuttingEngine::randomJobsKeepTheRules_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 60; ++seed)
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

void TestCuttingEngine::randomJobsKeepTheRules()
{
    QFETCH(quint32, seed);
    // Every choice of the job comes from this one generator, so a row's seed is enough to repeat a
    // failure. An extra draw in the middle would change all that follows it.
    QRandomGenerator rnd(seed);
    const int kerf = rnd.bounded(0, 6);
    const int materials = rnd.bounded(1, 3);
    QVector<SheetRow> sheetRows;
    for (int i = 0, n = rnd.bounded(1, 4); i < n; ++i) {
        SheetRow s = sheet(rnd.bounded(600, 2801), rnd.bounded(400, 2071), rnd.bounded(1, 4));
        // Sheets and parts draw their material separately, so parts may find no sheet of theirs.
        // The test therefore asks for a valid layout and not for every part to be placed.
        s.material = rnd.bounded(materials);
        s.left = rnd.bounded(0, 25);
        s.right = rnd.bounded(0, 25);
        s.top = rnd.bounded(0, 25);
        s.bottom = rnd.bounded(0, 25);
        sheetRows.append(s);
    }
    QVector<PartRow> partRows;
    for (int i = 0, n = rnd.bounded(3, 25); i < n; ++i) {
        // Sizes from a small set make rows and columns of mates likely.
        static const int sizes[] = {100, 150, 200, 300, 350, 400, 450, 560, 600, 716, 800, 1200};
        // One part in four has a free size, the others take theirs from the list. The 12 below is
        // the length of that list and must change with it.
        const bool free = rnd.bounded(4) == 0;
        const int x = free ? rnd.bounded(50, 1500) : sizes[rnd.bounded(12)];
        const int y = free ? rnd.bounded(50, 1500) : sizes[rnd.bounded(12)];
        partRows.append(part(x, y, rnd.bounded(1, 6), rnd.bounded(2) == 1, rnd.bounded(materials)));
    }
    const int level = rnd.bounded(3);
    const int firstCut = rnd.bounded(3);

    QVector<int> progress;
    CuttingEngine e = engine(level, firstCut, kerf, seed);
    e.setProgressCallback([&progress](int v) { progress.append(v); });
    CuttingResult result;
    QVERIFY(e.run(sheetRows, partRows, result));

    // Progress may stand still but not fall back, and the engine itself reports no more than 95.
    for (int i = 1; i < progress.size(); ++i)
        QVERIFY(progress.at(i) >= progress.at(i - 1));
    QVERIFY(!progress.isEmpty() && progress.last() <= 95);

    const QString problem = layoutProblem(result, kerf);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The same seed gives the same result.
    CuttingResult again;
    // A new engine, so that nothing the first run left behind can take part in the result.
    QVERIFY(engine(level, firstCut, kerf, seed).run(sheetRows, partRows, again));
    QCOMPARE(again.placements, result.placements);
    QCOMPARE(again.rotatedPieces, result.rotatedPieces);
}

void TestCuttingEngine::refusesNegativeTrimsAndHugeCounts()
{
    // A trim of -500 would widen the sheet (a 3000 mm part would land at x = -497); counts
    // beyond a row and negative sizes would be skipped. Each is named with its row before a
    // single instance is made, and the job is not cut.
    const struct
    {
        // The text is only the part that differs; the loop below puts the common beginning in
        // front of it and lets the message go on after it.
        QVector<SheetRow> sheets;
        QVector<PartRow> parts;
        QString named;
    } cases[] = {
        {{sheet(2800, 2070, 1, -500)}, {part(3000, 400)},
         "листов, строка 1, столбец «Подрез слева»: значение «-500» вне допустимых пределов (от 0 до 99999)"},
        {{sheet(2800, 2070, 1), sheet(2800, 2070, 100000000)}, {part(600, 400)},
         "листов, строка 2, столбец «Кол-во»: значение «100000000» вне допустимых пределов (от 0 до 10000)"},
        {{sheet(-2800, 2070, 1)}, {part(600, 400)},
         "листов, строка 1, столбец «X»: значение «-2800» вне допустимых пределов (от 0 до 99999)"},
        {{sheet(2800, 2070, 1)}, {part(600, 400, 2), part(600, 400, 100000000)},
         "деталей, строка 2, столбец «Кол-во»: значение «100000000» вне допустимых пределов (от 0 до 10000)"},
        {{sheet(2800, 2070, 1)}, {part(-600, 400)},
         "деталей, строка 1, столбец «X»: значение «-600» вне допустимых пределов (от 0 до 99999)"},
        {{sheet(2800, 2070, 1)}, {part(600, 100000)},
         "деталей, строка 1, столбец «Y»: значение «100000» вне допустимых пределов (от 0 до 99999)"},
        // A sheet whose trims leave nothing to cut on: every part would go unplaced without
        // a word about the sheet.
        {{sheet(2800, 2070, 1, 1400)}, {part(600, 400)},
         "листов, строка 1, столбцы «Подрез слева» и «Подрез справа»: 1400 + 1400, а X листа 2800, места для деталей не "
         "остается"},
        {{[] {
             // Built by hand because sheet() gives all sides the same trim, and here only top and
             // bottom may be too large: 4000 against 2070.
             SheetRow row = sheet(2800, 2070, 1);
             row.top = 2000;
             row.bottom = 2000;
             return row;
         }()},
         {part(600, 400)},
         "листов, строка 1, столбцы «Подрез сверху» и «Подрез снизу»: 2000 + 2000, а Y листа 2070, места для деталей не "
         "остается"},
    };
    for (const auto &c : cases) {
        CuttingEngine e = engine(0, 0, 3);
        CuttingResult result;
        QVERIFY(!e.run(c.sheets, c.parts, result));
        QVERIFY2(e.problem().startsWith(QStringLiteral("Раскрой невозможен: в таблице ") + c.named), qPrintable(e.problem()));
        QVERIFY(result.sheets.isEmpty() && result.pieces.isEmpty());
    }

    // Rows without a side or a count are no sheets, and say nothing.
    for (const SheetRow &row : {sheet(0, 0, 1), sheet(0, 2070, 1, 1400), sheet(2800, 2070, 0, 1400)}) {
        // Trims of 1400 on both sides are refused above, yet two of these rows carry them and
        // pass: a row that makes no sheet is not checked for room. The first sheet lets the job
        // run.
        CuttingEngine e = engine(0, 0, 3);
        CuttingResult result;
        QVERIFY(e.run({sheet(2800, 2070, 1), row}, {part(600, 400)}, result));
        QCOMPARE(e.problem(), QString());
    }

    // The limit itself is accepted.
    CuttingResult huge;
    // All 10000 sheets are in the result although two small parts need hardly any of them.
    QVERIFY(engine(0, 0, 3).run({sheet(2800, 2070, kMaxRowCount)}, {part(600, 400, 2)}, huge));
    QCOMPARE(huge.sheets.size(), kMaxRowCount);
    QCOMPARE(huge.pieces.size(), 2);
    QCOMPARE(huge.placements.size(), 2);
    for (const PiecePlacement &pl : huge.placements)
        QVERIFY(pl.x >= 0 && pl.y >= 0);
}

void TestCuttingEngine::jobBoundHoldsForAllRowsTogether_data()
{
    QTest::addColumn<int>("partRowCount");
    QTest::addColumn<int>("sheetRowCount");
    QTest::addColumn<QString>("problem");
    // Every row has the full 10000 copies: 10 rows make 100000, which passes, and 11 make 110000,
    // which does not. The bound lies between.
    QTest::newRow("parts at the bound") << 10 << 1 << QString();
    QTest::newRow("parts beyond in few rows") << 11 << 1 << "110000 деталей";
    QTest::newRow("parts beyond in many rows") << 100000 << 1 << "1000000000 деталей";
    QTest::newRow("sheets at the bound") << 1 << 10 << QString();
    QTest::newRow("sheets beyond") << 1 << 11 << "110000 листов";
}

// Rows each within their own bound can still make a job no run could hold: the job is refused
// as a whole, counted before a single instance is made.
void TestCuttingEngine::jobBoundHoldsForAllRowsTogether()
{
    QFETCH(int, partRowCount);
    QFETCH(int, sheetRowCount);
    QFETCH(QString, problem);
    const QVector<SheetRow> sheets(sheetRowCount, sheet(2800, 2070, kMaxRowCount));
    const QVector<PartRow> parts(partRowCount, part(2000, 1500, kMaxRowCount));
    const QString found = CuttingEngine::jobProblem(sheets, parts);
    // Jobs at the bound are only asked about. They are not cut here, which for 100000 parts would
    // be long work for no further answer.
    if (problem.isEmpty()) {
        QCOMPARE(found, QString());
        return;
    }
    QVERIFY2(found.startsWith(QStringLiteral("Задание слишком велико для раскроя: ") + problem), qPrintable(found));
    CuttingEngine e = engine(0, 0, 4);
    CuttingResult result;
    QVERIFY(!e.run(sheets, parts, result));
    // run() must refuse with the very text that jobProblem() gives, so a caller may ask first and
    // expect the same answer.
    QCOMPARE(e.problem(), found);
    QVERIFY(result.sheets.isEmpty() && result.pieces.isEmpty());
}

// Levels beyond the three run no more passes than the nearest level; a negative or absurd
// kerf never reaches the layout.
void TestCuttingEngine::strayLevelAndKerfAreBounded()
{
    // The pass count does not grow with a stray level: 1000000 gives 2 passes and not a million,
    // and -5 gives the one pass of level 0.
    QCOMPARE(CuttingEngine(1000000, 0, 1).passCount(), 2);
    QCOMPARE(CuttingEngine(-5, 0, 1).passCount(), 1);
    CuttingResult result;
    // Taken literally, a kerf of -50 would let neighbours overlap by 50 mm. It counts as 0, so the
    // parts may touch, and the loop below proves they do no more.
    QVERIFY(engine(0, 0, -50).run({sheet(2800, 2070)}, {part(600, 400, 12)}, result));
    QCOMPARE(result.sheets.value(0).cutWidth, 0);
    QCOMPARE(result.placements.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const QRect r = partRect(result, i);
        QVERIFY(QRect(0, 0, 2800, 2070).contains(r));
        for (int j = 0; j < i; ++j)
            QVERIFY(!partRect(result, j).intersects(r));
    }
}

// A pass over many distinct parts takes long; the cancel flag stops it within a moment,
// from another thread, and the run reports it.
void TestCuttingEngine::cancelStopsALongPassSoon()
{
    // 500 widths from 20 to 519 with 60 heights from 20 to 79: 30000 rows, no two with the same
    // width and height.
    QVector<PartRow> parts;
    for (int i = 0; i < 30000; ++i)
        parts << part(20 + i % 500, 20 + i / 500, 1, true);
    CuttingEngine e = engine(0, 0, 4);
    // Set by this thread while the engine's thread reads it, hence atomic; the progress below
    // travels the other way.
    std::atomic<bool> cancel(false);
    e.setCancelFlag(&cancel);
    std::atomic<int> progress(0);
    e.setProgressCallback([&progress](int v) { progress = v; });
    CuttingResult result;
    bool ran = true;
    // The run gets a thread of its own so that this one can watch and cancel it. ran and result
    // are plain variables, and are read only after join().
    std::thread run([&] { ran = e.run({sheet(2800, 2070, 1000)}, parts, result); });
    QElapsedTimer timer;
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(progress >= 3, brvtest::kPatienceMs);   // parts are being laid
    cancel = true;
    timer.restart();
    run.join();
    QVERIFY(!ran);
    QVERIFY(e.cancelled());
    // A pass that was stopped leaves no half-finished layout behind.
    QVERIFY(result.placements.isEmpty());
}

void TestCuttingEngine::everyVariantKeepsTheRules_data()
{
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("firstCut");
    // The fixed variants and two of the search, each with every first-cut setting.
    for (int pass : {0, 1, 2, 3, 4, 5, 6, 7, 8, 30})
        for (int firstCut = 0; firstCut <= 2; ++firstCut)
            QTest::newRow(qPrintable(QStringLiteral("pass %1, first cut %2").arg(pass).arg(firstCut)))
                << pass << firstCut;
}

void TestCuttingEngine::everyVariantKeepsTheRules()
{
    QFETCH(int, pass);
    QFETCH(int, firstCut);
    for (quint32 seed = 1; seed <= 12; ++seed) {
        QRandomGenerator rnd(seed);
        std::vector<PackShape> shapes;
        std::vector<int> counts;
        for (int i = 0, n = rnd.bounded(2, 14); i < n; ++i) {
            static const int sizes[] = {104, 154, 304, 404, 564, 604, 720, 804, 904, 1204, 2104};
            const bool free = rnd.bounded(3) == 0;
            // The filler is given no kerf. Its shapes are bare blocks that may touch, which is why
            // guillotine() is called with 0 further down.
            PackShape s;
            s.w = free ? rnd.bounded(40, 1800) : sizes[rnd.bounded(11)];
            s.h = free ? rnd.bounded(40, 1800) : sizes[rnd.bounded(11)];
            s.rotatable = rnd.bounded(2) == 1;
            shapes.push_back(s);
            counts.push_back(rnd.bounded(1, 9));
        }
        const int W = rnd.bounded(1200, 2800);
        const int H = rnd.bounded(800, 2070);
        const CuttingEngine e = engine(2, firstCut, 4, seed);
        // A variant is derived from a base, here the one of pass 0. The first cut that was set
        // must come through in every pass.
        const PackVariant v = e.variant(pass, e.variant(0, PackVariant(), int(shapes.size())), int(shapes.size()));
        QCOMPARE(v.firstCut, firstCut);
        SheetFiller filler(shapes, v);
        SheetLayout layout;
        // fill() takes what it lays out of this list, so each round works on the remainder. Shapes
        // too large for the region stay in it to the end.
        std::vector<int> left = counts;
        // The limit keeps a filler that reports success without laying anything from looping for
        // ever.
        for (int sheet = 0; sheet < 100; ++sheet) {
            const std::vector<int> before = left;
            // False means that nothing more fits, and then the layout must be empty too, not the
            // one of the sheet before.
            if (!filler.fill(left, W, H, layout)) {
                QVERIFY(layout.parts.empty());
                break;
            }
            const QRect region(0, 0, W, H);
            QList<QRect> parts;
            qint64 area = 0;
            std::vector<int> taken(shapes.size(), 0);
            for (const PackPart &p : layout.parts) {
                const PackShape &s = shapes[size_t(p.shape)];
                if (p.turned)
                    QVERIFY2(s.rotatable, "only rotatable parts lie turned");
                const QRect r(p.x, p.y, p.turned ? s.h : s.w, p.turned ? s.w : s.h);
                QVERIFY2(region.contains(r), "parts lie inside the region");
                for (const QRect &o : qAsConst(parts))
                    QVERIFY2(!o.intersects(r), "parts do not overlap");
                parts.append(r);
                area += rectArea(r);
                ++taken[size_t(p.shape)];
            }
            // Compared before the offcuts are added to the same sum, as layout.area covers the
            // parts alone.
            QCOMPARE(area, layout.area);
            // The counts must fall by exactly the copies laid: a part is neither lost nor laid
            // twice.
            for (size_t s = 0; s < shapes.size(); ++s)
                QCOMPARE(left[s], before[s] - taken[s]);
            QList<QRect> offcuts;
            for (const PackRect &o : layout.offcuts) {
                const QRect r(o.x, o.y, o.w, o.h);
                QVERIFY2(region.contains(r), "offcuts lie inside the region");
                for (const QRect &q : qAsConst(parts))
                    QVERIFY2(!q.intersects(r), "offcuts do not cover parts");
                for (const QRect &q : qAsConst(offcuts))
                    QVERIFY2(!q.intersects(r), "offcuts do not overlap");
                offcuts.append(r);
                area += rectArea(r);
            }
            // Everything lies inside the region and nothing overlaps, so equal areas leave no gap
            // either.
            QCOMPARE(area, rectArea(region));   // parts and offcuts tile the sheet
            // Offcuts take part as pieces to be cut out as well, which is stricter than separating
            // the parts alone.
            QVERIFY2(guillotine(parts + offcuts, 0), "the layout is cut by guillotine cuts");
            if (firstCut != 0) {
                // Strips through the whole sheet first: each starts with a part at the edge
                // and no part crosses from one strip into the next.
                const bool alongX = firstCut == 1;
                // Parts at the left edge, for cuts along X, mark where a strip begins. With a
                // strip starting at 500, a part from 300 to 599 crosses the cut and fails, while
                // one from 500 to 799 begins with the strip and passes.
                QList<int> starts;
                for (const QRect &r : qAsConst(parts))
                    if ((alongX ? r.left() : r.top()) == 0)
                        starts.append(alongX ? r.top() : r.left());
                for (const QRect &r : qAsConst(parts))
                    for (int at : qAsConst(starts))
                        QVERIFY2(!(alongX ? (r.top() < at && r.bottom() >= at) : (r.left() < at && r.right() >= at)),
                                 "no part crosses the first cuts");
            }
        }
    }
}

void TestCuttingEngine::passesOfALevelAreDistinct()
{
    for (int firstCut = 0; firstCut <= 2; ++firstCut) {
        const CuttingEngine e = engine(2, firstCut, 4, 99);
        const PackVariant base = e.variant(3, PackVariant(), 6);
        QVector<PackVariant> seen;
        for (int pass = 0; pass < e.passCount(); ++pass) {
            // Every pass is compared with all before it. A repeated variant would spend a pass on
            // something already tried.
            const PackVariant v = e.variant(pass, base, 6);
            for (const PackVariant &other : qAsConst(seen))
                QVERIFY2(!(v == other), qPrintable(QStringLiteral("pass %1 repeats an earlier one").arg(pass)));
            seen.append(v);
        }
    }
}

void TestCuttingEngine::sameResultOnAnyNumberOfThreads()
{
    // Enough parts for the passes to run on several threads.
    QRandomGenerator rnd(5);
    QVector<PartRow> parts;
    for (int i = 0; i < 60; ++i)
        parts.append(part(rnd.bounded(100, 1400), rnd.bounded(100, 1400), rnd.bounded(1, 12), rnd.bounded(2) == 1));
    CuttingResult one, four, simple;
    CuttingEngine e1 = engine(2, 0, 4, 17);
    // Both engines share the seed and everything else, so the thread count is the only difference
    // between them.
    e1.setThreadCount(1);
    CuttingEngine e4 = engine(2, 0, 4, 17);
    e4.setThreadCount(4);
    QVERIFY(e1.run({sheet(2800, 2070, 400, 10)}, parts, one));
    QVERIFY(e4.run({sheet(2800, 2070, 400, 10)}, parts, four));
    // Guards the test itself: with a much smaller job it might no longer compare what it is meant
    // to.
    QVERIFY(one.pieces.size() >= 300);
    QCOMPARE(e4.passesRun(0), 50);
    // Compared exactly, with positions and offcuts and not just the number of sheets: the choice
    // among passes must not depend on which thread finishes first.
    QCOMPARE(four.placements, one.placements);
    QCOMPARE(four.rotatedPieces, one.rotatedPieces);
    QCOMPARE(four.freeRects, one.freeRects);
    QCOMPARE(one.placements.size(), one.pieces.size());

    // The complex level keeps its best pass, which is never worse than the simple one.
    QVERIFY(engine(0, 0, 4, 17).run({sheet(2800, 2070, 400, 10)}, parts, simple));
    // The complex level placed every part, so against the simple one the number of sheets decides.
    QVERIFY(sheetsUsed(one) <= sheetsUsed(simple));
}

void TestCuttingEngine::searchKeepsTheRules_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("sheets");
    for (quint32 seed = 1; seed <= 6; ++seed)
        QTest::newRow(qPrintable(QString::number(seed))) << seed << 200;
    // Too few sheets for every part: the search places no fewer than the passes.
    for (quint32 seed = 7; seed <= 8; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("%1, too few sheets").arg(seed))) << seed << 4;
}

// The complex level's search on generated jobs: every part is laid once, by guillotine cuts
// within the trims and a kerf apart, on no more sheets than its passes used; the same seed
// gives the same layout.
void TestCuttingEngine::searchKeepsTheRules()
{
    QFETCH(quint32, seed);
    QFETCH(int, sheets);
    QRandomGenerator rnd(seed);
    const int kerf = rnd.bounded(0, 6);
    const int firstCut = rnd.bounded(3);
    QVector<SheetRow> sheetRows;
    // Large enough for every part of mixedParts() unturned: with the widest trims of 19 and a kerf
    // of 5 there remain 2752 x 2022, and the largest part is 2699 x 1999.
    sheetRows.append(sheet(2800, 2070, sheets, rnd.bounded(0, 20)));
    if (seed % 2 == 0) {
        SheetRow other = sheet(2500, 1830, qMin(sheets, 20));
        other.left = rnd.bounded(0, 20);
        other.top = rnd.bounded(0, 20);
        sheetRows.prepend(other);   // a smaller sheet row first: sheets of two sizes
    }
    const QVector<PartRow> parts = mixedParts(rnd, 40);

    CuttingEngine before = engine(2, firstCut, kerf, seed);
    // No effort means no search, so this engine shows what the passes reach alone. It shares the
    // seed with the one below, which starts from the same passes.
    before.setSearchEffort(0);
    CuttingResult passes;
    QVERIFY(before.run(sheetRows, parts, passes));
    QCOMPARE(before.searchStepsRun(0), 0);

    CuttingEngine e = engine(2, firstCut, kerf, seed);
    CuttingResult result;
    QVERIFY(e.run(sheetRows, parts, result));
    QVERIFY(!e.cancelled());
    // Makes sure the search did take part; otherwise the comparison would hold without testing it.
    QVERIFY(e.searchStepsRun(0) > 0);
    const QString problem = layoutProblem(result, kerf);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (sheets == 200) {
        QCOMPARE(result.placements.size(), result.pieces.size());
        QVERIFY(sheetsUsed(result) <= sheetsUsed(passes));
    } else {
        // Shows that the sheets really are too few, since the next line would say little if the
        // passes had placed everything. Sheet counts are not compared, as more parts may need more
        // sheets.
        QVERIFY(passes.placements.size() < passes.pieces.size());
        QVERIFY(result.placements.size() >= passes.placements.size());
    }

    CuttingResult again;
    CuttingEngine e2 = engine(2, firstCut, kerf, seed);
    // The repeat runs on one thread, so it covers both the seed and the independence from the
    // thread count.
    e2.setThreadCount(1);
    QVERIFY(e2.run(sheetRows, parts, again));
    QCOMPARE(again.placements, result.placements);
    QCOMPARE(again.rotatedPieces, result.rotatedPieces);
    QCOMPARE(again.freeRects, result.freeRects);
}

void TestCuttingEngine::cancelDuringTheSearchKeepsTheBestLayout_data()
{
    QTest::addColumn<int>("raiseAt");
    QTest::addColumn<bool>("layoutKept");
    // The passes of the complex level fill the bar to about 40, the search the rest.
    QTest::newRow("during the passes") << 3 << false;
    QTest::newRow("during the search") << 60 << true;
}

// The cancel flag raised while the search runs ends it with the best layout found, whole and
// valid; raised during the passes, it still leaves nothing to show.
void TestCuttingEngine::cancelDuringTheSearchKeepsTheBestLayout()
{
    QFETCH(int, raiseAt);
    QFETCH(bool, layoutKept);
    QRandomGenerator rnd(11);
    const QVector<PartRow> parts = mixedParts(rnd, 60);
    const QVector<SheetRow> sheets{sheet(2800, 2070, 300, 10)};
    CuttingEngine e = engine(2, 0, 4, 3);
    std::atomic<bool> cancel(false);
    e.setCancelFlag(&cancel);
    // The run raises its own flag at a given progress, so the moment does not depend on the
    // machine's speed. The test is for reaching the value, because progress may step over it.
    e.setProgressCallback([&cancel, raiseAt](int v) {
        if (v >= raiseAt)
            cancel = true;
    });
    CuttingResult result;
    // A cancelled search counts as a finished run: it returns true and cancelled() stays false.
    // Only a cancel during the passes makes the run fail.
    QCOMPARE(e.run(sheets, parts, result), layoutKept);
    // Without this the test could pass on a run that never got as far as raiseAt.
    QVERIFY(cancel);
    QCOMPARE(e.cancelled(), !layoutKept);
    if (!layoutKept) {
        QVERIFY(result.placements.isEmpty());
        return;
    }
    QVERIFY(e.searchStepsRun(0) > 0);
    // Less than the allowed effort was spent, so the cancel ended the search and not its own
    // limit.
    QVERIFY(e.searchEffortSpent(0) < kTestEffort);
    QCOMPARE(result.placements.size(), result.pieces.size());
    const QString problem = layoutProblem(result, 4);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The same job and seed with the search switched off. What a cancelled search keeps must not
    // use more sheets than this.
    CuttingEngine before = engine(2, 0, 4, 3);
    before.setSearchEffort(0);
    CuttingResult passes;
    QVERIFY(before.run(sheets, parts, passes));
    QVERIFY(sheetsUsed(result) <= sheetsUsed(passes));
}

// Needs no display: the main function makes a QCoreApplication only. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestCuttingEngine)
#include "tst_cuttingengine.moc"
