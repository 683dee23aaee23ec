// Solid walls, floor and ceiling slabs with their corner joints, replacing and adding to an
// existing shell, and the openings that cutting bodies of groups make in the walls.
#include "interiortestsupport.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/wallcommand.h"
#include "editor/modeling/groupcommand.h"
#include "editor/modeling/modelcommon.h"
#include "editor/modeling/modelingregistry.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include <QtTest>

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>

using namespace interiortest;

namespace {

// Builds walls, floor and ceiling straight through WallCommand, without a room, and checks them by
// volume, box and name. W, D and H are the inner sizes along X, Y and Z; the walls stand outside
// them, the front one from y = -100 to 0. flagsOf and numbersOf prepare the two arrays that build
// hands to createWalls, and the tests then read the objects back by kind. The tests for openings
// add groups with a cutting body and compare the volume of the cut walls with the uncut one.
constexpr int W = 3000, H = 2700, D = 4000;

// Bit 0 is the floor, bit 1 the ceiling, and bits 2 to 5 are the walls, with the front one at 2
// and the back one at 4.
QBitArray flagsOf(std::initializer_list<int> bits)
{
    QBitArray flags(6);
    for (int bit : bits)
        flags.setBit(bit);
    return flags;
}

// Places 0 to 2 are the materials of floor, ceiling and walls, 15 is the thickness. Between them
// lie four corners of three numbers each, from 3, 6, 9 and 12: the joint type and its two sizes.
// Zeros there mean plain mitres.
QVector<int> numbersOf(int thickness = 100)
{
    QVector<int> numbers(16, 0);
    numbers[0] = 502, numbers[1] = 503, numbers[2] = 501, numbers[15] = thickness;
    return numbers;
}

} // namespace

// Each test gets its own window from init, so numbering starts at 1 and wallVolume sums only the
// walls that the test has built.
class TestWalls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fourMitredWallsWithFloorAndCeiling();
    void corners_data();
    void corners();
    void singleWallEndsSquare();
    void replaceOrCancelExistingWalls();
    void missingWallMaterial_data();
    void missingWallMaterial();
    void cuttingBodyOpensWall();
    void nestedCuttingBodyIsRestoredOnDelete_data();
    void nestedCuttingBodyIsRestoredOnDelete();

private:
    TDF_Label root() { return m_editor.facade->rootLabel(); }
    // When walls already stand, createWalls asks what to do with them, so a test that builds twice
    // must queue its ModalSteps answers first.
    void build(const QBitArray &flags, const QVector<int> &numbers)
    {
        int w = W, h = H, d = D;
        WallCommand().createWalls(w, h, d, flags, numbers, root());
    }
    double wallVolume()
    {
        double sum = 0;
        for (const TDF_Label &wall : objectsOfKind(root(), QStringLiteral("Wall")))
            sum += objectVolume(wall);
        return sum;
    }
    // A group of one box whose cutting body is the given box.
    int groupWithBody(const gp_Pnt &a, const gp_Pnt &b, const QString &name);

    brvtest::EditorFixture m_editor;
};

void TestWalls::initTestCase()
{
    m_editor.start();
    registerModelingBuilders();
    registerInteriorBuilders();
}

void TestWalls::cleanupTestCase()
{
    m_editor.stop();
}

void TestWalls::init()
{
    addRoomMaterials();
    m_editor.openWindow();
}

void TestWalls::cleanup()
{
    m_editor.closeWindow();
}

