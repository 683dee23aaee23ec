// Bodies reworked or joined by text commands, as a user types them, with the real
// builders of the modelling library: fillets, chamfers, hollow bodies, sewing, blocks and
// pipes.

#include <QtTest>

#include "editor/dialogs/curvedialogs.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/modeling/pipecommand.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/editorfixture.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/commandregistry.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <BRepCheck_Analyzer.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>

namespace {

// The value is signed: a solid whose faces point inwards gives a negative volume. The checks for a
// positive volume, or for a difference from an expected one, rely on that.
double volume(const TopoDS_Shape &shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// Builds the two-line history entry expected for a command: the command's word, then the builder's
// reply.
QString result(const char *command, const QString &line)
{
    return QStringLiteral("Команда: ") + QString::fromUtf8(command) + QStringLiteral("\nРезультат: ") + line;
}

} // namespace

// Each slot types lines through run(), which passes them to the facade, then reads the newest
// history entry and looks the objects up by name. Every slot gets its own window, so automatic
// names such as Бокс start anew.
class TestReworks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void filletReplacesTheBox();
    void chamferAndHollowBody();
    void sixFacesSewIntoASolid();
    void pipeWantsAContour();
    void blockOfBodiesNotOfGroups();
    void pickedStepsWaitForTheNextValue();
    void threadsLongAndShort_data();
    void threadsLongAndShort();

private:
    void run(const QString &line) { m_editor.facade->executeLine(line); }
    // The label is null when no object has the name; the tests use that to show that a source was
    // consumed or left in place.
    TDF_Label object(const QString &name) { return m_editor.facade->findObjectByName(name); }
    // Needs at least one entry in the history, so a line has to be run first.
    QString last() const { return m_editor.frame.history.last(); }

    brvtest::EditorFixture m_editor;
};

void TestReworks::initTestCase()
{
    m_editor.start();
    registerModelingBuilders();
    registerCurveDialogs();
}

void TestReworks::cleanupTestCase()
{
    m_editor.stop();
}

void TestReworks::init()
{
    m_editor.openWindow();
    // Starts from an empty history, so last() can only return an entry of the running test.
    m_editor.frame.history.clear();
}

void TestReworks::cleanup()
{
    m_editor.closeWindow();
    // The pending command is kept outside the window. Left set, as pickedStepsWaitForTheNextValue
    // may leave it, it would carry over into the next test.
    setPendingCommand(QString());
}

void TestReworks::filletReplacesTheBox()
{
    run(QStringLiteral("бокс 0 0 0 100 100 100"));
    // Kept so that, besides the name, the tag too can be checked to be gone once the fillet has
    // replaced the box.
    const int box = m_editor.facade->lastObjectTag();
    run(QStringLiteral("скруглить Бокс 5"));
    QCOMPARE(last(), result("скруглить", QStringLiteral("Скруглили объект Бокс радиусом 5.")));
    QVERIFY(object(QStringLiteral("Бокс")).IsNull());
    const TDF_Label fillet = object(QStringLiteral("Скругление"));
    QCOMPARE(driverName(fillet), QStringLiteral("Fillet"));
    QVERIFY(!m_editor.facade->objectTags().contains(box));
    // Twelve rounded edges: a box loses its corners, less than its full volume.
    QVERIFY(volume(objectShape(fillet)) < 1e6 - 100);
    // One undo brings the box back.
    run(QStringLiteral("undo"));
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
    QVERIFY(object(QStringLiteral("Скругление")).IsNull());

    // A radius the box cannot take leaves it as it was.
    run(QStringLiteral("скруглить Бокс 80"));
    // Either reply is accepted: the parameters may be refused beforehand, or the kernel may fail.
    // On an edge of 100, two radii of 80 would need 160.
    QVERIFY2(last() == result("скруглить", QStringLiteral("Не удалось скруглить Бокс. Неверные параметры."))
                 || last() == result("скруглить", QStringLiteral("Не смогли скруглить объект. Ошибка системы построения.")),
             qPrintable(last()));
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
    QVERIFY(object(QStringLiteral("Скругление")).IsNull());
    run(QStringLiteral("скруглить Нет 5"));
    QCOMPARE(last(), result("скруглить", QStringLiteral("Не удалось скруглить Нет. Объекта с таким именем не существует.")));
}

