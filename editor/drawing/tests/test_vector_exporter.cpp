#include <QtTest>

#include "editor/drawing/exportfile.h"
#include "editor/drawing/vectorexporter.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopoDS.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>

#include <random>

Q_DECLARE_METATYPE(DrawingCamera)

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

// A parallel view along (1, 1, 1) onto the cube 0..100, wide enough to show all of it.
DrawingCamera axonometric()
{
    return DrawingCamera::parallel(gp_Pnt(50, 50, 50), gp_Vec(1, 1, 1), gp_Vec(0, 0, 1), 1000, 1000);
}

// Where a model point lands in a drawing made with flipY set.
QPointF drawn(const DrawingCamera &c, const gp_Pnt &p)
{
    const gp_Dir z(c.projection);
    gp_Trsf t;
    t.SetTransformation(gp_Ax3(c.target, z, gp_Dir(c.up).Crossed(z)));
    const gp_Pnt q = p.Transformed(t);
    return QPointF(q.X(), -q.Y());
}

bool onDrawing(const VectorExporter &e, const QPointF &p)
{
    for (const auto &line : e.polylines())
        for (int i = 1; i < line.size(); ++i) {
            const QPointF a = line[i - 1], b = line[i];
            const QPointF ab = b - a, ap = p - a;
            const double len2 = QPointF::dotProduct(ab, ab);
            const double t = len2 > 0 ? qBound(0.0, QPointF::dotProduct(ap, ab) / len2, 1.0) : 0.0;
            const QPointF d = a + t * ab - p;
            if (std::hypot(d.x(), d.y()) < 1e-6)
                return true;
        }
    return false;
}

DrawingShape shapeOf(const TopoDS_Shape &s, const QColor &c = kBlack, double transparency = 0.0, bool passOver = false)
{
    DrawingShape d;
    d.shape = s;
    d.lineColour = c;
    d.transparency = transparency;
    d.passOver = passOver;
    return d;
}

TopoDS_Shape box(double x, double y, double z, double dx, double dy, double dz)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape();
}

QByteArray svgOf(const QVector<DrawingShape> &shapes, bool hideHidden, const DrawingCamera &camera = axonometric())
{
    VectorExporter e;
    QByteArray out;
    e.exportSvg(out, camera, shapes, hideHidden);
    return out;
}

// The joining rules written out plainly, one polyline at a time: the reference the indexed
// joining must agree with.
struct PlainJoiner
{
    QVector<QVector<QPointF>> lines;
    QVector<QColor> colours;

    static bool same(const QPointF &a, const QPointF &b)
    {
        return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
    }
    void add(const QPointF &a, const QPointF &b, const QColor &c)
    {
        for (int i = lines.size() - 1; i >= 0; --i) {
            if (colours[i] != c)
                continue;
            auto &l = lines[i];
            if (same(l.last(), a)) { l.append(b); return; }
            if (same(l.last(), b)) { l.append(a); return; }
            if (same(l.first(), a)) { l.prepend(b); return; }
            if (same(l.first(), b)) { l.prepend(a); return; }
        }
        lines.append({ a, b });
        colours.append(c);
    }
    void join()
    {
        for (int k = lines.size() - 1; k >= 1; --k) {
            const auto lk = lines[k];
            QVector<QPointF> rk(lk.rbegin(), lk.rend());
            for (int j = k - 1; j >= 0; --j) {
                if (colours[j] != colours[k])
                    continue;
                auto lj = lines[j];
                QVector<QPointF> merged;
                if (same(lj.last(), lk.first()))
                    merged = lj.mid(0, lj.size() - 1) + lk;
                else if (same(lj.last(), lk.last()))
                    merged = lj + rk.mid(1);
                else if (same(lj.first(), lk.first()))
                    merged = rk.mid(0, rk.size() - 1) + lj;
                else if (same(lj.first(), lk.last()))
                    merged = lk + lj.mid(1);
                else
                    continue;
                lines[j] = merged;
                lines.remove(k);
                colours.remove(k);
                break;
            }
        }
    }
};

