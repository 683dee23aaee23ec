// Curve builders on a real framework document without a view: points, lines, arcs,
// circles, splines, Bezier curves, rectangles, contours, 2D fillets, user attributes.

#include <QtTest>

#include "modelingfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/modeling/arccommand.h"
#include "editor/modeling/circlecommand.h"
#include "editor/core/objectgeometry.h"
#include "editor/modeling/fillet2dcommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/pathcommand.h"
#include "editor/modeling/pointcommand.h"
#include "editor/modeling/rectanglecommand.h"
#include "editor/modeling/segmentcodes.h"
#include "editor/modeling/splinecommand.h"
#include "editor/modeling/userattribute.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TDataStd_AsciiString.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TDataXtd_Presentation.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

using namespace modelingtest;

// Qt Test calls init and cleanup around each data row, so a row starts with its own document, an
// open command and empty name and tag lists. QObject has to stay the first base, as moc requires.
class TestCurves : public QObject, protected BuilderTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pointLogAndNameRoundTrip_data();
    void pointLogAndNameRoundTrip();
    void lines();
    void lineAppearance();
    void contact();
    void arcs();
    void circles();
    void splinesFollowTheNames_data();
    void splinesFollowTheNames();
    void splineAndBezierShapes();
    void splineRefusals();
    void rectangles_data();
    void rectangles();
    void rectangleLogLine();
    void pathJoinsNamedCurves();
    void pathRefusals();
    void pathFromLastCurves();
    void polygons();
    void segmentText();
    void fillet_data();
    void fillet();
    void filletRefusals_data();
    void filletRefusals();
    void filletKeepsLinesWhenArcIsRefused();
    void userAttributes();
    void undoRemovesEachObject_data();
    void undoRemovesEachObject();

private:
    int point(const QString &name, double x, double y, double z);
};

void TestCurves::init()
{
    openDocument();
}

void TestCurves::cleanup()
{
    closeDocument();
}

// Name and tag are appended together because the spline, Bezier and polygon builders receive both
// lists and change them when they use the points up.
int TestCurves::point(const QString &name, double x, double y, double z)
{
    int tag = 0;
    PointCommand().createPoint(tag, m_root, x, y, z, name);
    return record(name, tag);
}

// The suffix alone selects the storage format, through formatTypeForFile in saveAndReopen. The
// Cyrillic file name also takes a path outside ASCII through saving and opening.
void TestCurves::pointLogAndNameRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xml") << "точки.xml";
    QTest::newRow("bin") << "точки.bin";
}

void TestCurves::pointLogAndNameRoundTrip()
{
    QFETCH(QString, file);
    brvtest::TestEnv env;
    int tag = 0;
    // The log line shows six significant digits, so 0.1 + 0.2 reads 0.3 and 1234567 reads
    // 1.23457e+06. The stored point keeps the full value: the comparison with 1234567 after
    // reopening would fail by 3 if the printed number had been stored.
    const QString line =
        PointCommand().createPoint(tag, m_root, 0.1 + 0.2, 1234567, 0, QStringLiteral("Точка угла"));
    QCOMPARE(line, QStringLiteral("Построили точку по координатам: X 0.3 Y 1.23457e+06 Z 0 Имя: Точка угла"));
    QVERIFY(tag > 0);
    // An empty name is no reason to refuse: the point is built, gets a later tag, and the log line
    // simply ends after the colon and space.
    int empty = 0;
    QCOMPARE(PointCommand().createPoint(empty, m_root, 1, 2, 3, QString()),
             QStringLiteral("Построили точку по координатам: X 1 Y 2 Z 3 Имя: "));
    QVERIFY(empty > tag);
    // Ends the command that init opened, so that the points are committed before the document is
    // saved. cleanup then finds no open command and goes straight to closing.
    m_document->CommitCommand();

    const Handle(TDocStd_Document) reopened = saveAndReopen(m_document, env.path(file));
    QVERIFY(!reopened.IsNull());
    const TDF_Label object = objectLabel(reopened->Main(), tag);
    QCOMPARE(::objectName(object), QStringLiteral("Точка угла"));
    QCOMPARE(driverName(object), QStringLiteral("Point"));
    QVERIFY(near(vertices(objectShape(object)), {0.3, 1234567, 0}));
    QVERIFY(object.IsAttribute(TDataXtd_Presentation::GetID()));
    // The attribute is looked for directly, besides the name being read as empty, so a stored
    // empty string is told from a string that was never written.
    QVERIFY(objectLabel(reopened->Main(), empty).FindChild(0, false).FindChild(0, false)
                .IsAttribute(TDataStd_AsciiString::GetID()));
    QVERIFY(::objectName(objectLabel(reopened->Main(), empty)).isEmpty());
    // cleanup closes m_document only, so the reopened one is closed here, through a second handle
    // because the first is const.
    Handle(TDocStd_Document) toClose = reopened;
    closeOcafDocument(toClose);
}

void TestCurves::lines()
{
    int tag = 0;
    // Equal ends are refused with the coordinates repeated in the text; the tag keeps its 0 and no
    // object label appears under the root.
    QCOMPARE(LineCommand().createLine(tag, m_root, 0, 0, 0, 0, 0, 0, "L", 0, 0, 0, 0, 0),
             QStringLiteral("По таким координатам отрезок не строим: X1 0 Y1 0 Z1 0; X2 0 Y2 0 Z2 0 Имя: L Цвет: 0 0 0"));
    QCOMPARE(tag, 0);
    QVERIFY(objectTags(m_root).isEmpty());

    // Ends 1e-9 apart are still built, although that is below the kernel's usual confusion
    // distance of 1e-7. The refusal above is therefore for equal ends and not for merely close
    // ones.
    QCOMPARE(LineCommand().createLine(tag, m_root, 0, 0, 0, 1e-9, 0, 0, "L", 1, 2, 3, 0, 0),
             QStringLiteral("Построили отрезок по координатам: X1 0 Y1 0 Z1 0; X2 1e-09 Y2 0 Z2 0 Имя: L Цвет: 1 2 3"));
    QVERIFY(tag > 0);
    int second = 0;
    LineCommand().createLine(second, m_root, 5, 6, 7, -1, -2, -3, "M", 0, 0, 0, 0, 0);
    QVERIFY(second > tag);
    QVERIFY(near(vertices(shapeOf(m_root, second)), {5, 6, 7, -1, -2, -3}));
    // The edge's own first and last vertex are the segment's ends.
    const TopoDS_Edge edge = TopoDS::Edge(shapeOf(m_root, second));
    QVERIFY(BRep_Tool::Pnt(TopExp::FirstVertex(edge)).IsEqual(gp_Pnt(5, 6, 7), 1e-9));
    QVERIFY(BRep_Tool::Pnt(TopExp::LastVertex(edge)).IsEqual(gp_Pnt(-1, -2, -3), 1e-9));
}

