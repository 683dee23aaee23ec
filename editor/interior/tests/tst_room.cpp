// The room of a document: room group and grids, active wall, the room command with and
// without its dialog, and the dialog's own widgets.
#include "interiortestsupport.h"
#include "tests/support/patience.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/roomcommand.h"
#include "editor/interior/roomdialog.h"
#include "editor/modeling/modelingregistry.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

using namespace interiortest;

// Drives the room command through the editor fixture and reads the results back from the
// document's labels. Before each test, init opens a window with room materials, no room parameters
// and an empty history, so a test that needs a room builds one itself. The last argument of
// facade->room picks the path: true builds from the given sizes at once, false opens the dialog,
// which a ModalSteps queue then answers. The dialog tests at the end leave the document aside and
// run RoomDialog on local variables.
class TestRoom : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void roomWithSizesBuildsFourteenObjects();
    void typedCommandKeepsTheDialogsRange();
    void gridLines_data();
    void gridLines();
    void gridsLieOutsideWallAndUnderFloor();
    void zeroSizesTakeParametersAndDefaults();
    void activateWallMovesLevelAndGrid();
    void hangingAlignmentUsesRoomLevel_data();
    void hangingAlignmentUsesRoomLevel();
    void dialogBuildsWallsAndKeepsItsChoices();
    void cancelledDialogChangesNothing();
    void failedRebuildKeepsOldRoom();
    void dialogNewRoomDefaults();
    void dialogWallLengths();
    void dialogLevelText_data();
    void dialogLevelText();
    void dialogWithoutFlagsWritesNoNumbers();

private:
    TDF_Label root() { return m_editor.facade->rootLabel(); }
    // Looked up anew at each call, because a rebuild replaces the room group and a label kept from
    // before would still point at the old one.
    TDF_Label room() { return objectLabel(root(), RoomCommand().findRoom(root())); }
    TDF_Label byName(const QString &name) { return m_editor.facade->findObjectByName(name); }
    // Reads one integer of the room's record: 0 to 2 are width, height and depth, 3 the hanging
    // level, 4 the active wall, 5 and 7 the tags of the front and left wall, 9 the level line, 10
    // the wall grid group. A result of -1 means that roomValue wrote nothing, so it can't be
    // mistaken for active wall 0.
    int roomInt(int index)
    {
        int v = -1;
        roomValue(room(), index, &v);
        return v;
    }
    brvtest::EditorFixture m_editor;
};

// Builders are registered once for the whole run; activateWallMovesLevelAndGrid later calls one of
// them by its name.
void TestRoom::initTestCase()
{
    m_editor.start();
    registerModelingBuilders();
    registerInteriorBuilders();
}

void TestRoom::cleanupTestCase()
{
    m_editor.stop();
}

void TestRoom::init()
{
    addRoomMaterials();
    // Parameters set by zeroSizesTakeParametersAndDefaults would otherwise last into the tests
    // after it and change what a size of 0 turns into.
    setRoomParameters(nullptr, 0);
    m_editor.openWindow();
    // Cleared after the window is open, so entry 0 of the history belongs to the first command of
    // the test.
    m_editor.frame.history.clear();
}

void TestRoom::cleanup()
{
    m_editor.closeWindow();
}