// A prism of height h over a polygon in the plane z = z0, with a polygonal hole when one is given.
TopoDS_Shape prism(const QVector<QPointF> &outline, const QVector<QPointF> &hole, double z0, double h)
{
    auto wire = [z0](const QVector<QPointF> &points) {
        BRepBuilderAPI_MakePolygon polygon;
        for (const QPointF &p : points)
            polygon.Add(gp_Pnt(p.x(), p.y(), z0));
        polygon.Close();
        return polygon.Wire();
    };
    BRepBuilderAPI_MakeFace face(wire(outline), Standard_True);
    if (!hole.isEmpty())
        face.Add(TopoDS::Wire(wire(hole).Reversed()));
    return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, h)).Shape();
}

// The segments of the drawing, each end as drawn.
QVector<QLineF> segmentsOf(const VectorExporter &e)
{
    QVector<QLineF> segments;
    for (const auto &line : e.polylines())
        for (int i = 1; i < line.size(); ++i)
            segments.append(QLineF(line[i - 1], line[i]));
    return segments;
}

double distanceToSegment(const QPointF &p, const QLineF &s)
{
    const QPointF ab = s.p2() - s.p1(), ap = p - s.p1();
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? qBound(0.0, QPointF::dotProduct(ap, ab) / len2, 1.0) : 0.0;
    const QPointF d = s.p1() + t * ab - p;
    return std::hypot(d.x(), d.y());
}

// The first point, every step along the segments of a, that lies farther than tolerance from
// every segment of b; a null point when there is none.
QPointF firstUncovered(const QVector<QLineF> &a, const QVector<QLineF> &b, double step, double tolerance)
{
    for (const QLineF &s : a) {
        const int n = std::max(1, int(s.length() / step));
        for (int i = 0; i <= n; ++i) {
            const QPointF p = s.pointAt(double(i) / n);
            bool covered = false;
            for (const QLineF &t : b)
                if ((covered = distanceToSegment(p, t) <= tolerance))
                    break;
            if (!covered)
                return p;
        }
    }
    return QPointF(qQNaN(), qQNaN());
}

} // namespace

class TestVectorExporter : public QObject
{
    Q_OBJECT
private slots:
    void hiddenEdgesFollowDisplayMode_data();
    void hiddenEdgesFollowDisplayMode();
    void seeThroughObjectsHideNothing_data();
    void seeThroughObjectsHideNothing();
    void annotationsAreDrawnWholeOverTheModel_data();
    void annotationsAreDrawnWholeOverTheModel();
    void svgDocumentIsExact();
    void svgAcceptedByTools();
    void redCircleIsOneClosedPolyline();
    void drawingBoxIsWholeAndWidened();
    void emptyDrawingHasSoundBox();
    void clipping_data();
    void clipping();
    void joiningSegments();
    void joiningAgreesWithPlainRules();
    void curveSampling();
    void unboundedCurveRange();
    void formatFromLastSuffix_data();
    void formatFromLastSuffix();
    void exportFileReplacesAtomically();
    void polygonalAgreesWithExact_data();
    void polygonalAgreesWithExact();
    void planarAgreesWithGeneral_data();
    void planarAgreesWithGeneral();
};

void TestVectorExporter::hiddenEdgesFollowDisplayMode_data()
{
    QTest::addColumn<bool>("hideHidden");
    QTest::newRow("mode 0 shows hidden lines") << false;
    QTest::newRow("modes 1 and 2 hide them") << true;
}

void TestVectorExporter::hiddenEdgesFollowDisplayMode()
{
    QFETCH(bool, hideHidden);
    VectorExporter e;
    e.setFlipY(true);
    const DrawingCamera camera = axonometric();
    e.project(camera, { shapeOf(box(0, 0, 0, 100, 100, 100)) }, hideHidden);
    // (0, 0, 25) lies on an edge behind the cube, (100, 0, 25) on its outline.
    QCOMPARE(onDrawing(e, drawn(camera, gp_Pnt(0, 0, 25))), !hideHidden);
    QVERIFY(onDrawing(e, drawn(camera, gp_Pnt(100, 0, 25))));
    QVERIFY(onDrawing(e, drawn(camera, gp_Pnt(100, 100, 60))));
}

void TestVectorExporter::seeThroughObjectsHideNothing_data()
{
    QTest::addColumn<double>("transparency");
    QTest::addColumn<bool>("passOver");
    QTest::addColumn<bool>("hides");
    QTest::newRow("opaque") << 0.0 << false << true;
    QTest::newRow("transparent") << 0.5 << false << false;
    QTest::newRow("passed over") << 0.0 << true << false;
}