// The last two arguments of createLine are given the unequal values 1 and 7 so that a swap would
// show: 7 has to come back as the filter category and 1 as the selection mode.
void TestCurves::lineAppearance()
{
    int plain = 0, selectable = 0;
    LineCommand().createLine(plain, m_root, 0, 0, 0, 1, 0, 0, "A", 255, 128, 0, 0, 0);
    LineCommand().createLine(selectable, m_root, 0, 0, 0, 1, 0, 0, "B", 0, 0, 0, 1, 7);
    const TDF_Label a = objectLabel(m_root, plain), b = objectLabel(m_root, selectable);
    // -1 is not a colour component, so an output that was never written cannot pass for a stored
    // 0.
    int r = -1, g = -1, bl = -1;
    QVERIFY(objectColour(a, &r, &g, &bl));
    QCOMPARE(QVector<int>({r, g, bl}), QVector<int>({255, 128, 0}));
    int category = -1;
    // With both last arguments 0, a zero is written at {0, 20} but nothing at {0, 21}. Code that
    // reads these labels has to treat a missing value and a stored zero as different states.
    QVERIFY(integerAt(a, {0, 20}, &category));
    QCOMPARE(category, 0);
    QVERIFY(!integerAt(a, {0, 21}, &category));
    QCOMPARE(viewFilterCategory(b), 7);
    QCOMPARE(selectionMode(b), 1);
}

// A contact is an edge kept beside the shape of the object it is attached to. After one is added,
// the point P must still have its name and its vertex as its own shape.
void TestCurves::contact()
{
    const int box = point("P", 0, 0, 0);
    const TDF_Label object = objectLabel(m_root, box);
    QCOMPARE(LineCommand().createContact(object, 0, 0, 0, 0, 0, 0, 1),
             QStringLiteral("Неверные координаты контакта. Ничего не построили"));
    QVERIFY(contactEdge(object, 1).IsNull());
    QCOMPARE(LineCommand().createContact(object, 0, 0, 0, 600.5, 0, 0, 1),
             QStringLiteral("Построили контакт 0 0 0; 600.5 0 0."));
    QVERIFY(near(vertices(contactEdge(object, 1)), {0, 0, 0, 600.5, 0, 0}));
    // Contacts are kept by the number given as the last argument of createContact: number 1 was
    // built, so asking for number 0 must still give a null edge.
    QVERIFY(contactEdge(object, 0).IsNull());
    QCOMPARE(::objectName(object), QStringLiteral("P"));
    QCOMPARE(objectShape(object).ShapeType(), TopAbs_VERTEX);
}

void TestCurves::arcs()
{
    ArcCommand arcs;
    int tag = 0;
    // The points come as start, end and a point in between, not in the order along the arc. Here
    // they give a half circle of radius 5 about (5, 0, 0).
    QCOMPARE(arcs.createArcThreePoints(tag, m_root, 0, 0, 0, 10, 0, 0, 5, 5, 0, "A", 0, 0, 0, 0, 0),
             QStringLiteral("Построили дугу по трем точкам с координатами: X1 0 Y1 0 Z1 0; X2 10 Y2 0 Z2 0; X3 5 Y3 5 Z3 0 Имя: A"));
    QCOMPARE(driverName(objectLabel(m_root, tag)), QStringLiteral("Arc"));
    // The edge also carries the point passed through as an inner vertex, and exploration lists the
    // three along the arc: (0, 0, 0), (5, 5, 0), (10, 0, 0).
    QVERIFY(near(vertices(shapeOf(m_root, tag)), {0, 0, 0, 5, 5, 0, 10, 0, 0}));
    BRepAdaptor_Curve curve(TopoDS::Edge(shapeOf(m_root, tag)));
    // The arc is symmetric about x = 5, so the middle of its parameter range has to fall on the
    // third point. An arc running the other way round the circle would give (5, -5, 0).
    QVERIFY(curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2).IsEqual(gp_Pnt(5, 5, 0), 1e-7));
    const TopoDS_Edge edge = TopoDS::Edge(shapeOf(m_root, tag));
    QVERIFY(BRep_Tool::Pnt(TopExp::FirstVertex(edge)).IsEqual(gp_Pnt(0, 0, 0), 1e-9));
    QVERIFY(BRep_Tool::Pnt(TopExp::LastVertex(edge)).IsEqual(gp_Pnt(10, 0, 0), 1e-9));

    int refused = 0;
    // Two kinds of refusal are kept apart. Three distinct points on one line pass the check of the
    // coordinates and fail in the construction; a third point equal to the first is turned away by
    // the coordinates, and so is a start equal to the centre.
    QCOMPARE(arcs.createArcThreePoints(refused, m_root, 0, 0, 0, 10, 0, 0, 5, 0, 0, "B", 0, 0, 0, 0, 0),
             QStringLiteral("Не удалось построить дугу. Ошибка системы построения."));
    QVERIFY(arcs.createArcThreePoints(refused, m_root, 0, 0, 0, 10, 0, 0, 0, 0, 0, "B", 0, 0, 0, 0, 0)
                .startsWith(QStringLiteral("По таким координатам дугу не строим: X1 0")));
    QVERIFY(arcs.createArcCentre(refused, m_root, 0, 0, 0, 0, 0, 0, 0, 10, 0, "C", 0, 0, 0, 0, 0)
                .startsWith(QStringLiteral("По таким координатам дугу не строим:")));
    QCOMPARE(refused, 0);

    int quarter = 0, longer = 0;
    QVERIFY(arcs.createArcCentre(quarter, m_root, 0, 0, 0, 10, 0, 0, 0, 10, 0, "Q", 0, 0, 0, 0, 0)
                .startsWith(QStringLiteral("Построили дугу по центру с координатами: X1 0")));
    QCOMPARE(driverName(objectLabel(m_root, quarter)), QStringLiteral("Arc2"));
    QVERIFY(near(vertices(shapeOf(m_root, quarter)), {10, 0, 0, 0, 10, 0}));
    QVERIFY(edgeCircleCentre(TopoDS::Edge(shapeOf(m_root, quarter))).IsEqual(gp_Pnt(0, 0, 0), 1e-7));
    // The start lies 10 from the centre and the end 12. The end vertex is still expected at (0,
    // 12, 0) as given, and not at (0, 10, 0) where the circle of the start crosses that direction.
    arcs.createArcCentre(longer, m_root, 0, 0, 0, 10, 0, 0, 0, 12, 0, "R", 0, 0, 0, 0, 0);
    QVERIFY(near(vertices(shapeOf(m_root, longer)), {10, 0, 0, 0, 12, 0}));
    // The three-point arc, the quarter and the longer one; the three refused calls must have left
    // no label behind.
    QCOMPARE(objectTags(m_root).size(), 3);
}