// Between the outer 3200 x 4200 and the inner 3000 x 4000 lie 1440000 square mm, times 2700 gives
// 3888000000. A mitred front wall is 3000 long inside and 3200 outside, hence 3100 on average, and
// a side wall has 4100 in the same way.
void TestWalls::fourMitredWallsWithFloorAndCeiling()
{
    build(flagsOf({0, 1, 2, 3, 4, 5}), numbersOf());
    const QVector<TDF_Label> walls = objectsOfKind(root(), QStringLiteral("Wall"));
    QCOMPARE(names(walls), QStringList({"Стена1", "Стена2", "Стена3", "Стена4"}));
    QCOMPARE(names(objectsOfKind(root(), QStringLiteral("Floor"))), QStringList({"Пол1", "Потолок1"}));
    QVERIFY(std::fabs(wallVolume() - 3888000000.0) < 1.0);
    // Each wall is a trapezoid: the mitres meet on the diagonals.
    QVERIFY(std::fabs(objectVolume(walls[0]) - 3100.0 * 100 * H) < 1e-3);
    QVERIFY(std::fabs(objectVolume(walls[1]) - 4100.0 * 100 * H) < 1e-3);
    for (const TDF_Label &wall : walls) {
        // Attribute 0 of a wall keeps its uncut solid, to which the wall returns when no body cuts
        // it. Slabs carry no such copy.
        QVERIFY(!attributeShape(wall, 0).IsNull());
        QCOMPARE(readAppearance(wall).rotation, 1);
        QCOMPARE(viewFilterCategory(wall), 1);
        int r = 0, g = 0, b = 0;
        QVERIFY(objectColour(wall, &r, &g, &b));
        QCOMPARE(QVector<int>({r, g, b}), QVector<int>({230, 220, 200}));
    }
    const QVector<TDF_Label> slabs = objectsOfKind(root(), QStringLiteral("Floor"));
    QVERIFY(attributeShape(slabs[0], 0).IsNull());
    QCOMPARE(readAppearance(slabs[0]).rotation, 0);
    Bnd_Box floor, ceiling;
    BRepBndLib::AddOptimal(objectShape(slabs[0]), floor, false, false);
    BRepBndLib::AddOptimal(objectShape(slabs[1]), ceiling, false, false);
    // Slabs are 1 mm thick: the floor lies below z = 0, the ceiling starts at H - 1. The volume of
    // the floor therefore equals its area in number, which corners relies on too.
    QVERIFY(floor.CornerMin().Distance(gp_Pnt(0, 0, -1)) < 1e-4);
    QVERIFY(floor.CornerMax().Distance(gp_Pnt(W, D, 0)) < 1e-4);
    QVERIFY(ceiling.CornerMin().Distance(gp_Pnt(0, 0, H - 1)) < 1e-4);
    QVERIFY(std::fabs(objectVolume(slabs[0]) - double(W) * D) < 1e-3);
}

// The full floor is 12000000, and a corner of 300 x 200 covers 60000. The notch takes all of it
// and adds two wall pieces; the bevel takes half and adds one. The rounding takes a sixth, 10000,
// as a parabola does; a quarter ellipse would take about 12876. A size of 0 or an unknown type
// falls back to the mitre.
void TestWalls::corners_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<double>("floorArea");
    const double full = double(W) * D;
    QTest::newRow("mitre") << 0 << 300 << 200 << 4 << full;
    QTest::newRow("notch") << 1 << 300 << 200 << 6 << full - 300.0 * 200;
    QTest::newRow("notch of size 0 is a mitre") << 1 << 0 << 200 << 4 << full;
    QTest::newRow("bevel") << 2 << 300 << 200 << 5 << full - 300.0 * 200 / 2;
    QTest::newRow("rounding") << 3 << 300 << 200 << 5 << full - 300.0 * 200 / 6;
    QTest::newRow("unknown type") << 7 << 300 << 200 << 4 << full;
}

void TestWalls::corners()
{
    QFETCH(int, type);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, pieces);
    QFETCH(double, floorArea);
    // The same joint at every corner of the room.
    QVector<int> numbers = numbersOf();
    // The sizes stay filled at all four corners while the loop below sets three types back to 0,
    // so those corners also show that a mitre ignores its sizes.
    for (int first : {3, 6, 9, 12})
        numbers[first] = type, numbers[first + 1] = a, numbers[first + 2] = b;
    // Only the front-left corner shaped: the others are plain mitres.
    for (int first : {6, 9, 12})
        numbers[first] = 0;
    build(flagsOf({0, 2, 3, 4, 5}), numbers);
    const QVector<TDF_Label> walls = objectsOfKind(root(), QStringLiteral("Wall"));
    QCOMPARE(walls.size(), pieces);
    for (const TDF_Label &wall : walls) {
        // The extra pieces have to be real walls: a valid solid and a volume above 1e6 rule out
        // broken shapes and slivers.
        QVERIFY(BRepCheck_Analyzer(objectShape(wall)).IsValid());
        QVERIFY(objectVolume(wall) > 1e6);
    }
    const QVector<TDF_Label> slabs = objectsOfKind(root(), QStringLiteral("Floor"));
    QCOMPARE(slabs.size(), 1);
    QVERIFY2(std::fabs(objectVolume(slabs[0]) - floorArea) < 1.0,
             qPrintable(QString::number(objectVolume(slabs[0]), 'f', 3)));
    if (type == 1 && a > 0) {
        // The notch's pieces come first, then the shortened front wall.
        Bnd_Box first, front;
        BRepBndLib::AddOptimal(objectShape(walls[0]), first, false, false);
        BRepBndLib::AddOptimal(objectShape(walls[2]), front, false, false);
        // With a = 300 and b = 200 the first piece ends at y = 200. The front wall ends at x =
        // 2800: its inner face stops at 3000 - 300 = 2700, and the mitre adds the thickness of 100
        // on the outside.
        QVERIFY(std::fabs(first.CornerMax().Y() - b) < 1e-4);
        QVERIFY(std::fabs(front.CornerMax().X() - (W - a + 100)) < 1e-4);
    }
}