void TestVectorExporter::seeThroughObjectsHideNothing()
{
    QFETCH(double, transparency);
    QFETCH(bool, passOver);
    QFETCH(bool, hides);
    const DrawingCamera camera = axonometric();
    // A small cube behind a large one, seen along (1, 1, 1).
    const DrawingShape back = shapeOf(box(0, 0, 0, 20, 20, 20), kRed);
    const DrawingShape front = shapeOf(box(40, 40, 40, 100, 100, 100), kBlack, transparency, passOver);
    VectorExporter e;
    e.setFlipY(true);
    e.project(camera, { back, front }, true);
    QCOMPARE(onDrawing(e, drawn(camera, gp_Pnt(10, 0, 20))), !hides);
    if (!hides) {
        // The object takes no part at all: the drawing is that of the small cube alone.
        QCOMPARE(svgOf({ back, front }, true), svgOf({ back }, true));
    }
    // With hidden lines shown every object takes part and nothing is hidden.
    VectorExporter all;
    all.setFlipY(true);
    all.project(camera, { back, front }, false);
    QVERIFY(onDrawing(all, drawn(camera, gp_Pnt(10, 0, 20))));
    QVERIFY(onDrawing(all, drawn(camera, gp_Pnt(140, 40, 90))));
}

void TestVectorExporter::annotationsAreDrawnWholeOverTheModel_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("perspective");
    QTest::newRow("exact") << int(VectorExporter::HiddenLineMethod::Exact) << false;
    QTest::newRow("exact, general algorithm") << int(VectorExporter::HiddenLineMethod::ExactGeneral) << false;
    QTest::newRow("exact, perspective") << int(VectorExporter::HiddenLineMethod::Exact) << true;
}

void TestVectorExporter::annotationsAreDrawnWholeOverTheModel()
{
    // Seen from above, a line lying under a box and one lying on its top face, both
    // annotations, are drawn whole; the same line as a part of the model is hidden where the
    // box covers it. The annotations' lines come first in the list, so the writers, which draw
    // from the last, draw them over the model's; they never join a line of the model.
    QFETCH(int, method);
    QFETCH(bool, perspective);
    DrawingCamera camera = DrawingCamera::parallel(gp_Pnt(0, 0, 0), gp_Vec(0, 0, 1), gp_Vec(0, 1, 0), 600, 400);
    camera.perspective = perspective;
    camera.focal = 2000;
    const TopoDS_Shape under = BRepBuilderAPI_MakeEdge(gp_Pnt(-150, -30, -10), gp_Pnt(150, -30, -10)).Edge();
    const TopoDS_Shape onTop = BRepBuilderAPI_MakeEdge(gp_Pnt(-50, 20, 50), gp_Pnt(50, 20, 50)).Edge();
    // A model line meeting the end of the annotation on the top face, in the same colour.
    const TopoDS_Shape meeting = BRepBuilderAPI_MakeEdge(gp_Pnt(50, 20, 50), gp_Pnt(50, 90, 50)).Edge();
    DrawingShape annotationUnder = shapeOf(under, kRed), annotationOnTop = shapeOf(onTop, kRed),
                 modelUnder = shapeOf(under, kRed);
    annotationUnder.layer = annotationOnTop.layer = DrawingLayer::Annotation;

    const auto project = [&](const QVector<DrawingShape> &shapes, VectorExporter &e) {
        e.setHiddenLineMethod(VectorExporter::HiddenLineMethod(method));
        e.setFlipY(true);
        e.project(camera, shapes, true);
    };
    const DrawingShape body = shapeOf(box(-100, -60, 0, 200, 120, 50));
    VectorExporter annotated;
    project({annotationUnder, body, annotationOnTop, shapeOf(meeting, kRed)}, annotated);
    const auto at = [&](double x, double y, double z) {
        if (!perspective)
            return drawn(camera, gp_Pnt(x, y, z));
        const double r = 1.0 - z / camera.focal; // the eye 2000 above the target
        return QPointF(x / r, -y / r);
    };
    for (double x : {-140.0, -60.0, 30.0, 60.0, 140.0})
        QVERIFY2(onDrawing(annotated, at(x, -30, -10)), qPrintable(QString::number(x)));
    QVERIFY(onDrawing(annotated, at(30, 20, 50)));
    const QVector<bool> &overlays = annotated.overlays();
    QCOMPARE(overlays.size(), annotated.polylines().size());
    int first = 0;
    while (first < overlays.size() && overlays[first])
        ++first;
    QCOMPARE(first, 2); // the two annotations, each a polyline of its own
    for (int i = first; i < overlays.size(); ++i)
        QVERIFY(!overlays[i]);
    for (int i = 0; i < first; ++i)
        QCOMPARE(annotated.polylines()[i].size(), 2);

    // As a part of the model, the line under the box is drawn only beside it.
    VectorExporter plain;
    project({modelUnder, body}, plain);
    QVERIFY(onDrawing(plain, at(-140, -30, -10)) && onDrawing(plain, at(140, -30, -10)));
    QVERIFY(!onDrawing(plain, at(30, -30, -10)));
}

