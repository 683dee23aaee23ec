// The surface, Boolean, group, transform, material, attribute, query, view and document
// functions of the macro language, run as macros by the real engine on real documents.

#include <QtTest>

#include "scriptfixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/wallcommand.h"
#include "editor/script/measurecommand.h"
#include "editor/script/scriptsupport.h"

#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <AIS_Shape.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <TDF_ChildIterator.hxx>
#include <TPrsStd_AISPresentation.hxx>

using brvtest::DialogAnswerer;

// Most tests run a short macro through result() and compare the one history line it gives back, so
// a single string carries several checks. Earlier lines are looked up in f.frame.history, and what
// a macro cannot tell, such as colours and shown shapes, is read from the document itself.
class TestObjectFunctions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        f.start();
        registerInteriorBuilders();
    }
    void cleanupTestCase() { f.stop(); }
    // Each test and each data row starts on a new document, so short names like 'a' and 'b' can be
    // used again. Inside one test the document stays, and later macros build on the objects of
    // earlier ones.
    void init() { f.newDocument(); }

    void measuringABox();
    void queriesOfCurves();
    void queryErrors_data();
    void queryErrors();
    void angleWritesItsLine();
    void booleansKeepTheFirstBody();
    void faceUsesUpItsPath();
    void reworksUseUpTheirBodies_data();
    void reworksUseUpTheirBodies();
    void sectionsAndHoles();
    void copyingTransforms();
    void transformsInPlace();
    void groupsAndAttributes();
    void eraseGoesThroughDelete();
    void cuttingShapeChecks();
    void setMaterialForms();
    void savedocFailureReachesTheScript();
    void appendAndCloseDocument();
    void viewsOfADocumentWindow();
    void viewsWithoutDocument();
    void newSaveCloseLoad();
    void reopenedDocumentShowsItsLooks_data();
    void reopenedDocumentShowsItsLooks();
    void modellingShowsItsResultWhenTheRunLooks();
    void gabaritOfTheExactShape();

private:
    // Runs the program and gives the history line it wrote last before the run's own line.
    QString result(const QString &program)
    {
        // Message boxes are answered with Ok while the program runs, as an open one would block
        // the test. If the run fails, the box texts go into the returned string, so the failed
        // comparison shows the cause.
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        const bool ran = f.run(program);
        if (!ran)
            return QStringLiteral("FAILED: ") + answers.texts().join("#");
        // The last entry is the line the run adds about itself, so the wanted one is second from
        // the end. A call that writes its own line after history() would take that place, which is
        // why programs end with history().
        return f.frame.history.value(f.frame.history.size() - 2);
    }
    double wallVolume();
    ScriptFixture f;
};

void TestObjectFunctions::measuringABox()
{
    // The box of 10 x 20 x 30 has the area 2*(200+300+600) = 2200 and the volume 6000; a line has
    // a volume of 0. Unlike the measures, driver() answers an unknown name with an empty string
    // and does not throw.
    QCOMPARE(result("box(0,0,0,10,20,30,'b'); line(0,0,0,10,0,0,'l');"
                    "history([area('b'), volume('b'), getgabarit('b').join(','), driver('b'), length('l'),"
                    " volume('l'), driver('nobody') === ''].join(' '));"),
             QStringLiteral("2200 6000 0,0,0,10,20,30 Box 10 0 true"));
    // A name that names nothing has no measure: 0 would read as an empty body.
    for (const char *measure : {"length", "area", "volume"})
        QCOMPARE(result(QStringLiteral("try { %1('nobody'); history('measured'); } catch (e) { history(e.message); }")
                            .arg(QLatin1String(measure))),
                 QStringLiteral("Объект с именем nobody не найден."));
}

void TestObjectFunctions::queriesOfCurves()
{
    QCOMPARE(result("line(1,2,3,4,5,6,'l'); history(getlinegeo('l').join(','));"), QStringLiteral("1,2,3,4,5,6"));
    QCOMPARE(result("line(0,0,0,10,0,0,'l0'); history(getcontrolpnts('l0').join(','));"), QStringLiteral("0,0,0,10,0,0"));
    // A line gives two points of three numbers, and a rectangle is four lines: 4 * 6 = 24.
    QCOMPARE(result("rectangle(0,0,0,10,10,0,'r'); history(getcontrolpnts('r').length);"), QStringLiteral("24"));
    // The centre of the arc is computed from its points, so it is rounded to keep floating-point
    // noise out of the text.
    QCOMPARE(result("circle2(5,6,7,5,6,8,10,'c'); arc2(0,0,0,10,0,0,0,10,0,'a');"
                    "history(getcirlecenter('c').join(',') + ' ' + getcirlecenter('a').map(Math.round).join(','));"),
             QStringLiteral("5,6,7 0,0,0"));
    // Crossing lines give the crossing; skew ones the first line's point nearest to the second.
    QCOMPARE(result("line(0,0,0,10,0,0,'ia'); line(5,-5,0,5,5,0,'ib'); line(3,5,7,3,10,7,'is');"
                    "history(intpoint('ia','ib').map(Math.round).join(',') + ' ' + intpoint('ia','is').map(Math.round).join(','));"),
             QStringLiteral("5,0,0 3,0,0"));
    QCOMPARE(result("line(0,0,0,10,0,0,'ta'); line(10,0,0,10,5,0,'tb'); history(intpoint('ta','tb').join(','));"),
             QStringLiteral("10,0,0")); // touching ends meet
    // The sides 3 and 4 give 5. With the sixth number left out the answer is NaN, not an
    // exception.
    QCOMPARE(result("history(distance(0,0,0,3,4,0) + ' ' + isNaN(distance(0,0,0,3,4)));"), QStringLiteral("5 true"));
    // Each entry describes one edge of the path: its kind first, then six more values, 7 in all.
    // An unknown name gives an empty list and no exception.
    QCOMPARE(result("line(0,0,0,10,0,0,'l1'); line(10,0,0,10,10,0,'l2'); path('l1 l2','k'); var d = DumpPath('k');"
                    "history(d.length + ' ' + d[0][0] + ' ' + d[0].length + ' ' + DumpPath('nobody').length);"),
             QStringLiteral("2 Line 7 0"));
}