// The 14 objects are the room group, its nine members and four grid objects, a light and a heavy
// one for the wall and the same for the floor. The grid objects are missing from the member list
// because only their two groups belong to the room directly.
void TestRoom::roomWithSizesBuildsFourteenObjects()
{
    m_editor.facade->room(3000, 2700, 4000, 2130, true);
    QCOMPARE(m_editor.frame.history.value(0),
             QStringLiteral("Команда: комната\nРезультат: Создали комнату по размерам: 3000 2700 4000. Уров нав: 2130"));
    QCOMPARE(m_editor.facade->objectTags().size(), 14);
    QString marker;
    // The room's own data sits under {4, 20}: this marker text and, after a run with the dialog,
    // the flags at 11 and the numbers at 12.
    QVERIFY(textAt(room(), {4, 20}, &marker));
    QCOMPARE(marker, QStringLiteral("myRoom"));
    QCOMPARE(::objectName(room()), QStringLiteral("myRoomGroup"));
    // The fifth value is the active wall: a new room starts with the front wall, number 0.
    const int expected[] = {3000, 2700, 4000, 2130, 0};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(roomInt(i), expected[i]);
    // The record holds tags, so it is compared with the objects found by name. An entry left on a
    // replaced object would show up here.
    QCOMPARE(roomInt(5), byName(QStringLiteral("myRoomFrontWall")).Tag());
    QCOMPARE(roomInt(7), byName(QStringLiteral("myRoomLeftWall")).Tag());
    QCOMPARE(roomInt(9), byName(QStringLiteral("myRoomActiveLevel")).Tag());
    QCOMPARE(roomInt(10), byName(QStringLiteral("myRoomGridGroup")).Tag());
    QVector<int> members;
    groupMemberTags(room(), members);
    QStringList memberNames;
    // Membership is checked from both sides: the group lists the tag, and the object names the
    // group as its owner.
    for (int tag : members) {
        memberNames << ::objectName(objectLabel(root(), tag));
        QCOMPARE(ownerGroupTag(objectLabel(root(), tag)), room().Tag());
    }
    QCOMPARE(memberNames, QStringList({"myRoomFloor", "myRoomTop", "myRoomFrontWall", "myRoomBackWall",
                                       "myRoomLeftWall", "myRoomRightWall", "myRoomActiveLevel",
                                       "myRoomGridGroup", "myRoomFloorGridGroup"}));
    QCOMPARE(viewFilterCategory(byName(QStringLiteral("myRoomFloor"))), 5);
    QCOMPARE(selectionMode(byName(QStringLiteral("myRoomFloor"))), 1);
    QCOMPARE(viewFilterCategory(byName(QStringLiteral("WallBooldGrid"))), 3);
    QCOMPARE(viewFilterCategory(byName(QStringLiteral("FloorEasyGrid"))), 4);
    int r = 0, g = 0, b = 0;
    QVERIFY(objectColour(byName(QStringLiteral("WallBooldGrid")), &r, &g, &b));
    QCOMPARE(r, 130);
    QVERIFY(objectColour(byName(QStringLiteral("FloorEasyGrid")), &r, &g, &b));
    QCOMPARE(g, 190);

    // Rebuilding replaces the room as a whole: still 14 objects, one room. The text
    // command with all sizes shows no dialog.
    m_editor.facade->executeLine(QStringLiteral("room 2000 2500 3000 0"));
    QCOMPARE(m_editor.facade->objectTags().size(), 14);
    QCOMPARE(roomInt(0), 2000);
}

// The text command takes the room dialog's range: a room of ten kilometres is refused at
// once in the history, the document stays as it was.
void TestRoom::typedCommandKeepsTheDialogsRange()
{
    m_editor.facade->executeLine(QStringLiteral("room 1e7 2400 2000 0"));
    QCOMPARE(m_editor.frame.history.value(0),
             QStringLiteral("Команда: комната\nРезультат: Размеры комнаты задаются от 0 до 100000 мм, уровень навески - "
                            "не дальше 100000 мм от пола: 1e+07 2400 2000 0. Комнату не построили."));
    QCOMPARE(m_editor.facade->objectTags().size(), 0);
    m_editor.frame.history.clear();
    m_editor.facade->executeLine(QStringLiteral("room 100000 2400 2000 0"));
    QCOMPARE(m_editor.frame.history.value(0),
             QStringLiteral("Команда: комната\nРезультат: Создали комнату по размерам: 100000 2400 2000. Уров нав: 0"));
}

// Lines stand every 100 mm strictly inside the width. 3000 gives 100 to 2900, that is 29 lines,
// with 1000 and 2000 heavy. In 3050 the line at 3000 lies inside too, which makes 30 lines and a
// third heavy one. A width of 50 ends before the first line.
void TestRoom::gridLines_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QVector<int>>("bold");
    QTest::newRow("3000") << 3000 << 29 << QVector<int>{1000, 2000};
    QTest::newRow("3050") << 3050 << 30 << QVector<int>{1000, 2000, 3000};
    QTest::newRow("50") << 50 << 0 << QVector<int>{};
}