void TestVectorExporter::svgDocumentIsExact()
{
    VectorExporter e;
    e.setFlipY(true);
    e.addSegment(0, 0, 10, 0, kRed);
    e.addSegment(10, 0, 10, 5, kRed);
    e.addSegment(1234567, -2, 1234567, -3, kBlack);
    e.addSegment(0.5, 0.25, 0.125, 1e-5, QColor(0, 128, 255));
    QByteArray out("kept:");
    e.writeSvg(out);
    const QByteArray expected =
        "kept:<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\"\n"
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
        "width=\"1234567px\" height=\"8px\" viewBox=\"0 -3 1234567 8\">\n"
        "<title>Export to SVG format by Brelvik project</title>\n"
        "<desc>Brelvik</desc>\n"
        "<g stroke-width=\"1\" stroke=\"#000000\" fill=\"none\" shape-rendering=\"crispEdges\">\n"
        "<line stroke=\"#0080ff\" x1=\"0.5\" y1=\"0.25\" x2=\"0.125\" y2=\"0.00001\"/>\n"
        "<line x1=\"1234567\" y1=\"-2\" x2=\"1234567\" y2=\"-3\"/>\n"
        "<polyline stroke=\"#ff0000\" points=\"0,0 10,0 10,5\"/>\n"
        "</g>\n</svg>";
    QCOMPARE(out, expected);
}

void TestVectorExporter::svgAcceptedByTools()
{
    const QByteArray svg = svgOf({ shapeOf(box(0, 0, 0, 100, 100, 100)),
                                   shapeOf(box(150, 0, 0, 50, 50, 50), QColor(0, 160, 0)) },
                                 true);
    QVERIFY(svg.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg xmlns="));
    QVERIFY(svg.endsWith("</g>\n</svg>"));
    QTemporaryDir dir;
    const QString file = dir.filePath("a.svg");
    QVERIFY(writeExportFile(file, svg, nullptr));

    struct Tool { QString program; QStringList args; };
    const QList<Tool> tools = { { "xmllint", { "--noout", file } },
                                { "rsvg-convert", { "-o", dir.filePath("a.png"), file } } };
    for (const Tool &tool : tools) {
        if (QStandardPaths::findExecutable(tool.program).isEmpty())
            QSKIP(qPrintable(tool.program + " is not installed"));
        QProcess p;
        p.start(tool.program, tool.args);
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }
    QVERIFY(!QImage(dir.filePath("a.png")).isNull());
}

void TestVectorExporter::redCircleIsOneClosedPolyline()
{
    const TopoDS_Shape circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 40)).Edge();
    const TopoDS_Shape line = BRepBuilderAPI_MakeEdge(gp_Pnt(-40, -60, 0), gp_Pnt(40, -60, 0)).Edge();
    const DrawingCamera top = DrawingCamera::parallel(gp_Pnt(0, 0, 0), gp_Vec(0, 0, 1), gp_Vec(0, 1, 0), 400, 300);
    const QByteArray svg = svgOf({ shapeOf(circle, kRed), shapeOf(line) }, true, top);

    const QRegularExpression polyline("<polyline ([^>]*)/>\n");
    auto matches = polyline.globalMatch(svg);
    QVERIFY(matches.hasNext());
    const QString attributes = matches.next().captured(1);
    QVERIFY(!matches.hasNext());
    QVERIFY(attributes.startsWith("stroke=\"#ff0000\" points=\""));
    const QStringList points = attributes.section('"', 3, 3).split(' ');
    QVERIFY(points.size() > 8);
    QCOMPARE(points.first(), points.last());
    // The black line carries no stroke of its own, and y grows downwards.
    QVERIFY(svg.contains("<line x1=\"-40\" y1=\"60\" x2=\"40\" y2=\"60\"/>\n"));
}