// Each row is one call and the start of the message it must throw. The names b, l and g are made
// by queryErrors(): a box, a line and a group that holds just a point and so has no shape.
void TestObjectFunctions::queryErrors_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("linegeo of a box") << "getlinegeo('b')" << "Указанный объект b не является линией.";
    QTest::newRow("centre of a line") << "getcirlecenter('l')" << "Указанный объект l не является окружностью.";
    QTest::newRow("unknown") << "getgabarit('nobody')" << "Объект с именем nobody не найден.";
    QTest::newRow("no shape") << "getcontrolpnts('g')" << "В указанном объекте g не содержится графической информации.";
    // intpoint() is tried with the bad name in either place, since each argument is looked up and
    // checked on its own.
    QTest::newRow("intpoint first") << "intpoint('nobody', 'l')" << "Объект с именем nobody не найден.";
    QTest::newRow("intpoint second") << "intpoint('l', 'nobody')" << "Объект с именем nobody не найден.";
    QTest::newRow("intpoint with a group") << "intpoint('l', 'g')"
                                           << "В указанном объекте g не содержится графической информации.";
    QTest::newRow("intpoint of a group") << "intpoint('g', 'l')"
                                         << "В указанном объекте g не содержится графической информации.";
    QTest::newRow("intpoint usage") << "intpoint(1, 'l')" << "Не хватает параметров для вычисления точек пересечения";
    QTest::newRow("area usage") << "area()" << "Не хватает параметров для вычисления площади тела";
    QTest::newRow("driver usage") << "driver(5)" << "Не хватает имени объекта для получения драйвера";
}

void TestObjectFunctions::queryErrors()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    // If the call does not throw, 'none' is written, which matches no expected message, so a call
    // that wrongly succeeds fails the row.
    const QString line = result("box(0,0,0,1,1,1,'b'); line(0,0,0,1,0,0,'l'); point(5,5,5,'p'); group('p','g');"
                                "try { " + call + "; history('none'); } catch (e) { history(e.message); }");
    // Only the start is compared, because some messages go on with a second line that names the
    // command.
    QVERIFY2(line.startsWith(message), qPrintable(line));
}

void TestObjectFunctions::angleWritesItsLine()
{
    // The first point is the vertex: from (0,0,0) the directions to (1,0,0) and (0,1,0) are 90
    // degrees apart, while at either of the other two points the angle would be 45.
    QCOMPARE(result("history(angle(0,0,0,1,0,0,0,1,0) + ' ' + angle(0,0,0,1,0,0,-1,0,0));"), QStringLiteral("90 180"));
    QVERIFY(f.frame.history.contains(QStringLiteral("Команда: угол\nРезультат: Измеренный угол 90 градуса(ов)")));
    // The first two points are the same, so there is no direction to measure. The call gives 0 and
    // reports the failure in the history, and the script goes on.
    QCOMPARE(result("history('a' + angle(0,0,0,0,0,0,1,1,1));"), QStringLiteral("a0"));
    QVERIFY(f.frame.history.contains(QStringLiteral("Команда: угол\nРезультат: Не удалось измерить угол. Некорректные точки.")));
}

// The result of a Boolean replaces the shape of the first body, and no new object appears. In the
// case with two bodies named C, the boxes 0..10 and 5..15 join to 15 * 10 * 10 = 1500; taking the
// same body twice would give 1000.
void TestObjectFunctions::booleansKeepTheFirstBody()
{
    // The cubes of side 100 share a corner of side 50, so the cut leaves 1000000 - 125000 =
    // 875000. B keeps its volume, and Last() gives the same name as before.
    QCOMPARE(result("box(0,0,0,100,100,100,'A'); box(50,50,50,150,150,150,'B'); var before = Last();"
                    "cut('A','B'); history(Math.round(volume('A')) + ' ' + Math.round(volume('B')) + ' ' + (Last() == before));"),
             QStringLiteral("875000 1000000 true"));
    // The cut body still has the driver it was made with; only its shape is new.
    QCOMPARE(driverName(f.object("A")), QStringLiteral("Box"));
    // Two bodies of one name: the newer one is the second body.
    QCOMPARE(result("box(0,0,0,10,10,10,'C'); box(5,0,0,15,10,10,'C'); fuse('C','C'); history(Math.round(volume('C')));"),
             QStringLiteral("1500"));
    QVERIFY(result("try { common('C','nobody'); } catch (e) { history('E ' + e.message); }").startsWith("E "));
}

void TestObjectFunctions::faceUsesUpItsPath()
{
    // The second face() must throw, because the first one removed the path. result() gives back
    // just that last line, so the line written before it is looked up in the history below.
    QCOMPARE(result("line(0,0,0,10,0,0,'l1'); line(10,0,0,10,10,0,'l2'); line(10,10,0,0,0,0,'l3');"
                    "path('l1 l2 l3','k'); face('k','f'); history(Last() + ' ' + driver('f') + ' ' + driver('k'));"
                    "try { face('k','again'); } catch (e) { history('E ' + (e.message.length > 0)); }"),
             QStringLiteral("E true"));
    // contains() compares whole entries, so the blank at the end counts: it shows that driver('k')
    // was empty.
    QVERIFY(f.frame.history.contains(QStringLiteral("f Face ")));
    QVERIFY(f.object("k").IsNull());
    // The index of names must drop the path together with its object, or Last() could still give a
    // name that no longer exists.
    QVERIFY(!scriptObjectNames().contains("k"));
}