void TestRoom::gridLines()
{
    QFETCH(int, size);
    QFETCH(int, lines);
    QFETCH(QVector<int>, bold);
    // The floor grid of a room 50 deep has only the lines across X.
    const QVector<int> tags = RoomCommand().buildFloorGrid(size, 50, root());
    QCOMPARE(tags.size(), 2);
    const TopoDS_Shape light = objectShape(objectLabel(root(), tags[0]));
    const TopoDS_Shape heavy = objectShape(objectLabel(root(), tags[1]));
    // At a width of 50 neither shape has an edge, yet both must exist: an empty grid is a shape
    // without lines, not a null shape.
    QVERIFY(!light.IsNull() && !heavy.IsNull());
    QCOMPARE(edgeCount(light) + edgeCount(heavy), lines);
    QVector<int> xs;
    // A line across X has the same X along its whole length, so the middle of its box is its
    // position, and lround takes off numeric noise. The explorer promises no order by position,
    // hence the sort before the comparison.
    for (TopExp_Explorer it(heavy, TopAbs_EDGE); it.More(); it.Next()) {
        Bnd_Box box;
        BRepBndLib::AddOptimal(it.Current(), box, false, false);
        xs << int(std::lround((box.CornerMin().X() + box.CornerMax().X()) / 2));
    }
    std::sort(xs.begin(), xs.end());
    QCOMPARE(xs, bold);
}

// Each grid keeps 1 mm off the surface it belongs to: the wall grid lies in the plane y = -1 in
// front of the front wall at y = 0, the floor grid at z = -1. The wall grid also reaches down to z
// = -1, while its top ends at the room height of 2700.
void TestRoom::gridsLieOutsideWallAndUnderFloor()
{
    m_editor.facade->room(3000, 2700, 4000, 2130, true);
    Bnd_Box wall, floor;
    // With both flags off, AddOptimal uses neither the triangulation nor the shape tolerance, so
    // the box is tight enough to check an offset of 1 mm to within 1e-3.
    BRepBndLib::AddOptimal(objectShape(byName(QStringLiteral("WallEasyGrid"))), wall, false, false);
    BRepBndLib::AddOptimal(objectShape(byName(QStringLiteral("FloorEasyGrid"))), floor, false, false);
    QVERIFY(std::fabs(wall.CornerMin().Y() + 1) < 1e-3 && std::fabs(wall.CornerMax().Y() + 1) < 1e-3);
    QVERIFY(std::fabs(wall.CornerMin().Z() + 1) < 1e-3);
    QVERIFY(std::fabs(wall.CornerMax().Z() - 2700) < 1e-3);
    QVERIFY(std::fabs(floor.CornerMax().Z() + 1) < 1e-3);
}

// createRoom writes the sizes it settled on back into its arguments, and those are compared. A 0
// asks for a value: without parameters 0 0 0 0 becomes 2700 2400 1500 with level 0.
void TestRoom::zeroSizesTakeParametersAndDefaults()
{
    int w = 0, h = 0, d = 0, l = 0;
    RoomCommand().createRoom(root(), w, h, d, l, true);
    QCOMPARE(QVector<int>({w, h, d, l}), QVector<int>({2700, 2400, 1500, 0}));

    // The second number of an entry selects the size it serves, here 3 for the height and 200 for
    // the level. Of the two entries with 3 the first one counts, and its 2650.4 becomes 2650. The
    // given 4000 and 3000 are not 0 and stay as they are.
    auto *parameters = new RoomParameter[3];
    parameters[0] = {2650.4, 3};
    parameters[1] = {2000, 3};
    parameters[2] = {1900, 200};
    setRoomParameters(parameters, 3);
    w = 4000, h = 0, d = 3000, l = 0;
    RoomCommand().createRoom(root(), w, h, d, l, true);
    QCOMPARE(QVector<int>({w, h, d, l}), QVector<int>({4000, 2650, 3000, 1900}));
    QCOMPARE(roomInt(1), 2650);
}

// A standing cabinet put against a hanging one meets it at the room's hanging level: the
// hanging one's line at that level is the standing one's floor line.
void TestRoom::hangingAlignmentUsesRoomLevel_data()
{
    QTest::addColumn<bool>("withRoom");
    QTest::addColumn<double>("bottom"); // of the standing cabinet afterwards
    QTest::newRow("room at 1800 keeps it on the floor") << true << 0.0;
    QTest::newRow("no room: level 0 lifts it to the line") << false << 1800.0;
}