void TestVectorExporter::drawingBoxIsWholeAndWidened()
{
    VectorExporter e;
    e.setFlipY(true);
    e.project(axonometric(), { shapeOf(box(0, 0, 0, 100, 100, 100)) }, true);
    // The cube spans +-70.71 across and +-81.65 up and down; the stroke is a thousandth of that.
    QCOMPARE(e.lineWidth(), 2 * 100 * std::sqrt(2.0 / 3.0) / 1000);
    QCOMPARE(e.drawXMin(), -71.0);
    QCOMPARE(e.drawXMax(), 71.0);
    QCOMPARE(e.drawYMin(), -82.0);
    QCOMPARE(e.drawYMax(), 82.0);
}

void TestVectorExporter::emptyDrawingHasSoundBox()
{
    // Everything lies outside the window, or nothing is shown at all.
    const DrawingCamera narrow = DrawingCamera::parallel(gp_Pnt(5000, 0, 0), gp_Vec(0, 0, 1), gp_Vec(0, 1, 0), 10, 10);
    for (const auto &shapes : { QVector<DrawingShape> { shapeOf(box(0, 0, 0, 100, 100, 100)) }, QVector<DrawingShape> {} }) {
        VectorExporter e;
        QByteArray svg;
        e.exportSvg(svg, narrow, shapes, true);
        QVERIFY(e.boxEmpty());
        QVERIFY(e.polylines().isEmpty());
        QCOMPARE(e.lineWidth(), 1.0);
        QVERIFY(svg.contains("width=\"1px\" height=\"1px\" viewBox=\"0 0 1 1\">\n"));
        QVERIFY(svg.endsWith("crispEdges\">\n</g>\n</svg>"));
    }
}

void TestVectorExporter::clipping_data()
{
    QTest::addColumn<QLineF>("segment");
    QTest::addColumn<QLineF>("kept"); // a null line: dropped
    // The window is 0..100 x 0..50.
    QTest::newRow("inside") << QLineF(10, 10, 20, 20) << QLineF(10, 10, 20, 20);
    QTest::newRow("end on the border") << QLineF(0, 10, 100, 50) << QLineF(0, 10, 100, 50);
    QTest::newRow("across, left to right") << QLineF(-50, 20, 150, 20) << QLineF(0, 20, 100, 20);
    QTest::newRow("one end left") << QLineF(-10, 10, 10, 10) << QLineF(0, 10, 10, 10);
    QTest::newRow("one end above") << QLineF(50, 25, 50, 75) << QLineF(50, 25, 50, 50);
    QTest::newRow("across, bottom to top") << QLineF(30, -10, 30, 60) << QLineF(30, 0, 30, 50);
    QTest::newRow("both outside, missing") << QLineF(-10, 60, 110, 70) << QLineF();
}

void TestVectorExporter::clipping()
{
    QFETCH(QLineF, segment);
    QFETCH(QLineF, kept);
    VectorExporter e;
    e.setFlipY(true);
    e.setClipBox(0, 100, 0, 50);
    e.addSegment(segment.x1(), segment.y1(), segment.x2(), segment.y2(), kBlack);
    if (kept.isNull()) {
        QVERIFY(e.polylines().isEmpty());
        QVERIFY(e.boxEmpty());
        return;
    }
    QCOMPARE(e.polylines().size(), 1);
    QCOMPARE(e.polylines()[0], (QVector<QPointF> { kept.p1(), kept.p2() }));
    QCOMPARE(e.drawXMin(), std::min(kept.x1(), kept.x2()));
    QCOMPARE(e.drawYMax(), std::max(kept.y1(), kept.y2()));
}

void TestVectorExporter::joiningSegments()
{
    VectorExporter e;
    e.setFlipY(true);
    e.addSegment(0, 0, 1, 0, kBlack);
    e.addSegment(1, 0, 1, 1, kBlack);   // onto the end
    e.addSegment(-1, 0, 0, 0, kBlack);  // onto the start
    e.addSegment(1, 1, 2, 2, kRed);     // another colour never joins
    e.addSegment(5, 5, 6, 6, kBlack);
    e.addSegment(6, 6, 1, 1, kBlack);   // bridges two black polylines
    QCOMPARE(e.polylines().size(), 3);
    e.joinPolylines();
    QCOMPARE(e.polylines().size(), 2);
    QCOMPARE(e.colours(), (QVector<QColor> { kBlack, kRed }));
    QCOMPARE(e.polylines()[0],
             (QVector<QPointF> { { -1, 0 }, { 0, 0 }, { 1, 0 }, { 1, 1 }, { 6, 6 }, { 5, 5 } }));
}