void TestCurves::circles()
{
    CircleCommand circles;
    int tag = 0;
    QVERIFY(circles.createCircleThreePoints(tag, m_root, 0, 0, 0, 10, 0, 0, 0, 10, 0, "C", 1, 2, 3, 0, 0)
                .startsWith(QStringLiteral("Построили окружность по трем точкам с координатами: X1 0")));
    const TopoDS_Edge edge = TopoDS::Edge(shapeOf(m_root, tag));
    // The three points form a right angle at the origin, so the centre is the middle of the side
    // from (10, 0, 0) to (0, 10, 0), which is (5, 5, 0).
    QVERIFY(edgeCircleCentre(edge).IsEqual(gp_Pnt(5, 5, 0), 1e-7));
    // The circle is cut at its first point, which is therefore listed at both ends, with the other
    // two given points as inner vertices between them.
    QVERIFY(near(vertices(edge), {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 0}));
    QVERIFY(BRep_Tool::IsClosed(edge));

    int refused = 0;
    QCOMPARE(circles.createCircleThreePoints(refused, m_root, 0, 0, 0, 1, 0, 0, 2, 0, 0, "C", 0, 0, 0, 0, 0),
             QStringLiteral("Не смогли построить окружность. Ошибка системы построения."));
    // The limits differ at their edge: a diameter of 0.0009 is refused and 0.001 is built, as the
    // call further down shows, but an axis point exactly 0.001 from the centre is refused.
    QCOMPARE(circles.createCircleAxis(refused, m_root, 0, 0, 0, 0, 0, 1, 0.0009, "D", 0, 0, 0, 0, 0),
             QStringLiteral("По таким параметрам окружность не строим: Центр окр 0 0 0 Точка оси 0 0 1 Диаметр 0.0009 Имя: D Цвет: 0 0 0"));
    QVERIFY(circles.createCircleAxis(refused, m_root, 0, 0, 0, 0, 0, 0.001, 10, "D", 0, 0, 0, 0, 0)
                .startsWith(QStringLiteral("По таким параметрам")));
    QCOMPARE(refused, 0);
    int small = 0;
    QVERIFY(circles.createCircleAxis(small, m_root, 0, 0, 0, 0, 0, 1, 0.001, "D", 0, 0, 0, 0, 0)
                .startsWith(QStringLiteral("Построили окружность по оси:")));

    int axis = 0;
    circles.createCircleAxis(axis, m_root, 1, 2, 3, 1, 2, 13, 50, "E", 0, 0, 0, 0, 0);
    QCOMPARE(driverName(objectLabel(m_root, axis)), QStringLiteral("Circle2"));
    // The values are the centre, a point one unit from it along the axis, and the diameter. The
    // axis point (1, 2, 13) given above lies 10 away, so it reads back as (1, 2, 4).
    QVERIFY(near(edgeCircleParameters(TopoDS::Edge(shapeOf(m_root, axis))), {1, 2, 3, 1, 2, 4, 50}));

    // The plane name is case-sensitive: "xy" gives a circle with its axis along Z, while "XY"
    // gives one with its axis along X.
    int upper = 0, lower = 0;
    circles.createCirclePlane(upper, m_root, "XY", 0, 0, 0, 20, "F", 0, 0, 0, 0, 0);
    circles.createCirclePlane(lower, m_root, "xy", 0, 0, 0, 20, "G", 0, 0, 0, 0, 0);
    QVERIFY(near(edgeCircleParameters(TopoDS::Edge(shapeOf(m_root, upper))), {0, 0, 0, 1, 0, 0, 20}));
    QVERIFY(near(edgeCircleParameters(TopoDS::Edge(shapeOf(m_root, lower))), {0, 0, 0, 0, 0, 1, 20}));
}

// The curve follows the order of the names given and not the order in which the points were built,
// so "C,A,B" starts at (20, 0, 0). Names may be separated by spaces or commas.
void TestCurves::splinesFollowTheNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QVector<double>>("expected");
    QTest::newRow("A B C") << "A B C" << QVector<double>{0, 0, 0, 10, 5, 0, 20, 0, 0};
    QTest::newRow("C,A,B") << "C,A,B" << QVector<double>{20, 0, 0, 0, 0, 0, 10, 5, 0};
}

void TestCurves::splinesFollowTheNames()
{
    QFETCH(QString, given);
    QFETCH(QVector<double>, expected);
    for (const bool bezier : {false, true}) {
        // Qt Test opened a document for the row, but the loop builds twice. Closing and opening
        // again gives the second pass empty lists and no points left from the first.
        cleanup();
        init();
        const int a = point("A", 0, 0, 0), b = point("B", 10, 5, 0), c = point("C", 20, 0, 0);
        // The builder takes the names by reference and may rewrite them, so it works on a copy and
        // the row's own text stays whole for the second pass.
        QString names = given;
        const QString line =
            bezier ? BezierCommand().createBezierPoints(m_names, m_root, m_tags, names, "S", 0, 0, 0, 0, 0)
                   : SplineCommand().createSplinePoints(m_names, m_root, m_tags, names, "S", 0, 0, 0, 0, 0);
        QCOMPARE(line, bezier ? QStringLiteral("Построили кривую Безье. Имя: S")
                              : QStringLiteral("Построили сплайн. Имя: S"));
        // The points used up have left both lists and the curve stands in their place, so names
        // and tags still match one to one.
        QCOMPARE(m_names, QStringList{"S"});
        QCOMPARE(m_tags.size(), 1);
        const TopoDS_Edge edge = TopoDS::Edge(shapeOf(m_root, m_tags.last()));
        // A spline has a vertex at each of the given points, but a Bezier curve touches only its
        // first and last pole; the middle point can therefore be found only among its poles.
        QVERIFY(near(bezier ? bezierPoles(edge) : vertices(edge), expected));
        for (int tag : {a, b, c})
            QVERIFY(!isObjectLabel(objectLabel(m_root, tag)));
    }
}

void TestCurves::splineAndBezierShapes()
{
    const QVector<double> five = {0, 0, 0, 10, 10, 0, 20, 0, 0, 30, -10, 0, 40, 0, 5};
    int spline = 0;
    QCOMPARE(SplineCommand().createSplineCoordinates(spline, m_root, five, "S", 0, 0, 0, 0, 0),
             QStringLiteral("Построили сплайн. Имя: S"));
    // All five points come back as vertices of the spline. The Bezier edge below keeps just its
    // two ends as vertices, and its two inner points survive as poles.
    QVERIFY(near(vertices(shapeOf(m_root, spline)), five));
    QCOMPARE(driverName(objectLabel(m_root, spline)), QStringLiteral("Spline"));

    const QVector<double> four = {0, 0, 0, 10, 10, 0, 20, 10, 0, 30, 0, 0};
    int bezier = 0;
    QCOMPARE(BezierCommand().createBezierCoordinates(bezier, m_root, four, "B", 0, 0, 0, 0, 0),
             QStringLiteral("Построили кривую Безье. Имя: B"));
    const TopoDS_Edge edge = TopoDS::Edge(shapeOf(m_root, bezier));
    QVERIFY(near(bezierPoles(edge), four));
    QVERIFY(near(vertices(edge), {0, 0, 0, 30, 0, 0}));
}