// Failing rows catch the exception and write its message, and leave the builder line empty, which
// skips that check. The written text is compared as a beginning, so a row can stop before values
// it does not fix.
void TestObjectFunctions::reworksUseUpTheirBodies_data()
{
    // A macro, what it writes last with history() and the history line of the builder.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("builderLine");
    QTest::newRow("fillet") << "box(0,0,0,100,100,100,'Box1'); fillet('Box1',5,'F');"
                               "history(Last() + ' ' + driver('F') + ' ' + (driver('Box1') == ''));"
                            << "F Fillet true" << "Скруглили объект Box1 радиусом 5.";
    // A radius of 50 cannot fit a cube of side 10. Last() still gives Box1, so a failed rework
    // adds nothing to the index.
    QTest::newRow("fillet too large") << "box(0,0,0,10,10,10,'Box1');"
                                         "try { fillet('Box1',50,'F'); } catch (e) { history(Last() + ' ' + e.message); }"
                                      << "Box1 Не" << "";
    QTest::newRow("fillet usage") << "try { fillet('Box1'); } catch (e) { history(e.message); }"
                                  << "Не хватает параметров для построения скругления\nКоманда fillet." << "";
    QTest::newRow("chamfer") << "cylinder(0,0,0,0,0,50,40,'C'); chamfer('C',2,'S'); history(driver('S'));"
                             << "Chamfer" << "Срезали объект C. Глубина среза 2.";
    // The walls take 5 on four sides and on one end, and the other end stays open: 100*100*50 -
    // 90*90*45 = 500000 - 364500 = 135500. A closed hollow would have an inner height of 40.
    QTest::newRow("hollowed") << "box(0,0,0,100,100,50,'B'); hollowed('B',5,'H'); history(Math.round(volume('H')));"
                              << "135500" << "Построили впалое тело по объекту B с толщиной стенок 5.";
    // A bare line is refused as a guide; the next row wraps the same line in a path and succeeds.
    QTest::newRow("pipe of a line") << "line(0,0,0,0,0,100,'L1'); circle('xy',0,0,0,20,'O');"
                                       "try { pipe('L1','O','P'); } catch (e) { history(e.message); }"
                                    << "По объекту L1 не можем построить трубу, т.к. он не является контуром." << "";
    // The guide and the profile are both used up: their two driver names joined together are
    // empty.
    QTest::newRow("pipe") << "line(0,0,0,0,0,100,'L1'); path('L1','K'); circle('xy',0,0,0,20,'O'); pipe('K','O','P');"
                             "history(Last() + ' ' + driver('P') + ' ' + (driver('K') + driver('O') == ''));"
                          << "P Pipe true" << "Построили трубу по направляющей K. Имя: P.";
    QTest::newRow("thread") << "carving(0,0,0,0,0,10,9.9,10.5,'T'); history(Last() + ' ' + driver('T'));"
                            << "T Carving" << "Построили резьбу по координатам: X1 0 Y1 0 Z1 0; X2 0 Y2 0 Z2 10";
    // This has the same radii as the row before, but a length of 300 instead of 10, and is refused
    // as a body that would cross itself.
    QTest::newRow("thread whose turns cross") << "try { carving(0,0,0,0,0,300,9.9,10.5,'T'); } catch (e) { history(e.message); }"
                                              << "Резьбу не построили: при длине 300 её витки накладываются друг на друга, "
                                                 "и тело пересекает само себя." << "";
    // Both ends of the axis are the same point, so the thread has no direction.
    QTest::newRow("thread P1 = P2") << "try { carving(1,2,3,1,2,3,1,2,'T'); } catch (e) { history(e.message); }"
                                    << "По таким координатам резьбу не строим: X1 1 Y1 2 Z1 3; X2 1 Y2 2 Z2 3" << "";
    // A group that exists but has no body is reported in the same words as a name that was not
    // found.
    QTest::newRow("block of a group") << "point(0,0,0,'p'); group('p','G1');"
                                         "try { block('G1','B'); } catch (e) { history(e.message); }"
                                      << "Блок не построен. Объектов с такими именами не существует: G1" << "";
    // Two unit cubes that do not touch keep their volumes in the block, which gives 2.
    QTest::newRow("block") << "box(0,0,0,1,1,1,'a'); box(5,0,0,6,1,1,'b'); block('a,b','B');"
                              "history(Last() + ' ' + driver('B') + ' ' + Math.round(volume('B')));"
                           << "B Block 2" << "Построили блок. Имя: B";
    // An object of the wrong kind does not stop the build. The line is passed over with a note and
    // stays in the document, while the points are used up. The note and the success line form one
    // history entry, so they are expected as one string.
    QTest::newRow("plane through points") << "point(0,0,5,'p1'); point(100,0,5,'p2'); point(100,100,5,'p3');"
                                             "point(0,100,5,'p4'); line(0,0,0,1,1,1,'l');"
                                             "facefrpoints('p1 p2 p3 p4 l','F'); history(Last() + ' ' + driver('F') + ' '"
                                             "+ (driver('p1') == '') + ' ' + driver('l'));"
                                          << "F Face true Line"
                                          << "Объект l не является точкой, по нему покрытие не строим.\nПостроили "
                                             "покрытие. Имя: F";
    // Thirteen numbers make four points and one left over; the last 7 completes no triple and must
    // not make the call fail.
    QTest::newRow("surface through coordinates") << "facefrpoints([0,0,1, 10,0,2, 10,10,3, 0,10,4, 7],'G');"
                                                    "history(Last() + ' ' + driver('G'));"
                                                 << "G Face" << "Построили покрытие. Имя: G";
    QTest::newRow("facefrpoints usage") << "try { facefrpoints(5,'F'); } catch (e) { history(e.message); }"
                                        << "Не хватает параметров для построения поверхности\nКоманда facefrpoints." << "";
    QTest::newRow("splines, style 4") << "spline([0,0,0,50,10,0,100,0,0],'s1'); spline([0,100,0,50,90,0,100,100,0],'s2');"
                                         "try { facefrsplines('s1 s2',4,'F'); } catch (e) { history(e.message); }"
                                      << "Неизвестный тип скругления поверхности по сплайнам 4, необходимо указать "
                                         "значение от 1 до 3" << "";
    QTest::newRow("splines") << "spline([0,0,0,50,10,0,100,0,0],'s1'); spline([0,100,0,50,90,0,100,100,0],'s2');"
                                "facefrsplines('s1,s2',2,'F'); history(Last() + ' ' + driver('F') + ' ' + driver('s1'));"
                             << "F Face " << "Построили покрытие. Имя: F";
    // The two blanks in the expected text show that b1 was used up. Each middle point is a control
    // point 10 off the straight edge and takes 10*100/3, about 333, from the square of 10000, so
    // the area is near 9333. Curves running through those points would leave about 8667 and miss
    // the range.
    QTest::newRow("two Bezier curves") << "bezier([0,0,0,50,10,0,100,0,0],'b1'); bezier([0,100,0,50,90,0,100,100,0],'b2');"
                                          "facefrbeziers('b1 b2',1,'F'); history(Last() + ' ' + driver('F') + ' ' + driver('b1')"
                                          "+ ' ' + (area('F') > 9000 && area('F') < 10000));"
                                       << "F Face  true" << "Построили покрытие. Имя: F";
    // The four curves run head to tail around a square. The expected text ends before the last
    // number of the extent, so the height of the surface is left open.
    QTest::newRow("four Bezier curves around") << "bezier([0,0,0,50,0,10,100,0,0],'b1'); bezier([100,0,0,100,50,10,100,100,0],'b2');"
                                                  "bezier([100,100,0,50,100,10,0,100,0],'b3'); bezier([0,100,0,0,50,10,0,0,0],'b4');"
                                                  "facefrbeziers('b1,b2,b3,b4',3,'F'); var g = getgabarit('F');"
                                                  "history(Last() + ' ' + driver('F') + ' ' + driver('b3') + ' '"
                                                  "+ g.map(Math.round).join(','));"
                                               << "F Face  0,0,0,100,100," << "Построили покрытие. Имя: F";
    // The third curve ends at (0,90,0) and the first starts at (0,0,0), so the outline has a gap.
    // The row with two curves shows that a pair need not form a closed outline.
    QTest::newRow("Bezier curves not closed") << "bezier([0,0,0,50,0,10,100,0,0],'b1'); bezier([100,0,0,100,50,10,100,100,0],'b2');"
                                                 "bezier([100,100,0,50,100,10,0,90,0],'b3');"
                                                 "try { facefrbeziers('b1 b2 b3',2,'F'); } catch (e) { history(e.message); }"
                                              << "Не смогли построить поверхность по 3 кривым Безье, т.к. контур этих кривых не замкнутый"
                                              << "";
    // The spline is passed over with a note and kept, and the two remaining Bezier curves are
    // enough for a surface.
    QTest::newRow("a spline for a Bezier curve") << "spline([0,0,0,50,10,0,100,0,0],'s1'); bezier([0,100,0,50,90,0,100,100,0],'b2');"
                                                    "bezier([0,50,0,50,40,0,100,50,0],'b3');"
                                                    "facefrbeziers('s1 b2 b3',2,'F'); history(Last() + ' ' + driver('s1'));"
                                                 << "F Spline"
                                                 << "Объект s1 не является кривой Безье, по нему покрытие не строим.\n"
                                                    "Построили покрытие. Имя: F";
    QTest::newRow("sewing nothing") << "try { sewing('', 'S'); } catch (e) { history(e.message); }"
                                    << "Поверхности не сшиты. Поверхностей с такими именами не существует: " << "";
}