void TestVectorExporter::joiningAgreesWithPlainRules()
{
    // Random segments on a coarse grid meet often, in every orientation, in two colours;
    // some ends differ by a hair that still counts as the same point.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> grid(0, 12), coin(0, 3);
    for (int round = 0; round < 30; ++round) {
        VectorExporter fast;
        fast.setFlipY(true);
        PlainJoiner plain;
        for (int i = 0; i < 300; ++i) {
            const QPointF a(grid(random), grid(random));
            QPointF b(grid(random), grid(random));
            if (coin(random) == 0)
                b += QPointF(5e-13, -5e-13);
            const QColor c = coin(random) == 0 ? kRed : kBlack;
            fast.addSegment(a.x(), a.y(), b.x(), b.y(), c);
            plain.add(a, b, c);
        }
        QCOMPARE(fast.polylines(), plain.lines);
        fast.joinPolylines();
        plain.join();
        QCOMPARE(fast.polylines(), plain.lines);
        QCOMPARE(fast.colours(), plain.colours);
    }
}

void TestVectorExporter::curveSampling()
{
    VectorExporter e;
    e.setFlipY(true);
    // A straight edge adds its one segment however short it is.
    GeomAdaptor_Curve shortLine(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 0.0, 1e-9);
    e.addCurve(shortLine, 0.0, 1e-9, kBlack);
    QCOMPARE(e.polylines().size(), 1);
    // A curve smaller than 1e-7 in every direction adds nothing.
    GeomAdaptor_Curve tiny(new Geom_Circle(gp_Ax2(gp_Pnt(5, 5, 0), gp_Dir(0, 0, 1)), 1e-8));
    e.addCurve(tiny, tiny.FirstParameter(), tiny.LastParameter(), kBlack);
    QCOMPARE(e.polylines().size(), 1);
    // Half a circle: one polyline from its start to its end, y mirrored.
    BRepAdaptor_Curve arc(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(100, 0, 0), gp_Dir(0, 0, 1)), 10)).Edge());
    e.addCurve(arc, 0, M_PI, kRed);
    QCOMPARE(e.polylines().size(), 2);
    const QVector<QPointF> half = e.polylines()[1];
    QVERIFY(half.size() > 5);
    QCOMPARE(half.first(), QPointF(110, 0));
    QVERIFY(std::abs(half.last().x() - 90) < 1e-9 && std::abs(half.last().y()) < 1e-9);
    QVERIFY(std::abs(half[half.size() / 2].y() + 10) < 0.1);

    QCOMPARE(curveDeflection(arc, 0, 2 * M_PI), 0.02);
    QCOMPARE(curveDeflection(tiny, 0, 2 * M_PI), 1e-10);
}

void TestVectorExporter::unboundedCurveRange()
{
    GeomAdaptor_Curve both(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
    double first = 0, last = 0;
    QVERIFY(limitCurveRange(both, 500000.0, first, last));
    QCOMPARE(first, -262144.0); // 2^18: the first doubling whose ends lie 500000 apart
    QCOMPARE(last, 262144.0);

    GeomAdaptor_Curve halfOpen(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)), 3.0, Precision::Infinite());
    QVERIFY(limitCurveRange(halfOpen, 500000.0, first, last));
    QCOMPARE(first, 3.0);
    QCOMPARE(last, 3.0 + 524288.0);

    BRepAdaptor_Curve bounded(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
    QVERIFY(limitCurveRange(bounded, 500000.0, first, last));
    QCOMPARE(first, 0.0);
    QCOMPARE(last, 1.0);
}

void TestVectorExporter::formatFromLastSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::newRow("svg") << "a.svg" << int(ExportSvg);
    QTest::newRow("two dots") << "/tmp/plan.v2.svg" << int(ExportSvg);
    QTest::newRow("upper case") << "PLAN.SVG" << int(ExportSvg);
    QTest::newRow("pdf") << "a.pdf" << int(ExportPdf);
    QTest::newRow("emf") << "a.emf" << int(ExportEmf);
    QTest::newRow("ps") << "a.ps" << int(ExportPostScript);
    QTest::newRow("eps") << "a.eps" << int(ExportEps);
    QTest::newRow("raster after vector") << "a.svg.png" << -1;
    QTest::newRow("no suffix") << "svg" << -1;
    QTest::newRow("ps inside word") << "maps" << -1;
}