// The room's level is taken off the height of the hanging cabinet's line: 1800 - 1800 = 0 leaves
// the standing one on the floor, while without a room 1800 - 0 lifts it to 1800. In both rows it
// also moves from x = 400 to x = 0, where the hanging one begins.
void TestRoom::hangingAlignmentUsesRoomLevel()
{
    QFETCH(bool, withRoom);
    QFETCH(double, bottom);
    if (withRoom)
        m_editor.facade->room(3000, 2700, 4000, 1800, true);
    const auto edge = [](double x1, double z1, double x2, double z2) {
        return BRepBuilderAPI_MakeEdge(gp_Pnt(x1, 0, z1), gp_Pnt(x2, 0, z2)).Edge();
    };
    const auto cabinet = [&](const QString &name, const gp_Pnt &corner) {
        const TDF_Label object = newObjectLabel(root(), QStringLiteral("Box"));
        ::setObjectName(object, name);
        setObjectShape(object, BRepPrimAPI_MakeBox(corner, 100, 50, 80).Shape());
        return object;
    };
    const TDF_Label hanging = cabinet(QStringLiteral("Навесной"), gp_Pnt(0, 0, 1800));
    setHangingFlag(hanging, QStringLiteral("Top"), true);
    // Each cabinet stores its line twice, as contact edges 0 and 1 running in opposite directions.
    setContactEdge(hanging, 0, edge(0, 1800, 100, 1800));
    setContactEdge(hanging, 1, edge(100, 1800, 0, 1800));
    const TDF_Label standing = cabinet(QStringLiteral("Напольный"), gp_Pnt(400, 0, 0));
    setContactEdge(standing, 0, edge(400, 0, 500, 0));
    setContactEdge(standing, 1, edge(500, 0, 400, 0));
    QVERIFY(alignByContactLines(hanging, standing));
    Bnd_Box box;
    // Add may widen the box by the shape's tolerance, which for a plain box is far below the 1e-3
    // allowed in the check.
    BRepBndLib::Add(objectShape(standing), box);
    double x1, y1, z1, x2, y2, z2;
    box.Get(x1, y1, z1, x2, y2, z2);
    QVERIFY2(qAbs(x1) < 1e-3 && qAbs(z1 - bottom) < 1e-3,
             qPrintable(QStringLiteral("x %1 z %2").arg(x1).arg(z1)));
}

// A new active wall gets a new level line and wall grid, and the old ones are removed, so the
// count stays at 14. The left wall is number 2 and stands at x = 3000: the level line runs along
// it to y = 4000 at height 2130, and the grid lies 1 mm outside at x = 3001.
void TestRoom::activateWallMovesLevelAndGrid()
{
    m_editor.facade->room(3000, 2700, 4000, 2130, true);
    // Kept to prove that the line was replaced and not moved: entry 9 must hold another tag, and
    // the old label must no longer be an object.
    const int oldLine = roomInt(9);
    QVERIFY(setActiveWall(byName(QStringLiteral("myRoomLeftWall"))));
    QCOMPARE(roomInt(4), 2);
    QVERIFY(roomInt(9) != oldLine);
    QVERIFY(!isObjectLabel(objectLabel(root(), oldLine)));
    Bnd_Box line, grid;
    BRepBndLib::AddOptimal(objectShape(byName(QStringLiteral("myRoomActiveLevel"))), line, false, false);
    QVERIFY(std::fabs(line.CornerMin().X() - 3000) < 1e-3 && std::fabs(line.CornerMin().Z() - 2130) < 1e-3);
    QVERIFY(std::fabs(line.CornerMax().Y() - 4000) < 1e-3);
    BRepBndLib::AddOptimal(objectShape(byName(QStringLiteral("WallEasyGrid"))), grid, false, false);
    QVERIFY(std::fabs(grid.CornerMin().X() - 3001) < 1e-3 && std::fabs(grid.CornerMax().X() - 3001) < 1e-3);
    QVector<int> members;
    groupMemberTags(room(), members);
    // Replaced members join at the end of the group. The six outlines and the floor grid group
    // fill places 0 to 6, so the line and the wall grid group follow at 7 and 8; in a new room
    // they are at 6 and 7.
    QCOMPARE(members.mid(7), QVector<int>({roomInt(9), roomInt(10)}));
    QCOMPARE(m_editor.facade->objectTags().size(), 14);

    // The active wall again, the floor outline: true, nothing changes.
    const QVector<int> before = m_editor.facade->objectTags();
    QVERIFY(setActiveWall(byName(QStringLiteral("myRoomLeftWall"))));
    QVERIFY(setActiveWall(byName(QStringLiteral("myRoomFloor"))));
    QCOMPARE(m_editor.facade->objectTags(), before);
    QCOMPARE(roomInt(4), 2);
    // Through the builder registry, as the view calls it; an object outside the room.
    m_editor.facade->point(5, 5, 5);
    // The registry call reports through done: false for the point, which belongs to no room, and
    // true for the right wall, which becomes active wall 3.
    BuilderCall call;
    call.root = root();
    call.tag = m_editor.facade->lastObjectTag();
    builders::runBuilder(QStringLiteral("RoomCommand::activateWall"), call);
    QVERIFY(!call.done);
    call.tag = byName(QStringLiteral("myRoomRightWall")).Tag();
    builders::runBuilder(QStringLiteral("RoomCommand::activateWall"), call);
    QVERIFY(call.done);
    QCOMPARE(roomInt(4), 3);
}