void TestObjectFunctions::reworksUseUpTheirBodies()
{
    QFETCH(QString, program);
    QFETCH(QString, written);
    QFETCH(QString, builderLine);
    const QString line = result(program);
    // replace() turns a backslash followed by n into a line break; rows that already hold real
    // line breaks go through unchanged. It works on the local copy that QFETCH made.
    QVERIFY2(line.startsWith(written.replace(QStringLiteral("\\n"), QStringLiteral("\n"))), qPrintable(line));
    // The builder's line must be a complete history entry, not a part of one, because contains()
    // on a string list looks for equal strings.
    if (!builderLine.isEmpty())
        QVERIFY2(f.frame.history.contains(builderLine.replace(QStringLiteral("\\n"), QStringLiteral("\n"))),
                 qPrintable(f.frame.history.join('|')));
}

void TestObjectFunctions::sectionsAndHoles()
{
    // A section makes a new object and leaves both bodies as they were. The second call also
    // passes a colour with parts outside 0..255, which is checked below.
    QCOMPARE(result("box(0,0,0,10,10,10,'A'); box(5,5,5,15,15,15,'B'); section('A','B','s1');"
                    "section('A','B','s2',256,-1,300); history(Last(2) + ' ' + driver('s1') + ' ' + driver('A'));"),
             QStringLiteral("s2 s1 Bool Box"));
    int r, g, b;
    objectColour(f.object("s1"), &r, &g, &b);
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({0, 0, 0}));
    objectColour(f.object("s2"), &r, &g, &b);
    // Colour parts wrap at 256: 256 becomes 0, -1 becomes 255 and 300 becomes 44. The first
    // section, given no colour, is black.
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({0, 255, 44}));

    // The 20 of circle() is a diameter, so the hole takes pi * 10 * 10 from the face: 10000 -
    // 314.16 rounds to 9686. The face is changed in place, as Last() gives the same name, and the
    // path of the hole is used up.
    QCOMPARE(result("rectangle(0,0,0,100,100,0,'r'); path('r','k'); face('k','f'); var before = Last();"
                    "circle('xy', 50,50,0, 20, 'c'); path('c','hole'); holeonface('f','hole');"
                    "history((Last() == before) + ' ' + driver('hole') + '|' + Math.round(area('f')));"),
             QStringLiteral("true |") + QString::number(qRound(10000 - 3.14159265358979 * 100)));
}

void TestObjectFunctions::copyingTransforms()
{
    // Several names give an array with the names of the copies, in the order asked for. Last()
    // gives a1 here, so it must not be taken for the last entry of that array.
    QCOMPARE(result("box(0,0,0,10,10,10,'a'); box(20,0,0,30,10,10,'b'); var r = move('a,b', 0,0,50, true);"
                    "history((r instanceof Array) + ' ' + r.length + ' ' + r[0] + ' ' + r[1] + ' ' + Last());"),
             QStringLiteral("true 2 a1 b1 a1"));
    // One name gives a plain string, not an array. The copy is called a2 because a1 already
    // exists.
    QCOMPARE(result("var one = move('a', 0,0,100, true); history(one + ' ' + getgabarit(one)[2]);"),
             QStringLiteral("a2 100"));
    // Six numbers and no eighth argument: the vector form with (0,0,0) and copy flag 10.
    QCOMPARE(result("var c = move('b', 0,0,0, 10,0,0); history(c + ' ' + getgabarit(c)[0]);"), QStringLiteral("b2 20"));
    // With false as the eighth argument the six numbers are a start and an end point: b itself
    // moves by 10, from 20 to 30.
    QCOMPARE(result("move('b', 0,0,0, 10,0,0, false); history(getgabarit('b')[0]);"), QStringLiteral("30"));
    // Names that match nothing are a failure, with or without a copy.
    QCOMPARE(result("try { move('nobody', 1,0,0, true); } catch (e) { history('E ' + e.message); }"),
             QStringLiteral("E Ничего не сделали. Не найдено ни одного объекта с именами: nobody."));
    QCOMPARE(result("try { move('nobody', 1,0,0); history('moved'); } catch (e) { history('E ' + e.message); }"),
             QStringLiteral("E Ничего не сделали. Не найдено ни одного объекта с именами: nobody."));
    // The factor must be a number; the string '2' is refused, not converted. Only the first line
    // of the message is compared.
    QCOMPARE(result("try { scale('a', 0,0,0,'2'); } catch (e) { history(e.message.split('\\n')[0]); }"),
             QStringLiteral("Не хватает параметров для масштабирования"));
}