void TestVectorExporter::formatFromLastSuffix()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(exportFormatForFile(name), format);
}

void TestVectorExporter::exportFileReplacesAtomically()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plan.v2.svg");
    QVERIFY(writeExportFile(file, "old", nullptr));
    QVERIFY(writeExportFile(file, "new", nullptr));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "plan.v2.svg" });

    QString error;
    QVERIFY(!writeExportFile(dir.filePath("missing/plan.svg"), "x", &error));
    QVERIFY(error.contains("plan.svg"));
}

void TestVectorExporter::polygonalAgreesWithExact_data()
{
    QTest::addColumn<DrawingCamera>("camera");
    // The same outline wherever the camera looks at; a perspective view is always projected
    // on the exact geometry.
    QTest::newRow("parallel at the origin")
        << DrawingCamera::parallel(gp_Pnt(0, 0, 0), gp_Vec(-0.6, -1, 0.7), gp_Vec(0, 0, 1), 9000, 7000);
    QTest::newRow("parallel off the origin")
        << DrawingCamera::parallel(gp_Pnt(3000, 0, 1000), gp_Vec(-0.6, -1, 0.7), gp_Vec(0, 0, 1), 9000, 7000);
    DrawingCamera perspective =
        DrawingCamera::parallel(gp_Pnt(3000, 0, 1000), gp_Vec(-0.6, -1, 0.7), gp_Vec(0, 0, 1), 9000, 7000);
    perspective.perspective = true;
    perspective.focal = 9000;
    QTest::newRow("perspective off the origin") << perspective;
}

void TestVectorExporter::polygonalAgreesWithExact()
{
    QFETCH(DrawingCamera, camera);
    const QVector<DrawingShape> shapes = { shapeOf(box(0, 0, 0, 600, 580, 2100)), shapeOf(box(700, -100, 0, 400, 300, 900)) };
    VectorExporter exact, polygonal;
    polygonal.setHiddenLineMethod(VectorExporter::HiddenLineMethod::Polygonal);
    exact.project(camera, shapes, true);
    polygonal.project(camera, shapes, true);
    QCOMPARE(polygonal.drawXMin(), exact.drawXMin());
    QCOMPARE(polygonal.drawXMax(), exact.drawXMax());
    QCOMPARE(polygonal.drawYMin(), exact.drawYMin());
    QCOMPARE(polygonal.drawYMax(), exact.drawYMax());
}

void TestVectorExporter::planarAgreesWithGeneral_data()
{
    QTest::addColumn<DrawingCamera>("camera");
    QTest::addColumn<bool>("round");
    QTest::addColumn<int>("copies");
    const gp_Vec across(-0.6, -1, 0.7);
    DrawingCamera perspective = DrawingCamera::parallel(gp_Pnt(800, 0, 600), across, gp_Vec(0, 0, 1), 4000, 3000);
    perspective.perspective = true;
    perspective.focal = 4000;
    for (bool round : { false, true }) {
        const char *with = round ? ", with round objects" : "";
        QTest::addRow("parallel%s", with)
            << DrawingCamera::parallel(gp_Pnt(800, 0, 600), across, gp_Vec(0, 0, 1), 4000, 3000) << round << 1;
        // Seen from the front, edges behind lie exactly on the edges in front of them.
        QTest::addRow("parallel, from the front%s", with)
            << DrawingCamera::parallel(gp_Pnt(800, 0, 600), gp_Vec(0, -1, 0), gp_Vec(0, 0, 1), 4000, 3000) << round << 1;
        QTest::addRow("perspective%s", with) << perspective << round << 1;
    }
    // Enough lines to be shared out among the processors.
    QTest::addRow("parallel, six rows behind each other")
        << DrawingCamera::parallel(gp_Pnt(1500, 6000, 600), across, gp_Vec(0, 0, 1), 20000, 15000) << false << 6;
}