// Ticks the four walls and picks floor and ceiling materials, then accepts.
static void allWalls(QWidget *dialog)
{
    for (const char *name : {"use_back_check", "use_right_check", "use_bottom_check", "use_left_check"})
        dialog->findChild<QCheckBox *>(QLatin1String(name))->setChecked(true);
    dialog->findChild<QComboBox *>(QStringLiteral("floor_combo"))->setCurrentIndex(1);
    dialog->findChild<QComboBox *>(QStringLiteral("ceiling_combo"))->setCurrentIndex(1);
    static_cast<QDialog *>(dialog)->accept();
}

// Zeros passed along with the dialog do not ask for defaults when a room exists: the dialog opens
// with the room's values, so 3000 and 2130 are still in the record after it is accepted.
void TestRoom::dialogBuildsWallsAndKeepsItsChoices()
{
    m_editor.facade->room(3000, 2700, 4000, 2130, true);
    m_editor.frame.history.clear();
    ModalSteps steps;
    // Steps are queued before the command, because room does not return until its modal dialogs
    // are answered. That pending is 0 afterwards proves that the dialog did appear.
    steps.then(allWalls);
    m_editor.facade->room(0, 0, 0, 0, false);
    QCOMPARE(steps.pending(), 0);
    QCOMPARE(steps.titles, QStringList{QStringLiteral("Стены, пол, потолок")});
    QCOMPARE(m_editor.frame.history.value(0), QStringLiteral("Команда: комната\nРезультат: Построение комнаты с диалоговым окном."));
    QCOMPARE(names(objectsOfKind(root(), QStringLiteral("Wall"))),
             QStringList({"Стена1", "Стена2", "Стена3", "Стена4"}));
    QCOMPARE(names(objectsOfKind(root(), QStringLiteral("Floor"))), QStringList({"Пол1", "Потолок1"}));
    QVector<int> flags, numbers;
    QVERIFY(integerArrayAt(room(), {4, 20, 11}, &flags));
    // Floor, ceiling and four walls have one flag each. The numbers begin with the materials of
    // floor, ceiling and walls and end with the wall thickness at 15, which is 100 although no
    // step entered it.
    QCOMPARE(flags, QVector<int>(6, 1));
    QVERIFY(integerArrayAt(room(), {4, 20, 12}, &numbers));
    QCOMPARE(numbers.mid(0, 3), QVector<int>({502, 503, 501}));
    QCOMPARE(numbers[15], 100);
    QCOMPARE(roomInt(0), 3000);
    QCOMPARE(roomInt(3), 2130);

    // The next run opens with the room's values and choices; keeping the walls adds.
    int seenWidth = 0;
    bool frontChecked = false;
    ModalSteps again;
    again.then([&](QWidget *dialog) {
        seenWidth = dialog->findChild<QSpinBox *>(QStringLiteral("s_spin"))->value();
        frontChecked = dialog->findChild<QCheckBox *>(QStringLiteral("use_back_check"))->isChecked();
        static_cast<QDialog *>(dialog)->accept();
    });
    // As walls already stand, a second question follows the dialog. Adding leaves the first shell
    // alone, so four more walls end at number 8, and the new slabs get number 3 after the two that
    // are there.
    again.press(QStringLiteral("Добавить новые"));
    m_editor.facade->room(0, 0, 0, 0, false);
    QCOMPARE(seenWidth, 3000);
    QVERIFY(frontChecked);
    QCOMPARE(again.titles.value(1), QStringLiteral("Обнаружены существующие стены"));
    QCOMPARE(names(objectsOfKind(root(), QStringLiteral("Wall"))).last(), QStringLiteral("Стена8"));
    QCOMPARE(names(objectsOfKind(root(), QStringLiteral("Floor"))).mid(2), QStringList({"Пол3", "Потолок3"}));

    // One undo takes the whole room command back.
    m_editor.facade->Undo();
    // Eight walls go back to four: the first shell came from an earlier command and must outlast
    // this undo.
    QCOMPARE(objectsOfKind(root(), QStringLiteral("Wall")).size(), 4);
}