void TestObjectFunctions::transformsInPlace()
{
    // A quarter turn about Z takes (x, y) to (-y, x), so 0..10 by 0..20 becomes -20..0 by 0..10.
    // The extent lists the three minimums and then the three maximums, hence the indexes 0, 1, 3
    // and 4.
    QCOMPARE(result("box(0,0,0,10,20,30,'a'); rotate('a', 0,0,0, 0,0,1, 90, false);"
                    "var g = getgabarit('a'); history([Math.round(g[0]), Math.round(g[1]), Math.round(g[3]), Math.round(g[4])].join(','));"),
             QStringLiteral("-20,0,0,10"));
    // The three numbers after the point are the normal of the mirror plane: x from -20..0 becomes
    // 0..20. A mirror about the X axis would leave x alone.
    QCOMPARE(result("mirror('a', 0,0,0, 1,0,0, false); var g = getgabarit('a'); history(Math.round(g[0]) + ',' + Math.round(g[3]));"),
             QStringLiteral("0,20"));
    // A factor of 2 multiplies the volume by 2*2*2, so 6000 becomes 48000.
    QCOMPARE(result("scale('a', 0,0,0, 2); history(Math.round(volume('a')));"), QStringLiteral("48000"));
    // Moving one member moves its whole group: n was not named, but it rises by 5 together with m.
    QCOMPARE(result("box(0,0,0,10,10,10,'m'); box(20,0,0,30,10,10,'n'); group('m n','g'); move('m', 0,0,5);"
                    "history(getgabarit('n')[2]);"),
             QStringLiteral("5"));
}

void TestObjectFunctions::groupsAndAttributes()
{
    // A group made without a name is really called "undefined" and can be addressed by that word.
    // GroupNames() of one member lists the other member and the group too, and an unknown name
    // gives an empty list.
    QCOMPARE(result("box(0,0,0,1,1,1,'a'); box(2,0,0,3,1,1,'b'); group('a,b'); history(Last() + ' ' + GroupNames('a').join(',')"
                    " + ' ' + GroupNames('nobody').length + ' ' + driver('undefined'));"),
             QStringLiteral("undefined b,a,undefined 0 Group"));
    QCOMPARE(result("try { group('zz yy', 'g2'); } catch (e) { history(e.message); }"),
             QStringLiteral("Группу не построили. Нет подходящих объектов для включения в группу среди: zz yy"));
    QCOMPARE(result("history(CreateAttrib('undefined', 'Цвет', 3, 'синий'));"), QStringLiteral("true"));
    const QVector<UserAttribute> attributes = userAttributes(f.object("undefined"));
    QCOMPARE(attributes.size(), 1);
    QCOMPARE(attributes.first().name, QStringLiteral("Цвет"));
    QCOMPARE(attributes.first().value.toString(), QStringLiteral("синий"));
    // Only a group can carry a user attribute; being a member of one, as a is, does not count.
    QCOMPARE(result("try { CreateAttrib('a', 'x', 3, 1); } catch (e) { history(e.message); }"),
             QStringLiteral("Объект a не является группой.\nНе смогли создать пользовательский атрибут x."));
    QCOMPARE(result("try { CreateAttrib('a', 'x', 3); } catch (e) { history(e.message.split('\\n')[0]); }"),
             QStringLiteral("Не хватает параметров для присвоения атрибута объекту"));
}

// Adds up the volumes of the walls that lie directly under the main label, so a test can tell an
// opening that was cut from one that was closed without knowing which label holds the wall.
double TestObjectFunctions::wallVolume()
{
    double sum = 0.0;
    for (TDF_ChildIterator it(f.document->Main()); it.More(); it.Next()) {
        if (driverName(it.Value()) != QLatin1String("Wall"))
            continue;
        // VolumeProperties() adds to what the object already holds, so each wall needs a new one;
        // a shared one would count earlier walls again.
        GProp_GProps props;
        BRepGProp::VolumeProperties(objectShape(it.Value()), props);
        sum += props.Mass();
    }
    return sum;
}

void TestObjectFunctions::eraseGoesThroughDelete()
{
    // Erasing nothing counts as a failure: the message with the count 0 arrives as an exception,
    // while a successful erase writes its count to the history.
    QCOMPARE(result("try { erase('nobody'); } catch (e) { history(e.message); }"), QStringLiteral("Удалили 0 объекта(ов)."));
    // A member names its whole tree; the index loses every entry of what went.
    QCOMPARE(result("box(0,0,0,1,1,1,'ea'); box(2,0,0,3,1,1,'eb'); box(4,0,0,5,1,1,'ec'); box(6,0,0,7,1,1,'ed');"
                    "group('ea eb','eg'); erase('ec,ea'); history(Last(10));"),
             QStringLiteral("ed"));
    QCOMPARE(f.lastHistory().left(9), QStringLiteral("Выполнили"));
    // The box ec is one object and the group eg with both its members is the other, so the count
    // is 2 although three boxes went.
    QVERIFY(f.frame.history.contains(QStringLiteral("Удалили 2 объекта(ов).")));
    // eb was never named; it went because ea belongs to the same group.
    QVERIFY(f.object("eb").IsNull());
    // A cabinet group with a cutting body standing in a wall: moving it cuts the opening,
    // erasing it closes the opening again.
    uchar code = 0;
    // The wall is 3000 long, 100 thick and 2700 high, 810000000 in all. It is built through the
    // command itself and put straight into the fixture's document.
    WallCommand().createWallObject(BRepPrimAPI_MakeBox(gp_Pnt(0, -100, 0), gp_Pnt(3000, 0, 2700)).Shape(), code,
                                   ObjectMaterial(), f.document->Main(), "Wall", "wall");
    const double solid = wallVolume();
    QVERIFY(solid > 0);
    // The cutter passes through the full thickness of the wall. The move has zero length: it
    // changes no position and serves to have the wall worked out again with its opening.
    QVERIFY(f.run("box(500,-500,0,1000,500,1000,'body'); group('body','cabinet');"
                  "box(500,-500,0,1000,500,1000,'cutter'); CuttingShape('cabinet','cutter');"
                  "move('cabinet', 0,0,0);"));
    const double cut = wallVolume();
    // The margin of 1.0 keeps rounding in the volume from passing as a cut.
    QVERIFY2(cut < solid - 1.0, qPrintable(QString("%1 %2").arg(solid).arg(cut)));
    QCOMPARE(result("erase('cabinet'); history(driver('body') + '|' + driver('cabinet'));"), QStringLiteral("|"));
    // The volume is compared to one part in a thousand, since the wall has been cut and rebuilt in
    // between.
    QVERIFY(qAbs(wallVolume() - solid) < 1e-3 * solid);
}