void TestCurves::splineRefusals()
{
    int tag = 0;
    // Three numbers are one point, too few for either curve. The failure is reported in the
    // returned text, not thrown, and no label remains.
    QCOMPARE(SplineCommand().createSplineCoordinates(tag, m_root, {1, 2, 3}, "S", 0, 0, 0, 0, 0),
             QStringLiteral("Не удалось построить сплайн. Ошибка системы построения."));
    QCOMPARE(BezierCommand().createBezierCoordinates(tag, m_root, {1, 2, 3}, "S", 0, 0, 0, 0, 0),
             QStringLiteral("Не удалось построить кривую Безье. Ошибка системы построения."));
    QCOMPARE(tag, 0);
    QVERIFY(objectTags(m_root).isEmpty());

    const int l = line("L", 0, 0, 0, 1, 1, 1);
    point("A", 0, 0, 0);
    point("B", 5, 5, 0);
    point("C", 10, 0, 0);
    // L is a line and cannot give a point. It is named in the message and skipped, the spline is
    // built through A, B and C, and L keeps both its label and its place in the lists.
    QString names = "L A B C";
    QCOMPARE(SplineCommand().createSplinePoints(m_names, m_root, m_tags, names, "S", 0, 0, 0, 0, 0),
             QStringLiteral("По объекту L не можем строить сплайн, т.к. он не является точкой.\nПостроили сплайн. Имя: S"));
    QVERIFY(isObjectLabel(objectLabel(m_root, l)));
    QCOMPARE(m_names, (QStringList{"L", "S"}));

    // When none of the names is found nothing is built. The caller's string comes back with its
    // separators turned into spaces, "X,Y" becoming "X Y", which is the form the message shows.
    QString missing = "X,Y";
    QCOMPARE(SplineCommand().createSplinePoints(m_names, m_root, m_tags, missing, "T", 0, 0, 0, 0, 0),
             QStringLiteral("Сплайн не построен. Объектов с такими именами не существует: X Y"));
    QCOMPARE(missing, QStringLiteral("X Y"));
}

void TestCurves::rectangles_data()
{
    QTest::addColumn<QVector<double>>("corners");
    QTest::addColumn<QVector<double>>("expected"); // first side, or empty: refused
    // Two corners must agree in one coordinate, which sets the plane. The first side runs along
    // the later of the two other axes: for corners 100 by 50 apart in XY it goes to (0, 50, 0),
    // not to (100, 0, 0).
    QTest::newRow("horizontal") << QVector<double>{0, 0, 0, 100, 50, 0} << QVector<double>{0, 0, 0, 0, 50, 0};
    QTest::newRow("plane y=0") << QVector<double>{0, 0, 0, 100, 0, 30} << QVector<double>{0, 0, 0, 0, 0, 30};
    QTest::newRow("plane x=0") << QVector<double>{0, 0, 0, 0, 50, 30} << QVector<double>{0, 0, 0, 0, 0, 30};
    QTest::newRow("no plane") << QVector<double>{0, 0, 0, 100, 50, 30} << QVector<double>{};
    QTest::newRow("a line") << QVector<double>{0, 0, 0, 100, 0, 0} << QVector<double>{};
    // A side of 0.07 is already too short, so sides have to be longer than that.
    QTest::newRow("at tolerance") << QVector<double>{0, 0, 0, 0.07, 50, 0} << QVector<double>{};
    // A height difference of 0.05 is not rounded to a flat rectangle: the corners share no
    // coordinate and are refused.
    QTest::newRow("flat below tolerance") << QVector<double>{0, 0, 0, 100, 50, 0.05} << QVector<double>{};
    QTest::newRow("three corners") << QVector<double>{0, 0, 0, 100, 50, 0, 0, 50, 0}
                                   << QVector<double>{0, 0, 0, 0, 50, 0};
    QTest::newRow("three, two coincide") << QVector<double>{0, 0, 0, 100, 50, 0, 0, 0, 0}
                                         << QVector<double>{};
}

void TestCurves::rectangles()
{
    QFETCH(QVector<double>, corners);
    QFETCH(QVector<double>, expected);
    const auto &c = corners;
    int tag = 0;
    // The number of values in the row picks the builder: six are two opposite corners, nine are
    // three corners. Both must log a success or a refusal in the same words.
    const QString line =
        c.size() == 6
            ? RectangleCommand().createRectangle(tag, m_root, c[0], c[1], c[2], c[3], c[4], c[5], "R", 0, 0, 0, 0, 0)
            : RectangleCommand().createRectangleThreePoints(tag, m_root, c[0], c[1], c[2], c[3], c[4], c[5],
                                                           c[6], c[7], c[8], "R", 0, 0, 0, 0, 0);
    if (expected.isEmpty()) {
        QVERIFY(line.startsWith(QStringLiteral("По таким координатам прямоугольник не строим: X1 ")));
        QCOMPARE(tag, 0);
        QVERIFY(objectTags(m_root).isEmpty());
        return;
    }
    QVERIFY(line.startsWith(QStringLiteral("Построили прямоугольник по координатам:")));
    const TopoDS_Shape wire = shapeOf(m_root, tag);
    QCOMPARE(wire.ShapeType(), TopAbs_WIRE);
    QVERIFY(BRep_Tool::IsClosed(wire));
    int edges = 0;
    for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next())
        ++edges;
    QCOMPARE(edges, 4);
    // Vertices are listed edge by edge, two to an edge, so the first six numbers are the ends of
    // the first side.
    QVERIFY(near(vertices(wire).mid(0, 6), expected));
    if (c.size() == 9) { // the fourth corner is the third mirrored through the middle
        // Four edges give eight vertices, each corner twice. The first two corners are opposite,
        // with the middle at (50, 25, 0), and (0, 50, 0) mirrored through it is (100, 0, 0).
        QVERIFY(near(vertices(wire), {0, 0, 0, 0, 50, 0, 0, 50, 0, 100, 50, 0, 100, 50, 0,
                                      100, 0, 0, 100, 0, 0, 0, 0, 0}));
    }
}

void TestCurves::rectangleLogLine()
{
    int tag = 0;
    QCOMPARE(RectangleCommand().createRectangle(tag, m_root, 0, 0, 0, 100, 50, 0, "R1", 255, 0, 0, 0, 0),
             QStringLiteral("Построили прямоугольник по координатам: X1 0 Y1 0 Z1 0; X2 100 Y2 50 Z2 0 Имя: R1 Цвет: 255 0 0"));
    // pathRefusals expects this same name as the kind recorded for a contour made from a
    // rectangle, so the two expectations have to change together.
    QCOMPARE(driverName(objectLabel(m_root, tag)), QStringLiteral("Rectangle2"));
}