// The tags are compared because a rebuild behind the scenes would give the objects new ones, even
// if the room looked the same. A cancelled dialog leaves no history entry either.
void TestRoom::cancelledDialogChangesNothing()
{
    m_editor.facade->room(3000, 2700, 4000, 2130, true);
    const QVector<int> before = m_editor.facade->objectTags();
    m_editor.frame.history.clear();
    ModalSteps steps;
    steps.then([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    m_editor.facade->room(0, 0, 0, 0, false);
    QCOMPARE(steps.pending(), 0);
    QVERIFY(m_editor.frame.history.isEmpty());
    QCOMPARE(m_editor.facade->objectTags(), before);
}

// A width of 0 confirmed in the dialog must not end in a new room. The old one keeps its tags and
// sizes, no wall appears although all four are ticked, and the history reports neither a dialog
// build nor a created room.
void TestRoom::failedRebuildKeepsOldRoom()
{
    m_editor.facade->room(3000, 2700, 4000, 2130, true);
    const QVector<int> before = m_editor.facade->objectTags();
    m_editor.frame.history.clear();
    ModalSteps steps;
    steps.then([](QWidget *dialog) {
        // Set before allWalls, whose last act is to accept the dialog.
        dialog->findChild<QSpinBox *>(QStringLiteral("s_spin"))->setValue(0);
        allWalls(dialog);
    });
    m_editor.facade->room(0, 0, 0, 0, false);
    QCOMPARE(steps.pending(), 0);
    QCOMPARE(m_editor.facade->objectTags(), before);
    QCOMPARE(roomInt(0), 3000);
    QVERIFY(objectsOfKind(root(), QStringLiteral("Wall")).isEmpty());
    QVERIFY(!m_editor.frame.history.value(0).contains(QStringLiteral("Построение комнаты")));
    QVERIFY(!m_editor.frame.history.value(0).contains(QStringLiteral("Создали")));
}

// With no flag set and all numbers at 0 the dialog falls back on its own defaults: the thickness
// shows 100 and not the 0 in numbers[15], and the floor has no material chosen.
void TestRoom::dialogNewRoomDefaults()
{
    int w = 3000, h = 2700, d = 4000, l = 0;
    QBitArray flags(6);
    QVector<int> numbers(16, 0);
    // The dialog gets pointers and writes its results through them when accepted, so the variables
    // have to outlive it.
    RoomDialog dialog(nullptr, &w, &h, &d, &l, &flags, &numbers);
    // This dialog lives on the stack. With the attribute on, closing it would make Qt delete an
    // object that was not created with new.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    for (const char *name : {"use_back_check", "use_right_check", "use_bottom_check", "use_left_check"})
        QVERIFY(!dialog.findChild<QCheckBox *>(QLatin1String(name))->isChecked());
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("ww_spin"))->value(), 100);
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("floor_combo"))->currentText(), QStringLiteral("Нет"));
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("walls_combo"))->currentText(), QStringLiteral("Штукатурка"));
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("walls_combo"))->count(), 2);
    // A child of a hidden window is never visible to isVisible, so the checks on the corner boxes
    // mean something only once the dialog is on screen.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
    QVERIFY(!dialog.findChild<QComboBox *>(QStringLiteral("jointA"))->isVisible());
    // Ticking two neighbouring walls shows their corner, and the plan is painted.
    QTest::mouseClick(dialog.findChild<QCheckBox *>(QStringLiteral("use_back_check")), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QCheckBox *>(QStringLiteral("use_left_check")), Qt::LeftButton);
    QVERIFY(dialog.findChild<QComboBox *>(QStringLiteral("jointA"))->isVisible());
    QVERIFY(!dialog.findChild<QComboBox *>(QStringLiteral("jointB"))->isVisible());
    auto *preview = dialog.findChild<previewWidget *>();
    QVERIFY(preview && !preview->pixmap.isNull());
    const QImage image = preview->pixmap.toImage();
    // Counting dark pixels tells a drawn plan from a pixmap that exists but holds nothing except a
    // light background.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 60;
    QVERIFY(dark > 50);
}