void TestReworks::chamferAndHollowBody()
{
    // The seam of the cylinder is passed over; its two rims are cut off.
    run(QStringLiteral("цилиндр 0 0 0 0 0 50 40"));
    // The cylinder is 50 high with a diameter of 40, so a cut 2.5 deep fits on both rims.
    run(QStringLiteral("срез Цилиндр 2.5"));
    QCOMPARE(last(), result("срез", QStringLiteral("Срезали объект Цилиндр. Глубина среза 2.5.")));
    QCOMPARE(driverName(object(QStringLiteral("Срез"))), QStringLiteral("Chamfer"));
    QVERIFY(object(QStringLiteral("Цилиндр")).IsNull());

    // A tray: the top face goes, the walls grow inwards.
    run(QStringLiteral("бокс 0 0 0 100 100 50"));
    run(QStringLiteral("впадина Бокс 5"));
    QCOMPARE(last(), result("впадина", QStringLiteral("Построили впалое тело по объекту Бокс с толщиной стенок 5.")));
    const TDF_Label tray = object(QStringLiteral("Впадина"));
    QCOMPARE(driverName(tray), QStringLiteral("Hollowed"));
    // The walls take 5 from each of four sides but only from the bottom in height, since the top
    // is open: 500000 - 90·90·45 = 500000 - 364500 = 135500.
    QVERIFY(qAbs(volume(objectShape(tray)) - (100.0 * 100 * 50 - 90.0 * 90 * 45)) < 1.0);
    // A body without a planar face above -1 is refused and stays.
    run(QStringLiteral("сфера 0 0 0 10"));
    run(QStringLiteral("впадина Сфера 1"));
    QCOMPARE(last(), result("впадина", QStringLiteral("Не смогли построить впалое тело. Ошибка системы построения.")));
    QVERIFY(!object(QStringLiteral("Сфера")).IsNull());
}

void TestReworks::sixFacesSewIntoASolid()
{
    // Each line names a plane and two opposite corners in it. The three pairs are the opposite
    // sides of a cube from 0 to 100.
    for (const char *plane : {"плоскость xy 0 0 0 100 100 0", "плоскость xy 0 0 100 100 100 100",
                              "плоскость xz 0 0 0 100 0 100", "плоскость xz 0 100 0 100 100 100",
                              "плоскость yz 0 0 0 0 100 100", "плоскость yz 100 0 0 100 100 100"})
        run(QString::fromUtf8(plane));
    // The automatic names are read back, not assumed, and go into the command as one list
    // separated by blanks.
    const QStringList faces = m_editor.facade->objectNames();
    QCOMPARE(faces.size(), 6);
    run(QStringLiteral("сшить ") + faces.join(QLatin1Char(' ')));
    QCOMPARE(last(), result("сшить", QStringLiteral("Создали твердое тело по нескольким поверхностям. Имя созданного "
                                                   "объекта: Поверхность")));
    // The six faces are used up: only the sewn object is left in the document.
    QCOMPARE(m_editor.facade->objectNames(), QStringList{QStringLiteral("Поверхность")});
    const TDF_Label solid = object(QStringLiteral("Поверхность"));
    QCOMPARE(driverName(solid), QStringLiteral("Solid"));
    QCOMPARE(objectShape(solid).ShapeType(), TopAbs_SOLID);
    // The signed volume also shows that the sewn faces point outwards; turned inwards they would
    // give -1e6.
    QVERIFY(qAbs(volume(objectShape(solid)) - 1e6) < 1.0);

    // Two faces with one common edge stay a surface; names matching nothing are refused.
    run(QStringLiteral("плоскость xy 0 0 0 100 100 0"));
    run(QStringLiteral("плоскость xz 0 0 0 100 0 100"));
    // The solid made above is still first in the list, so it is skipped and the two new faces
    // remain.
    const QStringList two = m_editor.facade->objectNames().mid(1);
    // This time the names are joined by commas; the command takes either separator.
    run(QStringLiteral("сшить ") + two.join(QLatin1Char(',')));
    QCOMPARE(last(), result("сшить", QStringLiteral("Сшили поверхности. Имя созданного объекта: Поверхность1")));
    // Two faces enclose nothing, so the result is stored as a Face and not as a Solid. Its name
    // gets a 1 because the solid already has the plain one.
    QCOMPARE(driverName(object(QStringLiteral("Поверхность1"))), QStringLiteral("Face"));
    run(QStringLiteral("сшить Нет"));
    QCOMPARE(last(), result("сшить", QStringLiteral("Поверхности не сшиты. Поверхностей с такими именами не "
                                                   "существует: Нет")));
}