// Objects of plane faces with straight edges are drawn by the quick algorithm; the drawing
// covers the same lines as the general algorithm's, with hidden lines removed and shown.
void TestVectorExporter::planarAgreesWithGeneral()
{
    QFETCH(DrawingCamera, camera);
    QFETCH(bool, round);
    QFETCH(int, copies);
    // A tall cabinet side, a low box beside and in front of it, a frame with a hole, an L
    // standing in front, a box turned about two axes, and a free line running behind them.
    gp_Trsf turn, tilt;
    turn.SetRotation(gp_Ax1(gp_Pnt(1500, 300, 0), gp_Dir(0, 0, 1)), 0.5);
    tilt.SetRotation(gp_Ax1(gp_Pnt(1500, 300, 0), gp_Dir(1, 0, 0)), 0.3);
    const TopoDS_Shape turned = BRepBuilderAPI_Transform(box(1400, 200, 0, 300, 250, 500), tilt * turn).Shape();
    QVector<DrawingShape> shapes = {
        shapeOf(box(0, 0, 0, 600, 580, 2100)),
        shapeOf(box(500, -300, 0, 400, 300, 900), kRed),
        shapeOf(prism({ { -300, -700 }, { 300, -700 }, { 300, -400 }, { -300, -400 } },
                      { { -200, -600 }, { 200, -600 }, { 200, -500 }, { -200, -500 } }, 0, 1200)),
        shapeOf(prism({ { 900, -900 }, { 1300, -900 }, { 1300, -800 }, { 1000, -800 }, { 1000, -500 }, { 900, -500 } },
                      {}, 0, 700),
                QColor(0, 0, 255)),
        shapeOf(turned),
        shapeOf(BRepBuilderAPI_MakeEdge(gp_Pnt(-500, 700, 300), gp_Pnt(2000, 700, 1500)).Edge(), kRed),
    };
    if (round) {
        // A rod in front of the cabinet side and the low box, and a ring lying on the floor
        // behind everything: the general algorithm draws them, hidden by the plane faces, and
        // their faces hide the plane objects' lines. (Where a line grazes a face the general
        // algorithm hides or shows it by chance: the rod stands clear of the floor.)
        shapes.append(shapeOf(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(455, -520, 100), gp_Dir(0, 0, 1)), 140, 1600).Shape(),
                              QColor(0, 128, 0)));
        shapes.append(shapeOf(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(300, 900, 0), gp_Dir(0, 0, 1)), 400)).Edge()));
    }
    const QVector<DrawingShape> first = shapes;
    for (int k = 1; k < copies; ++k) {
        gp_Trsf behind;
        behind.SetTranslation(gp_Vec(300 * k, 2500 * k, 0));
        for (DrawingShape s : first) {
            s.shape = s.shape.Moved(TopLoc_Location(behind));
            shapes.append(s);
        }
    }
    for (bool hideHidden : { true, false }) {
        VectorExporter planar, general;
        general.setHiddenLineMethod(VectorExporter::HiddenLineMethod::ExactGeneral);
        planar.project(camera, shapes, hideHidden);
        general.project(camera, shapes, hideHidden);
        QVERIFY(planar.planarUsed());
        QVERIFY(!general.planarUsed());
        const QVector<QLineF> fast = segmentsOf(planar), reference = segmentsOf(general);
        QVERIFY(!reference.isEmpty());
        // A thousandth of the drawing: the general algorithm's lines overshoot some corners by
        // about half that. In a perspective view it hides lines behind a curved outline a
        // little more than a thousandth off the outline it draws (where the eye's tangents
        // touch the rod), while the triangles stay within their deflection of it.
        const double size = std::max(general.drawXMax() - general.drawXMin(), general.drawYMax() - general.drawYMin());
        const double tolerance = size / (round && camera.perspective ? 400 : 1000);
        const QPointF extra = firstUncovered(fast, reference, tolerance, tolerance);
        QVERIFY2(qIsNaN(extra.x()), qPrintable(QStringLiteral("drawn only by the planar algorithm: %1, %2").arg(extra.x()).arg(extra.y())));
        const QPointF missing = firstUncovered(reference, fast, tolerance, tolerance);
        QVERIFY2(qIsNaN(missing.x()), qPrintable(QStringLiteral("missed by the planar algorithm: %1, %2").arg(missing.x()).arg(missing.y())));
        // The same cuts of the edges and middle lines.
        QCOMPARE(fast.size(), reference.size());
    }
}

QTEST_GUILESS_MAIN(TestVectorExporter)
#include "test_vector_exporter.moc"