// Each refusal must leave the named objects in place, because the cutting body is used up only on
// success. The body c from the first refusal is therefore still there for the call that works at
// the end.
void TestObjectFunctions::cuttingShapeChecks()
{
    QCOMPARE(result("box(0,0,0,1,1,1,'notgroup'); box(0,0,0,1,1,1,'c');"
                    "try { CuttingShape('notgroup','c'); } catch (e) { history(e.message); }"),
             QStringLiteral("Ошибка при выполнении команды CuttingShape.\nОбъект notgroup не является группой."));
    QVERIFY(!f.object("c").IsNull());
    QCOMPARE(result("box(0,0,0,1,1,1,'m'); group('m','g'); point(0,0,0,'p'); group('p','shapeless');"
                    "try { CuttingShape('g','shapeless'); } catch (e) { history(e.message); }"),
             QStringLiteral("Ошибка при выполнении команды CuttingShape.\nВ объекте shapeless нет тела для выреза."));
    QVERIFY(!f.object("shapeless").IsNull());
    QCOMPARE(result("try { CuttingShape('nobody','nobody2'); } catch (e) { history(e.message); }"),
             QStringLiteral("Ошибка при выполнении команды CuttingShape.\nГруппа с именем nobody не найдена."));
    // After the call c has no driver any more, and Last() has fallen back to the object made
    // before the call.
    QCOMPARE(result("var r = CuttingShape('g','c'); history(r + ' ' + Last() + ' ' + driver('c'));"),
             QStringLiteral("true shapeless "));
    // The shape of the cutting body is now kept as an attribute of the group, where it no longer
    // counts as an object of its own.
    QVERIFY(!attributeShape(f.object("g"), ObjectPath::TopFlag).IsNull());
}

void TestObjectFunctions::setMaterialForms()
{
    // The material comes from new and is handed to the library under the number 5; this test does
    // not delete it.
    auto *material = new ObjectMaterial;
    material->look.red = 1;
    material->look.green = 2;
    material->look.blue = 3;
    material->look.material = 4;
    material->look.scaleX = material->look.scaleY = material->look.repeatX = material->look.repeatY = 2.0;
    setLibraryMaterial(material, 5);
    // With three arguments the first number selects the library material and the second is the
    // rotation. Colour and material number come from the entry, and the rotation given as 7 is
    // read back as 3.
    QVERIFY(f.run("box(0,0,0,1,1,1,'b'); SetMaterial('b', 5, 7);"));
    // The number starts at -1, which no check expects, so a read that sets nothing is noticed.
    int r, g, b, number = -1;
    objectColour(f.object("b"), &r, &g, &b);
    materialNumber(f.object("b"), &number);
    QCOMPARE(QVector<int>({r, g, b, number, readAppearance(f.object("b")).rotation}), QVector<int>({1, 2, 3, 4, 3}));
    // With four arguments the three numbers are a colour, and the material number goes back to 0.
    QVERIFY(f.run("SetMaterial('b', 5, 7, 9);"));
    // A name that names nothing is a failure, not a material given to nobody.
    QCOMPARE(result("try { SetMaterial('nobody'); history('set'); } catch (e) { history(e.message); }"),
             QStringLiteral("Объект с именем nobody не найден.\nКоманда SetMaterial."));
    // The values are read after the refused call, so this also shows that the refusal left b
    // alone.
    objectColour(f.object("b"), &r, &g, &b);
    materialNumber(f.object("b"), &number);
    QCOMPARE(QVector<int>({r, g, b, number}), QVector<int>({5, 7, 9, 0}));
    // The name alone resets the look: grey 190 and a scale of 1.0 in place of the 2.0 that came
    // with the library material.
    QVERIFY(f.run("SetMaterial('b');"));
    objectColour(f.object("b"), &r, &g, &b);
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({190, 190, 190}));
    QCOMPARE(readAppearance(f.object("b")).scaleX, 1.0);
    QCOMPARE(result("try { SetMaterial('b', 77); } catch (e) { history(e.message); }"),
             QStringLiteral("Библиотечного материала с номером 77 не существует.\nНеобходимо доработать библиотеку материалов."));
}

void TestObjectFunctions::savedocFailureReachesTheScript()
{
    // The folder does not exist, so the write fails, and the script must get that as an exception
    // it can catch.
    QCOMPARE(result("box(0,0,0,1,1,1,'b'); try { savedoc('/nonexistent/folder/x.xml'); history('saved'); }"
                    " catch (e) { history('E ' + e.message.split('\\n')[0]); }"),
             QStringLiteral("E Не удалось сохранить документ /nonexistent/folder/x.xml"));
    const QString good = f.env->path("good.xml");
    QVERIFY(f.run(QStringLiteral("savedoc('%1');").arg(good)));
    // The saved file is opened again past the macro layer, so the check does not depend on
    // loaddoc().
    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, good, XmlFormatType);
    QVERIFY(!reopened.IsNull());
    bool found = false;
    // The leading :: is needed: inside this class a plain objectName would find QObject's own
    // method, which takes no argument.
    for (TDF_ChildIterator it(reopened->Main()); it.More(); it.Next())
        found |= ::objectName(it.Value()) == QLatin1String("b");
    QVERIFY(found);
    closeOcafDocument(reopened);
}