void TestReworks::pipeWantsAContour()
{
    run(QStringLiteral("линия 0 0 0 0 0 100"));
    run(QStringLiteral("окружность xy 0 0 0 20"));
    // The path has to be a contour. A single line is refused until the контур command has turned
    // it into one.
    run(QStringLiteral("труба Линия Окрпоплоск"));
    QCOMPARE(last(), result("труба", QStringLiteral("По объекту Линия не можем построить трубу, т.к. он не является "
                                                   "контуром.")));
    run(QStringLiteral("контур Линия"));
    run(QStringLiteral("труба Контур Окрпоплоск"));
    QCOMPARE(last(), result("труба", QStringLiteral("Построили трубу по направляющей Контур. Имя: Труба.")));
    // Nothing but the pipe is left: the line went into the contour, and the contour and the circle
    // into the pipe.
    QCOMPARE(m_editor.facade->objectNames(), QStringList{QStringLiteral("Труба")});
    QCOMPARE(driverName(object(QStringLiteral("Труба"))), QStringLiteral("Pipe"));
    run(QStringLiteral("труба Нет Труба"));
    QCOMPARE(last(), result("труба", QStringLiteral("Трубу не построили. Контура с таким именем не существует: Нет")));
    // A disk swept along its normal and against it: either is a solid with a positive volume.
    for (const QString &line : {QStringLiteral("линия 100 0 0 100 0 100"), QStringLiteral("линия 200 0 100 200 0 0")}) {
        run(line);
        run(QStringLiteral("контур Линия"));
        // The second word of the line command is its X, 100 or 200, so the disk lies on the line's
        // own axis. At Z 0 it sits at the start of the first line and at the end of the second.
        run(QStringLiteral("диск xy %1 0 0 20").arg(line.section(QLatin1Char(' '), 1, 1)));
        // The disk was built last, so its automatic name is the last in the list.
        run(QStringLiteral("труба Контур ") + m_editor.facade->objectNames().last());
        QVERIFY2(last().contains(QStringLiteral("Построили трубу")), qPrintable(last()));
        const TopoDS_Shape pipe = objectShape(object(m_editor.facade->objectNames().last()));
        QVERIFY(BRepCheck_Analyzer(pipe).IsValid());
        // The 20 given for the disk is a diameter: π·10²·100 is about 31416. A pipe turned inside
        // out would have the negative value and fail.
        QVERIFY2(qAbs(volume(pipe) - M_PI * 10 * 10 * 100) < 1.0, qPrintable(QString::number(volume(pipe))));
    }
}

void TestReworks::blockOfBodiesNotOfGroups()
{
    run(QStringLiteral("бокс 0 0 0 10 10 10"));
    run(QStringLiteral("цилиндр 20 0 0 20 0 10 5"));
    run(QStringLiteral("блок Бокс,Цилиндр"));
    QCOMPARE(last(), result("блок", QStringLiteral("Построили блок. Имя: Блок")));
    QCOMPARE(m_editor.facade->objectNames(), QStringList{QStringLiteral("Блок")});
    const TopoDS_Shape block = objectShape(object(QStringLiteral("Блок")));
    QCOMPARE(block.ShapeType(), TopAbs_COMPOUND);
    // The box gives 1000 and the cylinder of diameter 5 gives π·2.5²·10, about 196.3, so the block
    // keeps both bodies whole.
    QVERIFY(qAbs(volume(block) - (1000 + M_PI * 2.5 * 2.5 * 10)) < 1.0);
    run(QStringLiteral("группа Блок"));
    run(QStringLiteral("блок Группа"));
    // A group is answered like a name that does not exist; only bodies can go into a block.
    QCOMPARE(last(), result("блок", QStringLiteral("Блок не построен. Объектов с такими именами не существует: Группа")));
}