void TestCurves::pathJoinsNamedCurves()
{
    const int l1 = line("L1", 0, 0, 0, 100, 0, 0);
    const int l2 = line("L2", 100, 0, 0, 0, 100, 0);
    const int l3 = line("L3", 0, 100, 0, 0, 0, 0);
    // Each line starts where the one before ends and the third returns to the origin, so the wire
    // closes. The contour then replaces all three lines in the lists and in the document.
    QString names = "L1 L2 L3";
    QCOMPARE(PathCommand().createPath(m_names, m_root, m_tags, names, "K", 10, 20, 30),
             QStringLiteral("Построили контур. Имя: K"));
    QCOMPARE(m_names, QStringList{"K"});
    QCOMPARE(m_tags.size(), 1);
    const TDF_Label contour = objectLabel(m_root, m_tags.last());
    QCOMPARE(driverName(contour), QStringLiteral("Path"));
    const TopoDS_Shape wire = objectShape(contour);
    QCOMPARE(wire.ShapeType(), TopAbs_WIRE);
    QVERIFY(BRep_Tool::IsClosed(wire));
    for (int tag : {l1, l2, l3})
        QVERIFY(!isObjectLabel(objectLabel(m_root, tag)));
    int category = 0;
    // A line stores a value at this place even when it is zero, as lineAppearance shows; a contour
    // stores none.
    QVERIFY(!integerAt(contour, {0, 20}, &category));
    int r = 0, g = 0, b = 0;
    QVERIFY(objectColour(contour, &r, &g, &b));
    QCOMPARE(b, 30);

    // Records newest first, read back as stored.
    QString kind;
    QVector<double> values;
    // Records lie in pairs under child 1: the kind at an even number and its coordinates at the
    // next one. The last line, L3, is at 0 and 1, the first, L1, at 4 and 5, and the missing text
    // at 6 marks the end.
    QVERIFY(textAt(contour, {1, 0}, &kind));
    QCOMPARE(kind, QStringLiteral("Line"));
    QVERIFY(realArrayAt(contour, {1, 1}, &values));
    QVERIFY(near(values, {0, 100, 0, 0, 0, 0}));
    QVERIFY(realArrayAt(contour, {1, 5}, &values));
    QVERIFY(near(values, {0, 0, 0, 100, 0, 0}));
    QVERIFY(!textAt(contour, {1, 6}, &kind));
    QCOMPARE(pathPoints(contour).count(QStringLiteral("Line")), 3);
    QCOMPARE(segmentRecords(contour).count(QStringLiteral("Line")), 3);

    // Curves with inner vertices are joined without them and recorded with them.
    int arc = 0;
    ArcCommand().createArcThreePoints(arc, m_root, 0, 0, 0, 10, 0, 0, 5, 5, 0, "A", 0, 0, 0, 0, 0);
    int closing = 0;
    LineCommand().createLine(closing, m_root, 10, 0, 0, 0, 0, 0, "B", 0, 0, 0, 0, 0);
    // These two curves were built without record, so their tags are set by hand. m_names still
    // lists only K, yet A and B have to be found, which means that the names are read from the
    // labels in m_tags.
    m_tags = {arc, closing};
    QString both = "A,B";
    PathCommand().createPath(m_names, m_root, m_tags, both, "K", 0, 0, 0);
    const TDF_Label joined = objectLabel(m_root, m_tags.last());
    QVERIFY(BRep_Tool::IsClosed(objectShape(joined)));
    // B was named last and takes 0 and 1, so the arc's coordinates are at 3. They keep the inner
    // point (5, 5, 0), although the joined wire does not have it as a vertex.
    QVERIFY(realArrayAt(joined, {1, 3}, &values));
    QVERIFY(near(values, {0, 0, 0, 5, 5, 0, 10, 0, 0}));
}

void TestCurves::pathRefusals()
{
    // The box is written straight onto a new label, then named and listed by hand, so that
    // createPath meets a solid among the names without any solid builder being involved.
    int box = 0;
    {
        const TDF_Label label = newObjectLabel(m_root, "Box");
        ::setObjectName(label, "Box1");
        setObjectShape(label, BRepPrimAPI_MakeBox(10, 10, 10).Shape());
        box = label.Tag();
        m_names << "Box1";
        m_tags << box;
    }
    const int l = line("L", 0, 0, 0, 10, 0, 0);
    // An object that cannot belong to a contour is reported and left alone; the contour is made of
    // what remains, here the single line L, which is used up.
    QString names = "L Box1";
    QCOMPARE(PathCommand().createPath(m_names, m_root, m_tags, names, "K", 0, 0, 0),
             QStringLiteral("Объект Box1 не может быть добавлен в контур, т.к. по нему контур не строим.\nПостроили контур. Имя: K"));
    QVERIFY(isObjectLabel(objectLabel(m_root, box)));
    QVERIFY(!isObjectLabel(objectLabel(m_root, l)));

    // A ends at (10, 0, 0) and B starts at (50, 50, 0), so no wire can join them. The failure has
    // to come before anything is used up: both lines stay and the name list is unchanged.
    const int a = line("A", 0, 0, 0, 10, 0, 0), b = line("B", 50, 50, 0, 60, 60, 0);
    QString apart = "A B";
    // Copied before the call, because createPath changes the list it is given when it succeeds.
    const QStringList namesBefore = m_names;
    QCOMPARE(PathCommand().createPath(m_names, m_root, m_tags, apart, "K2", 0, 0, 0),
             QStringLiteral("Не удалось построить контур. Ошибка системы построения."));
    QVERIFY(isObjectLabel(objectLabel(m_root, a)) && isObjectLabel(objectLabel(m_root, b)));
    QCOMPARE(m_names, namesBefore);

    QString none = "Q";
    QCOMPARE(PathCommand().createPath(m_names, m_root, m_tags, none, "K3", 0, 0, 0),
             QStringLiteral("Контур не построен. Объектов с такими именами не существует: Q"));

    int rect = 0;
    RectangleCommand().createRectangle(rect, m_root, 0, 0, 0, 100, 50, 0, "R", 0, 0, 0, 0, 0);
    m_names << "R";
    m_tags << rect;
    QString one = "R";
    PathCommand().createPath(m_names, m_root, m_tags, one, "K4", 0, 0, 0);
    const TDF_Label contour = objectLabel(m_root, m_tags.last());
    QString kind;
    QVector<double> values;
    QVERIFY(textAt(contour, {1, 0}, &kind));
    QCOMPARE(kind, QStringLiteral("Rectangle2"));
    // The rectangle was built from two corners but is recorded with three: the opposite pair (0,
    // 0, 0) and (100, 50, 0), then (0, 50, 0). That is the argument order of
    // createRectangleThreePoints.
    QVERIFY(realArrayAt(contour, {1, 1}, &values));
    QVERIFY(near(values, {0, 0, 0, 100, 50, 0, 0, 50, 0}));
}