void TestObjectFunctions::appendAndCloseDocument()
{
    const QString source = f.env->path("source.xml");
    QVERIFY(f.run(QStringLiteral("box(0,0,0,10,10,10,'first'); box(20,0,0,30,10,10,'second'); savedoc('%1');").arg(source)));
    f.newDocument();
    // append() returns the name that Last() then gives. The file held two boxes, so Last(2) must
    // list two names, parted by a blank.
    QCOMPARE(result(QStringLiteral("var n = append('%1', 100, 0, 0); history((n == Last()) + ' ' + driver(n) + ' ' + Last(2).split(' ').length);").arg(source)),
             QStringLiteral("true Box 2"));
    QCOMPARE(result("try { append(5); } catch (e) { history(e.message.split('\\n')[0]); }"),
             QStringLiteral("Не хватает параметров для добавления объекта в документ"));
    QCOMPARE(result("try { append('/nonexistent.xml'); } catch (e) { history('E'); }"), QStringLiteral("E"));
    // closedoc empties the index.
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    f.run("closedoc(); history('[' + Last() + ']');");
    QVERIFY(f.frame.history.contains("[]"));
    QVERIFY(scriptObjectNames().isEmpty());
    // The macro has closed the document, so the fixture must not hold on to it.
    f.document.Nullify();
}

void TestObjectFunctions::viewsOfADocumentWindow()
{
    // The view functions act on a document window, so the fixture's plain document is swapped for
    // a real window first.
    f.closeDocument();
    DocumentCommon *window = f.facade->newDocumentWindow(true);
    QVERIFY(window);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // GetProj() must give a new array each time, so that a script changing one does not affect the
    // next answer. SetPerspective() without an argument switches perspective off.
    QVERIFY(f.run("SetProj(1, 1, 1); var p = GetProj(); var q = GetProj();"
                  "history('proj ' + (p !== q) + ' ' + (Math.abs(p[0] - p[2]) < 1e-6) + ' ' + p.length);"
                  "viewtop(); viewaxo(); fitall(); fitallcur(); update(); lineoff(); lineon(); textured();"
                  "SetPerspective(true); history('persp ' + IsPerspective()); SetPerspective();"
                  "history('persp ' + IsPerspective()); test();"));
    // A message box would be answered and forgotten, so the count proves that none appeared.
    QVERIFY2(answers.count() == 0, qPrintable(answers.texts().join("#")));
    QVERIFY(f.frame.history.contains("proj true true 3"));
    QVERIFY(f.frame.history.contains("persp true"));
    QVERIFY(f.frame.history.contains("persp false"));
    // The display mode is read without naming a window, so it outlives this one; the end of the
    // test sets it back to 0 for the tests that follow.
    QCOMPARE(displayMode(), char(1));
    QCOMPARE(result("try { SetProj(1, 2); } catch (e) { history(e.message.split('\\n')[0]); }"),
             QStringLiteral("Не хватает параметров для установки проекции вида."));
    // A direction of no length is refused here as where the view is drawn, and changes nothing.
    QCOMPARE(result("var r = 'kept'; try { SetProj(0, 0, 0); } catch (e) { r = 'refused'; }"
                    "var p = GetProj(); history(r + ' ' + (Math.abs(p[0] - p[2]) < 1e-6 && p[0] != 0));"),
             QStringLiteral("refused true"));
    window->setModified(false);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setDisplayMode(0);
}

void TestObjectFunctions::viewsWithoutDocument()
{
    f.closeDocument();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // Without a document fitall() does nothing and the script goes on, while viewtop() throws a
    // message that can be caught.
    f.run("fitall(); history('went on'); try { viewtop(); } catch (e) { history(e.message); }");
    QVERIFY(f.frame.history.contains("went on"));
    QVERIFY(f.frame.history.contains(QStringLiteral("Нет ни одного активного документа\nКоманда viewtop. Для начала создайте документ.")));
}

void TestObjectFunctions::newSaveCloseLoad()
{
    f.closeDocument();
    const QString path = f.env->path("roundtrip.bin");
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run(QStringLiteral("newdoc(); box(0,0,0,1,2,3,'b'); savedoc('%1'); closedoc();").arg(path)));
    // The window closed by the macro is deleted only when its posted event is delivered; this is
    // done before the file is loaded again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Loading does not fill the index that Last() reads, so it stays empty, yet driver() finds the
    // loaded body by its name.
    QVERIFY(f.run(QStringLiteral("loaddoc('%1'); history('loaded ' + driver('b') + ' [' + Last() + ']'); closedoc();")
                      .arg(path)));
    QVERIFY2(answers.count() == 0, qPrintable(answers.texts().join("#")));
    QVERIFY(f.frame.history.contains("loaded Box []"));
    QCOMPARE(formatTypeForFile(path), BinaryFormatType);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// What the viewer shows of the object: its faces' colour and transparency and its lines'
// colour; empty when the object is not shown.
QString shownLook(const TDF_Label &object)
{
    // The presentation is an attribute on the object's own label, and an object that was never
    // shown may have none.
    Handle(TPrsStd_AISPresentation) presentation;
    if (object.IsNull() || !object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
        return QString();
    // DownCast() gives a null handle for any other kind of presentation, and an object without a
    // context is not on display, so both are tested before the context is asked.
    const Handle(AIS_Shape) shown = Handle(AIS_Shape)::DownCast(presentation->GetAIS());
    if (shown.IsNull() || shown->GetContext().IsNull() || !shown->GetContext()->IsDisplayed(shown))
        return QString();
    const Graphic3d_MaterialAspect faces = shown->Attributes()->ShadingAspect()->Material(Aspect_TOFM_FRONT_SIDE);
    Quantity_Color lines;
    shown->Color(lines);
    // Colours as hex text and transparency with three decimals make looks comparable as strings,
    // without tiny float differences.
    return QStringLiteral("faces %1 %2 lines %3")
        .arg(QString::fromLatin1(Quantity_Color::ColorToHex(faces.DiffuseColor()).ToCString()))
        .arg(shown->Transparency(), 0, 'f', 3)
        .arg(QString::fromLatin1(Quantity_Color::ColorToHex(lines).ToCString()));
}

} // namespace

void TestObjectFunctions::reopenedDocumentShowsItsLooks_data()
{
    // The suffix decides the file format, so both ways of storing a document go through the same
    // test.
    QTest::addColumn<QString>("suffix");
    QTest::newRow("xml") << "xml";
    QTest::newRow("bin") << "bin";
}