// The text of a wall's box is the length its corners leave: with a notch of 300 x 200 at corner A
// the front wall has 3000 - 300 = 2700 and the left one 4000 - 200 = 3800.
void TestRoom::dialogWallLengths()
{
    int w = 3000, h = 2700, d = 4000, l = 0;
    QBitArray flags(6);
    flags.setBit(2), flags.setBit(3), flags.setBit(5);
    QVector<int> numbers(16, 0);
    numbers[3] = 1, numbers[4] = 300, numbers[5] = 200; // corner A: notch 300 x 200
    RoomDialog dialog(nullptr, &w, &h, &d, &l, &flags, &numbers);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *front = dialog.findChild<QCheckBox *>(QStringLiteral("use_back_check"));
    auto *left = dialog.findChild<QCheckBox *>(QStringLiteral("use_left_check"));
    QCOMPARE(front->text(), QStringLiteral("2700"));
    QCOMPARE(left->text(), QStringLiteral("3800"));
    // A notch with one size at 0 takes nothing off, so the front wall shows 3000 again although
    // 300 is still entered for the other size. Setting 200 brings back 2700.
    dialog.findChild<QSpinBox *>(QStringLiteral("alongYA"))->setValue(0);
    QCOMPARE(front->text(), QStringLiteral("3000"));
    dialog.findChild<QSpinBox *>(QStringLiteral("alongYA"))->setValue(200);
    QCOMPARE(front->text(), QStringLiteral("2700"));
    dialog.show();
    // The click unticks the left wall. Corner A needs both of its walls, so the front one runs to
    // its full length.
    QTest::mouseClick(left, Qt::LeftButton);
    QCOMPARE(front->text(), QStringLiteral("3000"));
}

void TestRoom::dialogLevelText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::newRow("integer") << "2130" << 2130;
    QTest::newRow("decimal") << "2130.5" << 0;
}

// The typed level is read as a whole number on accept. Any other text, such as 2130.5, gives 0: it
// is not cut to 2130, and l does not keep its 1000.
void TestRoom::dialogLevelText()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    int w = 3000, h = 2700, d = 4000, l = 1000;
    QBitArray flags(6);
    QVector<int> numbers(16, 0);
    // Created on the heap, as accept closes the dialog and its delete-on-close attribute is left
    // alone here. After accept only l is read, not the dialog or its combo.
    auto *dialog = new RoomDialog(nullptr, &w, &h, &d, &l, &flags, &numbers);
    auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("levelCombo"));
    QCOMPARE(combo->currentText(), QStringLiteral("1000"));
    combo->setEditText(text);
    dialog->accept();
    QCOMPARE(l, level);
}

// Accepting with nothing chosen clears the flags but leaves the numbers alone, so the earlier
// floor material 502 and the thickness 7 are kept.
void TestRoom::dialogWithoutFlagsWritesNoNumbers()
{
    int w = 3000, h = 2700, d = 4000, l = 0;
    QBitArray flags(6);
    flags.setBit(0);
    QVector<int> numbers(16, 7);
    numbers[0] = 502;
    auto *dialog = new RoomDialog(nullptr, &w, &h, &d, &l, &flags, &numbers);
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("floor_combo"))->currentText(), QStringLiteral("Паркет"));
    dialog->findChild<QComboBox *>(QStringLiteral("floor_combo"))->setCurrentIndex(0);
    dialog->accept();
    QCOMPARE(flags.count(true), 0);
    QCOMPARE(numbers[0], 502);
    QCOMPARE(numbers[15], 7);
}

QTEST_MAIN(TestRoom)
#include "tst_room.moc"