void TestCurves::pathFromLastCurves()
{
    int box = 0;
    {
        const TDF_Label label = newObjectLabel(m_root, "Box");
        setObjectShape(label, BRepPrimAPI_MakeBox(10, 10, 10).Shape());
        box = label.Tag();
    }
    int a1 = 0, a2 = 0, l = 0;
    ArcCommand().createArcThreePoints(a1, m_root, 0, 0, 0, 10, 0, 0, 5, 5, 0, "A1", 0, 0, 0, 0, 0);
    ArcCommand().createArcThreePoints(a2, m_root, 10, 0, 0, 20, 0, 0, 15, 5, 0, "A2", 0, 0, 0, 0, 0);
    LineCommand().createLine(l, m_root, 20, 0, 0, 0, 0, 0, "L", 0, 0, 0, 0, 0);
    // The order in this list matters: the curves are taken from its end. The box in front is no
    // curve, so the count in the message is 3 and not 4.
    QVector<int> tags = {box, a1, a2, l};
    QCOMPARE(PathCommand().createPathFromLast(m_root, tags, "K", 0, 0, 0),
             QStringLiteral("Построили контур по последним 3 линиям."));
    // The list is cut down to the new contour. The tag of the box goes as well, although its label
    // stays in the document, so callers cannot take this list for an inventory of objects.
    QCOMPARE(tags.size(), 1);
    const TDF_Label contour = objectLabel(m_root, tags.first());
    QString kind;
    QVERIFY(textAt(contour, {1, 0}, &kind));
    // L is the last curve in the list, and its kind comes first in the records, the same
    // newest-first order that createPath writes.
    QCOMPARE(kind, QStringLiteral("Line"));
    QVERIFY(isObjectLabel(objectLabel(m_root, box)));

    // A contour at the end of the list is reported and not wrapped in another. The list is still
    // shortened to that one tag.
    QVector<int> again = {box, tags.first()};
    QCOMPARE(PathCommand().createPathFromLast(m_root, again, "K2", 0, 0, 0),
             QStringLiteral("Последний созданный объект в сцене уже является контуром."));
    QCOMPARE(again, QVector<int>{tags.first()});

    const int member = line("M", 0, 0, 0, 1, 0, 0);
    // A line owned by a group is not free to be used. With the owner set, the only line in the
    // list no longer counts and none is left to build from.
    setOwnerGroupTag(objectLabel(m_root, member), box);
    QVector<int> grouped = {box, member};
    QCOMPARE(PathCommand().createPathFromLast(m_root, grouped, "K3", 0, 0, 0),
             QStringLiteral("Контур не построен. Не найдены линии для построения."));

    const int alone = line("N", 0, 0, 0, 5, 5, 5);
    // The contour gets a label of its own with a later tag, and the line it was made from is
    // removed; a caller must continue with the returned tag.
    const int contourTag = pathFromObject(m_root, alone, "K4", 0, 0, 0);
    QVERIFY(contourTag > alone);
    QVERIFY(!isObjectLabel(objectLabel(m_root, alone)));
}

void TestCurves::polygons()
{
    const int a = point("A", 0, 0, 0), b = point("B", 10, 0, 0);
    point("C", 10, 10, 0);
    point("D", 0, 10, 0);
    QString names = "A B C D";
    QCOMPARE(PathCommand().createPolygon(m_names, m_root, m_tags, names, "P", 0, 0, 0),
             QStringLiteral("Построили контур. Имя: P"));
    QCOMPARE(m_names, QStringList{"P"});
    const TDF_Label polygon = objectLabel(m_root, m_tags.last());
    // The last point is not joined back to the first: four points give three sides and an open
    // wire.
    QVERIFY(!BRep_Tool::IsClosed(objectShape(polygon)));
    QVector<double> values;
    // Sides are recorded in the order they are drawn, unlike the curves of createPath: A to B is
    // at 1 and C to D at 5. Nothing at 6 confirms that there are just three.
    QVERIFY(realArrayAt(polygon, {1, 1}, &values));
    QVERIFY(near(values, {0, 0, 0, 10, 0, 0}));
    QVERIFY(realArrayAt(polygon, {1, 5}, &values));
    QVERIFY(near(values, {10, 10, 0, 0, 10, 0}));
    QString kind;
    QVERIFY(!textAt(polygon, {1, 6}, &kind));
    QVERIFY(!isObjectLabel(objectLabel(m_root, a)) && !isObjectLabel(objectLabel(m_root, b)));

    // Fewer than two points: refused, nothing used up.
    const int e = point("E", 0, 0, 0);
    QString one = "E";
    QCOMPARE(PathCommand().createPolygon(m_names, m_root, m_tags, one, "P2", 0, 0, 0),
             QStringLiteral("Контур не построен. Для построения контура нужно не менее двух разных точек."));
    QVERIFY(isObjectLabel(objectLabel(m_root, e)));
    QVERIFY(m_names.contains("E"));
    // The same minimum holds when the points are given as coordinates: three numbers are one
    // point, and the tag keeps its 0.
    int tag = 0;
    QCOMPARE(PathCommand().createPolygonCoordinates(tag, m_root, {1, 1, 1}, "P3", 0, 0, 0),
             QStringLiteral("Контур не построен. Для построения контура нужно не менее двух разных точек."));
    QCOMPARE(tag, 0);

    QCOMPARE(PathCommand().createPolygonCoordinates(tag, m_root, {0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 2, 2}, "P4", 0, 0, 0),
             QStringLiteral("Построили контур по точкам. Имя: P4"));
    const auto records = pathPoints(objectLabel(m_root, tag)).values(QStringLiteral("Line"));
    // Four points again give three line records, and the one at 5 is the last side, from (1, 1, 0)
    // to (2, 2, 2).
    QCOMPARE(records.size(), 3);
    QVERIFY(realArrayAt(objectLabel(m_root, tag), {1, 5}, &values));
    QVERIFY(near(values, {1, 1, 0, 2, 2, 2}));
}

void TestCurves::segmentText()
{
    // Plus signs separate the records. The empty pieces left by leading, trailing and doubled
    // signs are dropped, as are surplus spaces, so this text holds three records.
    const SegmentRecords records =
        segmentRecordsFromText("+Line 0 0 0  600 0 0 ++ Line 600 0 0 600 300 0 + +Arc2 1,5 2 3+");
    QCOMPARE(records.size(), 3);
    const auto lines = records.values("Line");
    QCOMPARE(lines.size(), 2);
    for (const auto &values : lines)
        QCOMPARE(values.size(), 6);
    // "1,5" with a decimal comma is not read as a number. It becomes 0 but keeps its place, so the
    // values after it do not shift.
    QCOMPARE(records.value("Arc2"), (QVector<double>{0, 2, 3}));
    QCOMPARE(segmentRecordsFromText("Line 0 0 0 1 1 1++Line 1 1 1  2 2 2").size(), 2);

    // On a group the text at {4, 3, 0} counts as segments only when the name at {4, 3} is exactly
    // "GeomInfo". Changing the case of that name hides both records, though their text is still
    // there.
    const TDF_Label group = newObjectLabel(m_root, "Group");
    setTextAt(group, {4, 3}, "GeomInfo");
    setTextAt(group, {4, 3, 0}, "Line 0 0 0 1 0 0+Line 1 0 0 1 1 0");
    QCOMPARE(segmentRecords(group).size(), 2);
    setTextAt(group, {4, 3}, "geominfo");
    QVERIFY(segmentRecords(group).isEmpty());
}