// A document opened shows every body as it was shown when it was saved, computed for its
// current shape.
void TestObjectFunctions::reopenedDocumentShowsItsLooks()
{
    QFETCH(QString, suffix);
    f.closeDocument();
    const QString path = f.env->path("looks." + suffix);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The three bodies get different looks on purpose: one keeps its default, two have their own
    // colour and material number.
    QVERIFY2(f.run(QStringLiteral("newdoc(); box(0,0,0,10,20,30,'plain'); box(40,0,0,50,20,30,'gold');"
                                  "SetMaterial('gold', 200, 40, 30, 14); box(80,0,0,90,20,30,'red');"
                                  "SetMaterial('red', 220, 10, 10, 3); volume('red'); savedoc('%1');")
                       .arg(path)),
             qPrintable(f.frame.history.join('#') + answers.texts().join('#')));
    // The macro made this document itself, so the fixture's handle must be set to it before
    // objects are looked up by name. The same is needed after loading.
    f.document = f.facade->activeDocument();
    const QStringList names = {QStringLiteral("plain"), QStringLiteral("gold"), QStringLiteral("red")};
    QStringList before;
    for (const QString &name : names)
        before << shownLook(f.object(name));
    // An empty look before saving would let an object that is never shown pass, and two equal
    // looks would hide a swap. removeDuplicates() returns how many it removed, so with 0 the list
    // is unchanged.
    QVERIFY2(!before.contains(QString()) && before.removeDuplicates() == 0, qPrintable(before.join('#')));
    QVERIFY(f.run("closedoc();"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.run(QStringLiteral("loaddoc('%1');").arg(path)));
    QVERIFY2(answers.count() == 0, qPrintable(answers.texts().join("#")));
    f.document = f.facade->activeDocument();
    QStringList after;
    for (const QString &name : names) {
        const TDF_Label object = f.object(name);
        after << shownLook(object);
        Handle(TPrsStd_AISPresentation) presentation;
        QVERIFY(object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation));
        // The presentation must already be computed, not merely marked for a later update.
        QVERIFY(!presentation->GetAIS()->ToBeUpdated());
    }
    QCOMPARE(after, before);
    QVERIFY(f.run("closedoc();"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// The shape the viewer shows for the object; null when the object is not shown.
TopoDS_Shape shownShape(const TDF_Label &object)
{
    Handle(TPrsStd_AISPresentation) presentation;
    if (object.IsNull() || !object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation)
        || !presentation->IsDisplayed())
        return TopoDS_Shape();
    // Unlike a copy, the returned shape shares its geometry with the shown one, so callers can
    // compare it with IsSame().
    const Handle(AIS_Shape) shown = Handle(AIS_Shape)::DownCast(presentation->GetAIS());
    return shown.IsNull() ? TopoDS_Shape() : shown->Shape();
}

} // namespace

void TestObjectFunctions::modellingShowsItsResultWhenTheRunLooks()
{
    // Modelling calls in a row are shown once; what the viewer shows afterwards is what the
    // document holds: the last cut of the plate, no erased tool, every new body, also when
    // the run ends in an error or a query came between.
    f.closeDocument();
    DocumentCommon *window = f.facade->newDocumentWindow(true);
    QVERIFY(window);
    f.document = window->document();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The plate holds 200*100*10 = 200000 and each hole takes 30*30*10 = 9000, so three leave
    // 173000. The tools stand out by 1 above and below, so no faces coincide. The lines after the
    // query cut and build again, to see that those results are shown too.
    QVERIFY(f.run("box(0,0,0,200,100,10,'plate');"
                  "for (var i = 0; i < 3; i++) { box(10+50*i,10,-1,40+50*i,40,11,'h'+i); cut('plate','h'+i); erase('h'+i); }"
                  "history('volume ' + Math.round(volume('plate')));"
                  "box(10,60,-1,40,90,11,'k'); cut('plate','k'); box(300,0,0,310,10,10,'side');"));
    QVERIFY(f.frame.history.contains("volume 173000"));
    const TDF_Label plate = f.object("plate");
    QVERIFY(!shownShape(plate).IsNull());
    // IsSame() asks for the very same underlying shape, so an older cut still on display would
    // fail even if it looked alike.
    QVERIFY(shownShape(plate).IsSame(objectShape(plate)));
    // A cut keeps its second body, and k was never erased, so it must be on display.
    QVERIFY(!shownShape(f.object("k")).IsNull());
    QVERIFY(!shownShape(f.object("side")).IsNull());
    QVERIFY(f.object("h0").IsNull());

    // The exception comes after the cut and the new box, so the run fails, but both results must
    // still reach the viewer.
    QVERIFY(!f.run("cut('plate','k'); box(0,200,0,10,210,10,'late'); throw 'stop';", true));
    QVERIFY(shownShape(f.object("plate")).IsSame(objectShape(f.object("plate"))));
    QVERIFY(!shownShape(f.object("late")).IsNull());
    // The handle is dropped before the window closes, so the fixture does not keep the document of
    // a closed window.
    f.document.Nullify();
    window->setModified(false);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestObjectFunctions::gabaritOfTheExactShape()
{
    // A shown or reloaded object carries a mesh; its extent is still the exact one, and a
    // group's is its members'.
    QCOMPARE(result("cylinder(0,0,0,0,0,10,40,'c'); history(getgabarit('c').join(','));"),
             QStringLiteral("-20,-20,0,20,20,10"));
    // A mesh with a deviation of 2.0 is coarse for a radius of 20: its flat facets may run inside
    // the true surface. An extent taken from the mesh could differ from the exact -20..20 that the
    // next check expects.
    BRepMesh_IncrementalMesh(objectShape(oldestObjectNamed(macroAnalizer()->rootLabel(), QStringLiteral("c"))), 2.0);
    QCOMPARE(result("history(getgabarit('c').join(','));"), QStringLiteral("-20,-20,0,20,20,10"));
    // The group's extent joins both members: the lower limits and the height of 10 come from the
    // cylinder, and the 110 in x comes from the box.
    QCOMPARE(result("box(100,0,0,110,5,5,'b'); group('c b', 'g'); history(getgabarit('g').join(','));"),
             QStringLiteral("-20,-20,0,110,20,10"));
}

QTEST_MAIN(TestObjectFunctions)
#include "tst_objectfunctions.moc"