// Without neighbours there is no mitre, so the length is exactly 3000 and not the 3100 of a wall
// between two corners.
void TestWalls::singleWallEndsSquare()
{
    build(flagsOf({2}), numbersOf());
    const QVector<TDF_Label> walls = objectsOfKind(root(), QStringLiteral("Wall"));
    QCOMPARE(walls.size(), 1);
    QVERIFY(std::fabs(objectVolume(walls[0]) - double(W) * 100 * H) < 1e-3);
    QVERIFY(objectsOfKind(root(), QStringLiteral("Floor")).isEmpty());
}

// Cancelling keeps all four walls. Replacing removes the old slabs as well as the old walls, so
// the two new walls are numbered from 1 again and the old floor is gone.
void TestWalls::replaceOrCancelExistingWalls()
{
    build(flagsOf({0, 1, 2, 3, 4, 5}), numbersOf());
    {
        // The inner scope ends the first queue before the second one is created.
        ModalSteps steps;
        steps.press(QStringLiteral("Отмена"));
        build(flagsOf({2}), numbersOf());
        QCOMPARE(steps.pending(), 0);
        QCOMPARE(steps.texts.value(0), QStringLiteral("Заменить существующие стены новыми?\n"
                                                      "Можно также добавить новые стены к существующим."));
        QCOMPARE(objectsOfKind(root(), QStringLiteral("Wall")).size(), 4);
    }
    ModalSteps steps;
    steps.press(QStringLiteral("Заменить стены"));
    build(flagsOf({1, 2, 3}), numbersOf());
    QCOMPARE(steps.pending(), 0);
    QCOMPARE(names(objectsOfKind(root(), QStringLiteral("Wall"))), QStringList({"Стена1", "Стена2"}));
    // A ceiling without a floor in a document without floors gets the number 0.
    QCOMPARE(names(objectsOfKind(root(), QStringLiteral("Floor"))), QStringList({"Потолок0"}));
}

void TestWalls::missingWallMaterial_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("fresh document") << false;
    QTest::newRow("replacing walls") << true;
}

// Only the floor is requested, yet an unknown wall material stops the whole build. When walls are
// being replaced, the question has been answered before the error shows, and the tags prove that
// the old walls are still there.
void TestWalls::missingWallMaterial()
{
    QFETCH(bool, existing);
    if (existing)
        build(flagsOf({0, 2, 3, 4, 5}), numbersOf());
    const QVector<int> before = m_editor.facade->objectTags();
    QVector<int> numbers = numbersOf();
    numbers[2] = 777;
    ModalSteps steps;
    // The answers are queued in the order the boxes appear: first the question about the walls,
    // then the error.
    if (existing)
        steps.press(QStringLiteral("Заменить стены"));
    steps.press(QStringLiteral("OK"));
    build(flagsOf({0}), numbers);
    QCOMPARE(steps.pending(), 0);
    QCOMPARE(steps.titles.last(), QStringLiteral("Ошибка построения стен"));
    QCOMPARE(steps.texts.last(), QStringLiteral("Библиотечный материал с номером 777 необходимый для построения стен не найден.\n"
                                                "Необходимо доработать библиотеку материалов."));
    QCOMPARE(m_editor.facade->objectTags(), before);
}

// The part and the cutting body are the same box. The part is what the group contains, while the
// body is stored on the group itself as attribute 1, where the cutting looks for it.
int TestWalls::groupWithBody(const gp_Pnt &a, const gp_Pnt &b, const QString &name)
{
    Appearance look;
    const TDF_Label part = modeling::createSolidObject(root(), QStringLiteral("Box"), name + QStringLiteral("Part"),
                                                       BRepPrimAPI_MakeBox(a, b).Shape(), look);
    int tag = 0;
    createGroupObject(tag, root(), {part.Tag()}, name);
    setAttributeShape(objectLabel(root(), tag), 1, BRepPrimAPI_MakeBox(a, b).Shape());
    return tag;
}