void TestCurves::fillet_data()
{
    QTest::addColumn<QVector<double>>("second");
    QTest::addColumn<QVector<double>>("secondAfter");
    // The rows differ in which end of the second line lies at the corner. The end there is the one
    // to be cut, so row a changes the start of L2 and row b its end, and the direction of the line
    // is kept.
    QTest::newRow("a") << QVector<double>{100, 0, 0, 100, 100, 0} << QVector<double>{100, 10, 0, 100, 100, 0};
    QTest::newRow("b") << QVector<double>{100, 100, 0, 100, 0, 0} << QVector<double>{100, 100, 0, 100, 10, 0};
    // L2 starts half a unit above L1, which still counts as meeting. The corner is then where the
    // two directions cross, (100, 0, 0), so the cut lands at y = 10 and not at 10.5.
    QTest::newRow("gap 0.5") << QVector<double>{100, 0.5, 0, 100, 100, 0} << QVector<double>{100, 10, 0, 100, 100, 0};
}

void TestCurves::fillet()
{
    QFETCH(QVector<double>, second);
    QFETCH(QVector<double>, secondAfter);
    const auto &s = second;
    const int l1 = line("L1", 0, 0, 0, 100, 0, 0);
    const int l2 = line("L2", s[0], s[1], s[2], s[3], s[4], s[5]);
    int tag = 0;
    QCOMPARE(Fillet2dCommand().createFillet2d(tag, m_tags, m_root, "L1", "L2", 10, "Дуга", 0, 0, 0),
             QStringLiteral("Скруглили отрезки L1 и L2 радиусом 10."));
    // The arc is a new object, while both lines are changed on their own labels and keep their
    // tags and names.
    QVERIFY(tag > l2);
    QVERIFY(near(vertices(shapeOf(m_root, l1)), {0, 0, 0, 90, 0, 0}));
    QVERIFY(near(vertices(shapeOf(m_root, l2)), secondAfter));
    // At a right angle the cut is as long as the radius: L1 ends at (90, 0, 0), L2 starts at (100,
    // 10, 0), and the centre is (90, 10, 0). The inner vertex is halfway, at x = 90 + 7.0711 and y
    // = 10 - 7.0711.
    QVERIFY(near(vertices(shapeOf(m_root, tag)), {90, 0, 0, 97.0711, 2.92893, 0, 100, 10, 0}));
    QVERIFY(edgeCircleCentre(TopoDS::Edge(shapeOf(m_root, tag))).IsEqual(gp_Pnt(90, 10, 0), 1e-4));
    QCOMPARE(::objectName(objectLabel(m_root, l1)), QStringLiteral("L1"));
}

void TestCurves::filletRefusals_data()
{
    QTest::addColumn<QVector<double>>("second");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QString>("expected");
    const QVector<double> corner = {100, 0, 0, 100, 100, 0};
    QTest::newRow("radius 0") << corner << "L2" << 0.0 << "Ничего не построили. Радиус должен быть положительным числом.";
    QTest::newRow("radius -5") << corner << "L2" << -5.0 << "Ничего не построили. Радиус должен быть положительным числом.";
    // Together with the 0.5 row of fillet_data this brackets the gap allowed between the ends: 0.5
    // is bridged and 1 is refused.
    QTest::newRow("gap 1") << QVector<double>{100, 1, 0, 100, 100, 0} << "L2" << 10.0
                           << "Ничего не построили. Отрезки L1 и L2 не состыковываются друг с другом.";
    QTest::newRow("parallel") << QVector<double>{100, 0, 0, 200, 0, 0} << "L2" << 10.0
                              << "Ничего не построили. Отрезки L1 и L2 параллельны.";
    // L1 is exactly 100 long and the cut at a right angle would be 100 too. A line that would be
    // used up entirely is refused as well as one that is too short.
    QTest::newRow("first short") << corner << "L2" << 100.0
                                 << "Ничего не построили. Длина отрезка L1 меньше радиуса скругления.";
    QTest::newRow("second short") << QVector<double>{100, 0, 0, 100, 20, 0} << "L2" << 30.0
                                  << "Ничего не построили. Длина отрезка L2 меньше радиуса скругления.";
    // L2 runs back along L1. Such a pair is reported as too short for the radius, whereas a line
    // that continues L1 straight on is reported as parallel.
    QTest::newRow("on each other") << QVector<double>{100, 0, 0, 50, 0, 0} << "L2" << 10.0
                                   << "Ничего не построили. Длина отрезка L1 меньше радиуса скругления.";
    QTest::newRow("circle") << corner << "C" << 10.0 << "Ничего не построили. Объект C не является линией.";
    QTest::newRow("unknown") << corner << "X" << 10.0 << "Ничего не построили. По заданным именам объектов не найдено.";
}

void TestCurves::filletRefusals()
{
    QFETCH(QVector<double>, second);
    QFETCH(QString, line2);
    QFETCH(double, radius);
    QFETCH(QString, expected);
    const auto &s = second;
    line("L1", 0, 0, 0, 100, 0, 0);
    const int l2 = line("L2", s[0], s[1], s[2], s[3], s[4], s[5]);
    int circle = 0;
    CircleCommand().createCircleAxis(circle, m_root, 0, 0, 0, 0, 0, 1, 10, "C", 0, 0, 0, 0, 0);
    m_tags << circle;
    // This line is really named X, but its tag is left out of m_tags. The row that asks for X
    // expects nothing to be found, so names are searched among the given tags and not in the whole
    // document.
    int outside = 0;
    LineCommand().createLine(outside, m_root, 0, 0, 0, 1, 1, 0, "X", 0, 0, 0, 0, 0);
    int tag = 0;
    QCOMPARE(Fillet2dCommand().createFillet2d(tag, m_tags, m_root, "L1", line2, radius, "Дуга", 0, 0, 0),
             expected);
    QCOMPARE(tag, 0);
    // A refusal must leave the second line as it was, whichever check turned the pair down.
    QVERIFY(near(vertices(shapeOf(m_root, l2)), s));
}

void TestCurves::filletKeepsLinesWhenArcIsRefused()
{
    // Lines that nearly continue each other far from the origin: the fillet's three points
    // round onto one line and the arc cannot be made.
    const int l1 = line("L1", 0, 0, 0, 1e10, 0, 0);
    // The rise of 1e-5 over 100 is a turn of 1e-7, so the cut would be 10 * tan(0.5e-7), about
    // 5e-7. Doubles near 1e10 are about 1.9e-6 apart, so that cut is lost and the point stays at
    // the corner.
    const int l2 = line("L2", 1e10, 0, 0, 1e10 + 100, 1e-5, 0);
    int tag = 0;
    const QString result =
        Fillet2dCommand().createFillet2d(tag, m_tags, m_root, "L1", "L2", 10, "Дуга", 0, 0, 0);
    QCOMPARE(result, QStringLiteral("Не удалось построить дугу. Ошибка системы построения."));
    QCOMPARE(tag, 0);
    // Both lines must come out at full length, so a trimmed line may not remain when the arc that
    // should fill the gap could not be made.
    QVERIFY(near(vertices(shapeOf(m_root, l1)), {0, 0, 0, 1e10, 0, 0}));
    QVERIFY(near(vertices(shapeOf(m_root, l2)), {1e10, 0, 0, 1e10 + 100, 1e-5, 0}));
}