void TestReworks::pickedStepsWaitForTheNextValue()
{
    // The steps come from the commands' descriptions: what is picked first, then next.
    run(QStringLiteral("труба"));
    // The words typed so far are kept as the pending command until the remaining values arrive.
    QCOMPARE(pendingCommand(), QStringLiteral("труба"));
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Выберите контур для покрытия: "));
    run(QStringLiteral("труба Контур"));
    // No object called Контур exists in this window. The name is only collected here and not yet
    // looked up.
    QCOMPARE(pendingCommand(), QStringLiteral("труба Контур"));
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Имена объектов: "));
    run(QStringLiteral("сшить"));
    // A new command word takes the place of the unfinished one, and the prompt comes from the mode
    // its description starts in.
    QCOMPARE(m_editor.frame.prompt, QString::fromUtf8(interactionMode(Mode::SurfacesToSew)->prompt));
    // A fillet typed without its radius asks for it; a cancelled dialog builds nothing.
    run(QStringLiteral("бокс 0 0 0 10 10 10"));
    brvtest::DialogAnswerer answerer;
    // The answers are used in order: the first dialog is cancelled, the second gets the radius 2.
    // count() shows that each unfinished line opened exactly one dialog.
    answerer.reject().input(QStringLiteral("2"));
    run(QStringLiteral("скруглить Бокс"));
    QCOMPARE(answerer.count(), 1);
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
    run(QStringLiteral("скруглить Бокс"));
    QCOMPARE(answerer.count(), 2);
    QCOMPARE(last(), result("скруглить", QStringLiteral("Скруглили объект Бокс радиусом 2.")));
    QVERIFY(MacroAnalizer::commandAvailable(QStringLiteral("fillet")));
    QVERIFY(commands::find(QStringLiteral("сшить")));
}

void TestReworks::threadsLongAndShort_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("refusal"); // empty: built
    // Builds the refusal expected for a length, which is passed as text so that it appears in the
    // reply exactly as written in the row.
    const auto crossing = [](const char *length) {
        return QStringLiteral("Резьбу не построили: при длине %1 её витки накладываются друг на друга, и тело "
                              "пересекает само себя.")
            .arg(QString::fromLatin1(length));
    };
    QTest::newRow("short") << 10.0 << QString();
    QTest::newRow("a millimetre") << 1.0 << QString();
    // The loft's turns cross although the profile does not yet wind over itself.
    QTest::newRow("turns crossing, negative volume") << 15.0 << crossing("15");
    QTest::newRow("turns crossing, positive volume") << 20.0 << crossing("20");
    // The profile winds over itself: refused before the kernel builds anything.
    QTest::newRow("a profile over itself") << 100.0 << crossing("100");
    QTest::newRow("300 mm") << 300.0 << crossing("300");
    QTest::newRow("200 m") << 200000.0 << crossing("200000");
}

// A thread is built as a solid, valid, whose faces do not cross and whose volume is
// positive, within its bounds; otherwise it is refused saying why and nothing is made.
void TestReworks::threadsLongAndShort()
{
    QFETCH(double, length);
    QFETCH(QString, refusal);
    int tag = -1;
    const TDF_Label root = m_editor.facade->rootLabel();
    // Both ends are the same point, so there is no axis to build along. The tag starts at -1 to
    // show that a refusal leaves it untouched.
    QCOMPARE(CarvingCommand().createCarving(tag, root, 1, 2, 3, 1, 2, 3, 9.9, 10.5, "T", Appearance()),
             QStringLiteral("По таким координатам резьбу не строим: X1 1 Y1 2 Z1 3; X2 1 Y2 2 Z2 3"));
    QCOMPARE(tag, -1);
    const QString log = CarvingCommand().createCarving(tag, root, 0, 0, 0, 0, 0, length, 9.9, 10.5, "T",
                                                       Appearance());
    // A refused length ends the test here, after checking that no tag was handed out; the checks
    // below need a built shape.
    if (!refusal.isEmpty()) {
        QCOMPARE(log, refusal);
        QCOMPARE(tag, -1);
        return;
    }
    QVERIFY2(log.startsWith(QStringLiteral("Построили резьбу по координатам: X1 0 Y1 0 Z1 0; X2 0 Y2 0 Z2 ")),
             qPrintable(log));
    const TopoDS_Shape thread = objectShape(objectLabel(root, tag));
    QVERIFY(BRepCheck_Analyzer(thread).IsValid());
    // Validity alone does not settle the orientation, so the signed volume is checked as well.
    QVERIFY2(volume(thread) > 1.0, qPrintable(QString::number(volume(thread))));
    Bnd_Box box;
    // The box is computed from the exact geometry, without triangulation or shape tolerances. A
    // looser box could exceed the margin of 0.1 used below.
    BRepBndLib::AddOptimal(thread, box, Standard_False, Standard_False);
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    box.Get(x0, y0, z0, x1, y1, z1);
    // Across the axis the limit is the outer value 10.5 plus 0.1; along it the thread has to stay
    // between 0 and its length, with the same margin.
    QVERIFY(x0 > -10.6 && x1 < 10.6 && y0 > -10.6 && y1 < 10.6 && z0 > -0.1 && z1 < length + 0.1);
}

QTEST_MAIN(TestReworks)
#include "tst_reworks.moc"