void TestWalls::cuttingBodyOpensWall()
{
    build(flagsOf({2, 3, 4, 5}), numbersOf());
    const double uncut = wallVolume();
    const TDF_Label front = objectsOfKind(root(), QStringLiteral("Wall"))[0];
    const double frontUncut = objectVolume(front);
    // A door through the front wall and a cabinet that reaches no wall.
    groupWithBody(gp_Pnt(1000, -200, 0), gp_Pnt(1800, 50, 2000), QStringLiteral("Door"));
    groupWithBody(gp_Pnt(1000, 1000, 0), gp_Pnt(1500, 1500, 800), QStringLiteral("Cabinet"));
    // Storing a body does not cut by itself.
    QCOMPARE(wallVolume(), uncut);
    WallCommand().cutWallOpenings(root());
    // The door reaches from y = -200 to 50 and so passes right through the wall between -100 and
    // 0. It takes out 800 x 100 x 2000; what sticks out on both sides does not count.
    QVERIFY(std::fabs(objectVolume(front) - (frontUncut - 800.0 * 100 * 2000)) < 1e-2);
    // Walls untouched by any body keep their uncut solid.
    const TDF_Label back = objectsOfKind(root(), QStringLiteral("Wall"))[2];
    // IsSame asks for the very same solid, not an equal one, so a wall that no body reaches must
    // not go through a cut at all.
    QVERIFY(objectShape(back).IsSame(attributeShape(back, 0)));
    const double withPrefilter = wallVolume();
    // With false the cut runs without the prefilter. The volumes must agree, since the prefilter
    // may save work but not change a result.
    WallCommand().cutWallOpenings(root(), false);
    QVERIFY(std::fabs(wallVolume() - withPrefilter) < 1e-3);
    // Moving the door away from the wall re-cuts it: the wall is whole again.
    m_editor.facade->moveVector(QStringLiteral("Door"), 0, 1000, 0, false);
    // No call of cutWallOpenings follows the move: the move itself has to restore the wall. At
    // 1000 further along Y the door stands at 800 to 1050, clear of the front wall.
    QVERIFY(std::fabs(wallVolume() - uncut) < 1e-3);
}

void TestWalls::nestedCuttingBodyIsRestoredOnDelete_data()
{
    QTest::addColumn<bool>("command");
    QTest::newRow("delete operation") << false;
    QTest::newRow("erase command") << true;
}

// Deleting the outer group removes the inner one with it, and the wall must close again although
// the body was one level down. Both ways of deleting are tried: the operation on the label and the
// erase command by name.
void TestWalls::nestedCuttingBodyIsRestoredOnDelete()
{
    QFETCH(bool, command);
    build(flagsOf({2, 3, 4, 5}), numbersOf());
    const double uncut = wallVolume();
    const int inner = groupWithBody(gp_Pnt(1000, -200, 0), gp_Pnt(1800, 50, 2000), QStringLiteral("Door"));
    Appearance look;
    const TDF_Label frame = modeling::createSolidObject(root(), QStringLiteral("Box"), QStringLiteral("Frame"),
                                                        BRepPrimAPI_MakeBox(gp_Pnt(900, 0, 0), gp_Pnt(1000, 50, 2100)).Shape(), look);
    int outer = 0;
    createGroupObject(outer, root(), {inner, frame.Tag()}, QStringLiteral("DoorBlock"));
    WallCommand().cutWallOpenings(root());
    // Proves that the door did cut the wall first; otherwise the comparison after the delete would
    // hold even if nothing had been restored.
    QVERIFY(wallVolume() < uncut - 1e6);
    // The outer group has no body of its own: the nested one still makes the re-cut.
    if (command)
        m_editor.facade->erase(QStringLiteral("DoorBlock"));
    else
        deleteObject(objectLabel(root(), outer));
    QVERIFY(!isObjectLabel(objectLabel(root(), inner)));
    QCOMPARE(wallVolume(), uncut);
    for (const TDF_Label &wall : objectsOfKind(root(), QStringLiteral("Wall")))
        QVERIFY(objectShape(wall).IsSame(attributeShape(wall, 0)));
}

QTEST_MAIN(TestWalls)
#include "tst_walls.moc"