void TestCurves::userAttributes()
{
    const TDF_Label group = newObjectLabel(m_root, "Group");
    ::setObjectName(group, "G1");
    const TDF_Label box = newObjectLabel(m_root, "Box");
    ::setObjectName(box, "B");
    const TDF_Label hidden = newObjectLabel(m_root, "Group");
    ::setObjectName(hidden, "G2");
    // G2 is a group in the document but is missing from this list, which is why the last call
    // reports it as not found.
    const QVector<int> tags = {group.Tag(), box.Tag()};
    QString message;
    // The number 3 selects the child under {4}: the attribute's name is stored at {4, 3} and its
    // value one level below, at {4, 3, 0}. Text is kept as text, and the number given further down
    // is kept as a real.
    QVERIFY(createUserAttribute(m_root, "G1", tags, message, "Цвет фасада", 3, QStringLiteral("дуб"), 0));
    QCOMPARE(message, QStringLiteral("Для объекта G1 создан пользовательский атрибут Цвет фасада."));
    QString text;
    QVERIFY(textAt(group, {4, 3}, &text));
    QCOMPARE(text, QStringLiteral("Цвет фасада"));
    QVERIFY(textAt(group, {4, 3, 0}, &text));
    QCOMPARE(text, QStringLiteral("дуб"));
    QVERIFY(createUserAttribute(m_root, "G1", tags, message, "Толщина", 4, 18, 0));
    double value = 0;
    QVERIFY(realAt(group, {4, 4, 0}, &value));
    QCOMPARE(value, 18.0);
    // The same number used again overwrites the value in place, 18 becoming 22, and the call still
    // reports success.
    QVERIFY(createUserAttribute(m_root, "G1", tags, message, "Толщина", 4, 22, 0));
    QVERIFY(realAt(group, {4, 4, 0}, &value));
    QCOMPARE(value, 22.0);

    QVERIFY(!createUserAttribute(m_root, "B", tags, message, "X", 3, 1, 0));
    QCOMPARE(message, QStringLiteral("Объект B не является группой.\nНе смогли создать пользовательский атрибут X."));
    // A box cannot carry user attributes, and the refusal has to come before anything is written:
    // not even the parent label {4} may exist afterwards.
    QVERIFY(objectChild(box, {4}, false).IsNull());
    QVERIFY(!createUserAttribute(m_root, "G2", tags, message, "X", 3, 1, 0));
    QCOMPARE(message, QStringLiteral("Объект G2 не найден.\nНе смогли создать пользовательский атрибут X."));
}

void TestCurves::undoRemovesEachObject_data()
{
    QTest::addColumn<int>("kind");
    // The position of a name in this array is the case number in the switch of
    // undoRemovesEachObject. A new kind goes at the end of both, or rows would run under the wrong
    // name.
    const char *kinds[] = {"point", "line", "arc", "arc2", "circle3", "circle2", "spline",
                           "bezier", "rectangle", "polygon", "path", "fillet"};
    for (int i = 0; i < int(sizeof kinds / sizeof *kinds); ++i)
        QTest::newRow(kinds[i]) << i;
}

void TestCurves::undoRemovesEachObject()
{
    QFETCH(int, kind);
    // Objects that a builder uses up exist before its transaction.
    const int l1 = line("L1", 0, 0, 0, 100, 0, 0);
    const int l2 = line("L2", 100, 0, 0, 100, 100, 0);
    point("A", 0, 0, 0);
    point("B", 10, 10, 0);
    point("C", 20, 0, 0);
    // Committing here puts the lines and points in a transaction of their own, so the single Undo
    // below takes back just what the builder did.
    m_document->CommitCommand();
    const QVector<int> before = objectTags(m_root);

    m_document->NewCommand();
    int tag = 0;
    // The builders take these lists of names by reference, so they need to be variables and not
    // literals.
    QString names = "A B C";
    QString lines = "L1 L2";
    switch (kind) {
    case 0: PointCommand().createPoint(tag, m_root, 1, 2, 3, "P"); break;
    case 1: LineCommand().createLine(tag, m_root, 0, 0, 0, 1, 2, 3, "L", 0, 0, 0, 0, 0); break;
    case 2: ArcCommand().createArcThreePoints(tag, m_root, 0, 0, 0, 10, 0, 0, 5, 5, 0, "A", 0, 0, 0, 0, 0); break;
    case 3: ArcCommand().createArcCentre(tag, m_root, 0, 0, 0, 10, 0, 0, 0, 10, 0, "A", 0, 0, 0, 0, 0); break;
    case 4: CircleCommand().createCircleThreePoints(tag, m_root, 0, 0, 0, 10, 0, 0, 0, 10, 0, "C", 0, 0, 0, 0, 0); break;
    case 5: CircleCommand().createCirclePlane(tag, m_root, "xy", 0, 0, 0, 10, "C", 0, 0, 0, 0, 0); break;
    case 6: SplineCommand().createSplinePoints(m_names, m_root, m_tags, names, "S", 0, 0, 0, 0, 0); break;
    case 7: BezierCommand().createBezierPoints(m_names, m_root, m_tags, names, "S", 0, 0, 0, 0, 0); break;
    case 8: RectangleCommand().createRectangle(tag, m_root, 0, 0, 0, 10, 10, 0, "R", 0, 0, 0, 0, 0); break;
    case 9: PathCommand().createPolygon(m_names, m_root, m_tags, names, "K", 0, 0, 0); break;
    case 10: PathCommand().createPath(m_names, m_root, m_tags, lines, "K", 0, 0, 0); break;
    case 11: Fillet2dCommand().createFillet2d(tag, m_tags, m_root, "L1", "L2", 10, "F", 0, 0, 0); break;
    }
    m_document->CommitCommand();
    // Guards the comparison after the undo: a builder that refused and changed nothing would leave
    // the tags equal to before and pass it without proving anything.
    QVERIFY(objectTags(m_root) != before);
    QVERIFY(m_document->Undo());
    QCOMPARE(objectTags(m_root), before);
    // Equal tags are not enough for the fillet, which changes L1 and L2 on their own labels. Their
    // coordinates show that the trimming was undone too, and that lines used up by the path came
    // back with their shapes.
    QVERIFY(near(vertices(shapeOf(m_root, l1)), {0, 0, 0, 100, 0, 0}));
    QVERIFY(near(vertices(shapeOf(m_root, l2)), {100, 0, 0, 100, 100, 0}));
    // Leaves a command open as init does; cleanup aborts it before closing the document.
    m_document->NewCommand();
}

// The class with Q_OBJECT is defined in this source file, so the output of moc has to be included
// after it.
QTEST_MAIN(TestCurves)
#include "tst_curves.moc"
