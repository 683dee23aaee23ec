// Drawing and picture export of the editor's real document views on the test display: the
// views' capture operations and the macro function ExpImage run by the real script engine,
// checked on the files they write.

#include <QtTest>
#include "tests/support/patience.h"
#include <QTemporaryDir>

#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/editorframe.h"
#include "editor/core/framehooks.h"
#include "editor/dialogs/viewhooks.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/objecttexture.h"
#include "editor/core/uprightlettering.h"
#include "editor/drawing/drawingregistry.h"
#include "editor/drawing/tests/drawingfiles.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/script/macroengine.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/previewview2.h"
#include "editor/view/viewfactory.h"

#include <QProcess>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <BRepBndLib.hxx>
#include <Graphic3d_Camera.hxx>
#include <V3d_View.hxx>
#include <gp_Ax3.hxx>
#include <AIS_Shape.hxx>
#include <Bnd_Box.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

namespace {

class HistoryFrame : public EditorFrame
{
public:
    QWidget *frameWidget() override { return nullptr; }
    void appendHistory(const QString &text) override { history << text; }
    void setCommandPrompt(const QString &) override {}
    void showStatusMessage(const QString &) override {}
    void clearHistory() override { history.clear(); }
    QStringList history;
};

const QByteArray SvgHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\"\n"
                           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"\nwidth=\"";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Polyline and line elements of a written drawing: their stroke attribute and points.
struct Element
{
    QString stroke;
    QVector<QPointF> points;
};

QVector<Element> elements(const QByteArray &svg)
{
    QVector<Element> found;
    static const QRegularExpression element(
        QStringLiteral("<(polyline|line) (stroke=\"([^\"]*)\" )?(points=\"([^\"]*)\"|x1=\"([^\"]*)\" y1=\"([^\"]*)\" "
                       "x2=\"([^\"]*)\" y2=\"([^\"]*)\")/>"));
    auto it = element.globalMatch(QString::fromUtf8(svg));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        Element e;
        e.stroke = m.captured(3);
        if (m.captured(1) == QLatin1String("line")) {
            e.points = {QPointF(m.captured(6).toDouble(), m.captured(7).toDouble()),
                        QPointF(m.captured(8).toDouble(), m.captured(9).toDouble())};
        } else {
            for (const QString &pair : m.captured(5).split(QLatin1Char(' '))) {
                const QStringList xy = pair.split(QLatin1Char(','));
                e.points.append(QPointF(xy.value(0).toDouble(), xy.value(1).toDouble()));
            }
        }
        found.append(e);
    }
    return found;
}

int segmentCount(const QVector<Element> &drawing)
{
    int count = 0;
    for (const Element &e : drawing)
        count += e.points.size() - 1;
    return count;
}

bool isWhite(QRgb pixel)
{
    return (pixel & 0xffffff) == 0xffffff;
}

// Does every border row and column of the picture touch something drawn (not white)?
bool croppedToObjects(const QImage &picture)
{
    auto rowHasObject = [&](int y) {
        for (int x = 0; x < picture.width(); ++x)
            if (!isWhite(picture.pixel(x, y)))
                return true;
        return false;
    };
    auto columnHasObject = [&](int x) {
        for (int y = 0; y < picture.height(); ++y)
            if (!isWhite(picture.pixel(x, y)))
                return true;
        return false;
    };
    return !picture.isNull() && rowHasObject(0) && rowHasObject(picture.height() - 1) && columnHasObject(0)
        && columnHasObject(picture.width() - 1);
}

} // namespace

class TestDrawingExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void svgOfTheMacroFunction();
    void lineColourOfASolidIsItsEdgeColour();
    void annotationsInTheDrawing();
    void dimensionOverTheModelInEveryFormat_data();
    void dimensionOverTheModelInEveryFormat();
    void frameHoldsEveryAnnotationWhole_data();
    void frameHoldsEveryAnnotationWhole();
    void drawingPastTheReadersBoundIsScaled_data();
    void drawingPastTheReadersBoundIsScaled();
    void hiddenEdgesByDisplayMode_data();
    void hiddenEdgesByDisplayMode();
    void drawingOutlineIsTheViewsProjection_data();
    void drawingOutlineIsTheViewsProjection();
    void emptyViewWritesNoDrawing();
    void transparentObjectHidesNothing();
    void fileNamesOfTheMacroFunction_data();
    void fileNamesOfTheMacroFunction();
    void pictureIsTheObjectsRectangle();
    void sizedRendering();
    void captureLeavesNothingSelected();
    void failedSavesAreReported();
    void batchRunOfTheEditorExports();

private:
    // Runs the macro on an empty history; what it throws is caught and written there.
    bool run(const QString &program);
    // What the macro caught, without the prefix; empty when it threw nothing.
    QString caught() const
    {
        for (const QString &line : m_frame.history)
            if (line.startsWith(QLatin1String("error: ")))
                return line.mid(7);
        return QString();
    }
    myBrelvikView *view() const { return qobject_cast<myBrelvikView *>(m_window->activeView()); }
    Handle(AIS_InteractiveObject) shownObject(const QString &name) const;
    // Where a point of an SVG drawing of the view lies in the view's window, in pixels.
    QPointF pixelOfDrawing(const QPointF &p) const;
    // Where the view shows a point of the model, in pixels.
    QPointF pixelOfModel(const gp_Pnt &p) const;
    QString file(const QString &name) const { return m_env.path(name); }
    // The strokes of the named annotations as the view shows them, in the window's pixels:
    // lines as they lie, a dimension's value square to the screen at its middle; strokes
    // seen end-on are left out.
    QVector<QLineF> annotationStrokes(const QStringList &names) const;

    brvtest::TestEnv m_env;
    HistoryFrame m_frame;
    DocumentCommon *m_window = nullptr;
};

void TestDrawingExport::initTestCase()
{
    setAppFolder(m_env.appDir());
    installBrelvikViews();
    registerScriptEngine();
    createApplicationGlobals();
    macroAnalizer()->setFrame(&m_frame);
    registerModelingBuilders();
    registerDrawingBuilders();
    installViewHooks(); // the print command's drawing of the view
}

void TestDrawingExport::cleanupTestCase()
{
    macroAnalizer()->setFrame(nullptr);
}

void TestDrawingExport::init()
{
    setPerspectiveViews(false);
    setDisplayMode(1);
    QCursor::setPos(1270, 1010);
    m_window = macroAnalizer()->newDocumentWindow(true);
    m_window->setGeometry(0, 0, 1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window, brvtest::kPatienceMs));
    QVERIFY(view());
    // The view itself gets exactly 1000 x 700 pixels: the window is sized by what the view
    // lacks until the view has it, since a size taken before the window's last one arrived
    // (a loaded machine) would leave the view at another.
    const auto fitted = [this] {
        if (view()->size() == QSize(1000, 700))
            return true;
        m_window->resize(m_window->size() + QSize(1000, 700) - view()->size());
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(fitted(), brvtest::kPatienceMs);
    QCOMPARE(view()->size(), QSize(1000, 700));
    QTRY_VERIFY_WITH_TIMEOUT(!view()->occtView().IsNull(), brvtest::kPatienceMs);
    view()->activate(); // white background
    m_frame.history.clear();
}

void TestDrawingExport::cleanup()
{
    m_window->setModified(false);
    m_window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window = nullptr;
}

bool TestDrawingExport::run(const QString &program)
{
    m_frame.history.clear();
    static int count = 0;
    const QString name = QStringLiteral("macro%1.smac").arg(++count);
    m_env.writeFile(name, "\xEF\xBB\xBF" + QStringLiteral("try {\n%1\n} catch (e) { history('error: ' + e.message); }\n")
                                               .arg(program)
                                               .toUtf8());
    QString path = m_env.path(name);
    return macroAnalizer()->runMacroFile(path, false, true);
}

Handle(AIS_InteractiveObject) TestDrawingExport::shownObject(const QString &name) const
{
    const TDF_Label root = macroAnalizer()->rootLabel();
    for (int tag : macroAnalizer()->objectTags()) {
        const TDF_Label object = objectLabel(root, tag);
        Handle(TPrsStd_AISPresentation) presentation;
        if (::objectName(object) == name && object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
            return presentation->GetAIS();
    }
    return Handle(AIS_InteractiveObject)();
}

QPointF TestDrawingExport::pixelOfDrawing(const QPointF &p) const
{
    // The drawing's coordinates: the plane through the target across the view direction, x to
    // the right, y downwards; the window spans it between the points under its corners.
    double vx, vy, vz, atX, atY, atZ, upX, upY, upZ, focal;
    bool isPerspective = false;
    gp_Pnt bottomLeft, topRight;
    view()->cameraParameters(vx, vy, vz, atX, atY, atZ, upX, upY, upZ, isPerspective, focal, bottomLeft, topRight);
    const gp_Dir z(vx, vy, vz);
    gp_Trsf toPlane;
    toPlane.SetTransformation(gp_Ax3(gp_Pnt(atX, atY, atZ), z, gp_Dir(upX, upY, upZ).Crossed(z)));
    const gp_Pnt low = bottomLeft.Transformed(toPlane), high = topRight.Transformed(toPlane);
    const double w = view()->width(), h = view()->height();
    return QPointF((p.x() - low.X()) / (high.X() - low.X()) * w, (p.y() + high.Y()) / (high.Y() - low.Y()) * h);
}

QPointF TestDrawingExport::pixelOfModel(const gp_Pnt &p) const
{
    const gp_Pnt ndc = view()->occtView()->Camera()->Project(p);
    // Rows as the view counts them when it converts a point to a pixel.
    return QPointF((ndc.X() + 1) / 2 * view()->width(), view()->height() - 1 - (ndc.Y() + 1) / 2 * view()->height());
}

void TestDrawingExport::svgOfTheMacroFunction()
{
    QVERIFY(run(QStringLiteral("circle('xy', 0, 0, 0, 100, 'c', 255, 0, 0);\n"
                               "line(-80, 0, 0, -60, 0, 0, 'l');\n"
                               "fitall();\n"
                               "ExpImage('%1');")
                    .arg(file("a.svg"))));
    QVERIFY2(caught().isEmpty(), qPrintable(caught()));
    const QByteArray svg = readFile(file("a.svg"));
    QVERIFY2(svg.startsWith(SvgHead), svg.left(200).constData());
    QVERIFY(svg.endsWith("</g>\n</svg>"));

    // The circle is one closed red polyline; the black line carries no stroke of its own.
    const QVector<Element> drawing = elements(svg);
    QCOMPARE(drawing.size(), 2);
    const Element &circle = drawing[0].stroke.isEmpty() ? drawing[1] : drawing[0];
    const Element &line = drawing[0].stroke.isEmpty() ? drawing[0] : drawing[1];
    QCOMPARE(circle.stroke, QStringLiteral("#ff0000"));
    QVERIFY(circle.points.size() > 10);
    QCOMPARE(circle.points.first(), circle.points.last());
    QVERIFY(line.stroke.isEmpty());
    QCOMPARE(line.points.size(), 2);
    QCOMPARE(svg.count("stroke=\"#ff0000\""), 1);
    QVERIFY(svg.contains("<line x1="));

    // Other programs read it.
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file("a.svg")});
    QVERIFY(xmllint.waitForFinished(30000));
    QCOMPARE(xmllint.exitCode(), 0);
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), file("a-rsvg.png"), file("a.svg")});
    QVERIFY(rsvg.waitForFinished(30000));
    QCOMPARE(rsvg.exitCode(), 0);
    QVERIFY(!QImage(file("a-rsvg.png")).isNull());
}

void TestDrawingExport::annotationsInTheDrawing()
{
    // Lettering, dimensions and hatches are lines of the drawing like any other, each in
    // its own colour; all of them stand in the plane X = 0, seen from the right.
    QVERIFY(run(QStringLiteral("text('Шкаф 1', 50, 0, 0, 0, 't', 0, 0, 0, 255, 0, 0);\n"
                               "dim(0, 0, 0, 0, 600, 0, 0, 600, -100, 'd', 0, 40, 0, 160, 0);\n"
                               "rdim(0, 0, 300, 0, 300, 300, 'r', 90, 0, 40, 0, 0, 255);\n"
                               "hatch(0, 700, 0, 0, 1000, 300, 'h', 30, 100, 1, 1, 255, 0, 255);\n"
                               "viewright();\nfitall();\nExpImage('%1');")
                    .arg(file("annotations.svg"))));
    QVERIFY2(caught().isEmpty(), qPrintable(caught()));
    const QVector<Element> drawing = elements(readFile(file("annotations.svg")));
    for (const char *colour : {"#ff0000", "#00a000", "#0000ff", "#ff00ff"}) {
        int segments = 0;
        for (const Element &e : drawing)
            if (e.stroke == QLatin1String(colour))
                segments += e.points.size() - 1;
        QVERIFY2(segments >= 10, colour);
    }
}

void TestDrawingExport::dimensionOverTheModelInEveryFormat_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<bool>("perspective");
    // The views along an axis are parallel whatever the setting.
    QTest::newRow("top") << "viewtop()" << false;
    QTest::newRow("front") << "viewfront()" << false;
    QTest::newRow("back") << "viewback()" << false;
    QTest::newRow("from below") << "viewbottom()" << false;
    QTest::newRow("axonometric") << "viewaxo()" << false;
    QTest::newRow("axonometric, perspective") << "viewaxo()" << true;
    QTest::newRow("from the left and above, perspective") << "SetProj(-1.2, -1, 0.9)" << true;
}

void TestDrawingExport::dimensionOverTheModelInEveryFormat()
{
    // A box, the dimension "400" of its top edge lying on its top face and the radius of a
    // circle drawn on its front: every drawing shows the whole dimensions over the box, as the
    // view does, and their values where the view shows them, square to the screen at their
    // middles, upright and reading from left to right (the stored lettering lies on the faces,
    // turned away from most of the views).
    QFETCH(QString, direction);
    QFETCH(bool, perspective);
    setPerspectiveViews(perspective);
    view()->applyPerspectiveSetting();
    const QStringList formats = {QStringLiteral("svg"), QStringLiteral("pdf"), QStringLiteral("eps"), QStringLiteral("emf")};
    QString exports;
    for (const QString &format : formats)
        exports += QStringLiteral("ExpImage('%1');\n").arg(file(QStringLiteral("d.") + format));
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 400, 300, 200, 'b');\n"
                               "dim(0, 0, 200, 400, 0, 200, 0, 150, 200, 'd', 0, 30);\n"
                               "rdim(200, 0, 100, 280, 0, 100, 'r', 30, 0, 20);\n"
                               "%1;\nfitall();\n%2")
                    .arg(direction, exports)));
    QVERIFY2(caught().isEmpty(), qPrintable(caught()));
    QCOMPARE(view()->occtView()->Type() == V3d_PERSPECTIVE, perspective);

    // The dimensions as the view shows them, in the window's pixels: their lines as they lie,
    // each value's strokes in its own frame (x reading, y upright) along the screen's axes at
    // its middle. Strokes seen end-on are no lines; strokes the window cuts are left out.
    const TDF_Label root = macroAnalizer()->rootLabel();
    const Handle(Graphic3d_Camera) camera = view()->occtView()->Camera();
    const gp_Dir right = camera->Direction().Crossed(camera->Up()), up = right.Crossed(camera->Direction());
    struct Stroke
    {
        QPointF from, to, middle;
        bool value;
    };
    QVector<Stroke> shown;
    for (const bool radial : {false, true}) {
        const TDF_Label object =
            findObjectInTags(root, macroAnalizer()->objectTags(), radial ? QStringLiteral("r") : QStringLiteral("d"));
        const DimensionLettering split = splitDimensionLettering(objectShape(object), radial);
        QVERIFY(split.found);
        gp_Trsf toFrame;
        toFrame.SetTransformation(split.frame);
        for (const TopoDS_Shape &part : {split.rest, split.lettering})
            for (TopExp_Explorer it(part, TopAbs_EDGE); it.More(); it.Next()) {
                const TopoDS_Edge &edge = TopoDS::Edge(it.Current());
                TopoDS_Vertex v1, v2;
                TopExp::Vertices(edge, v1, v2);
                double first = 0, last = 0;
                const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
                gp_Pnt a = BRep_Tool::Pnt(v1), b = BRep_Tool::Pnt(v2),
                       m = curve->Value((first + last) / 2); // the curve has the edge's place
                const bool value = part.IsSame(split.lettering);
                if (value) {
                    const auto facing = [&](const gp_Pnt &q) {
                        const gp_Pnt local = q.Transformed(toFrame);
                        return split.frame.Location().Translated(gp_Vec(right) * local.X() + gp_Vec(up) * local.Y());
                    };
                    a = facing(a);
                    b = facing(b);
                    m = facing(m);
                }
                const Stroke stroke{pixelOfModel(a), pixelOfModel(b), pixelOfModel(m), value};
                const QRectF window(1, 1, view()->width() - 2, view()->height() - 2);
                if (QLineF(stroke.from, stroke.to).length() > 1 && window.contains(stroke.from) && window.contains(stroke.to))
                    shown.append(stroke);
            }
    }
    QVERIFY(shown.size() > 30);

    // Each format read by its strict reader: every end of a stroke the view shows is a point
    // of the drawing, within half a pixel; the drawing's points counted in the view's pixels.
    drawingfiles::Drawing pdf;
    QString error;
    QVERIFY2(drawingfiles::readPdf(readFile(file("d.pdf")), &pdf, &error), qPrintable(error));
    const QRectF box = pdf.box; // the drawing box, y upwards, of every format but SVG
    for (const QString &format : formats) {
        const QString path = file(QStringLiteral("d.") + format);
        const QByteArray bytes = readFile(path);
        drawingfiles::Drawing drawing;
        const bool read = drawingfiles::readDrawing(format, bytes, &drawing, &error);
        QVERIFY2(read, qPrintable(format + QLatin1String(": ") + error));
        // A point of the file on the drawing, y downwards as in SVG.
        const auto onDrawing = [&](const QPointF &p) {
            if (format == QLatin1String("svg"))
                return p;
            if (format == QLatin1String("pdf"))
                return QPointF(p.x(), -p.y());
            if (format == QLatin1String("eps"))
                return QPointF(p.x() + box.left(), -(p.y() + box.top()));
            return QPointF(p.x() / 20 + box.left(), -(p.y() / 20 + box.bottom()));
        };
        QVector<QPointF> points;
        for (const drawingfiles::Path &p : drawing.paths)
            for (const QPointF &q : p.points)
                points.append(pixelOfDrawing(onDrawing(q)));
        const auto drawn = [&](const QPointF &expected) {
            for (const QPointF &q : points)
                if (QLineF(q, expected).length() < 0.5)
                    return true;
            return false;
        };
        for (const Stroke &s : shown)
            QVERIFY2(drawn(s.from) && drawn(s.to),
                     qPrintable(QStringLiteral("%1: %2 stroke (%3, %4) - (%5, %6)")
                                    .arg(format, s.value ? QStringLiteral("value") : QStringLiteral("line"))
                                    .arg(s.from.x()).arg(s.from.y()).arg(s.to.x()).arg(s.to.y())));
        if (format == QLatin1String("emf"))
            continue; // no other program of this system reads a metafile

        // Drawn by the format's other programs with the lines two pixels wide: the middle of
        // every stroke of the dimension is ink on the picture.
        const double pixels = 2.0 / drawing.lineWidth;
        const QImage picture = drawingfiles::renderedByOtherPrograms(path, pixels, &error);
        QVERIFY2(!picture.isNull(), qPrintable(error));
        const QPointF low = pixelOfDrawing(QPointF(0, 0)), unit = pixelOfDrawing(QPointF(1, 1)) - low;
        for (const Stroke &s : shown) {
            // From the view's pixels back to the drawing, then into the file and its picture.
            const QPointF &middle = s.middle;
            const QPointF onSvg((middle.x() - low.x()) / unit.x(), (middle.y() - low.y()) / unit.y());
            const QPointF inFile = format == QLatin1String("svg") ? onSvg
                                   : format == QLatin1String("pdf")
                                       ? QPointF(onSvg.x(), -onSvg.y())
                                       : QPointF(onSvg.x() - box.left(), -onSvg.y() - box.top());
            QVERIFY2(drawingfiles::darkNear(picture, drawingfiles::pictureOf(path, drawing, inFile, pixels), 3),
                     qPrintable(QStringLiteral("%1: nothing drawn at (%2, %3)").arg(format).arg(middle.x()).arg(middle.y())));
        }
    }

    // The print command prints the view's drawing as its preview shows it, through the SVG
    // renderer onto the page: there too every stroke of the dimension is ink where it belongs.
    QVERIFY(frameHooks().viewDrawing);
    const QByteArray printed = frameHooks().viewDrawing(m_window);
    drawingfiles::Drawing sheet;
    QVERIFY2(drawingfiles::readSvg(printed, &sheet, &error), qPrintable(error));
    const double pixels = 2.0 / sheet.lineWidth;
    QImage page((sheet.box.size() * pixels).toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        QSvgRenderer(printed).render(&painter, QRectF(QPointF(0, 0), sheet.box.size() * pixels));
    }
    const QPointF low = pixelOfDrawing(QPointF(0, 0)), unit = pixelOfDrawing(QPointF(1, 1)) - low;
    for (const Stroke &s : shown) {
        const QPointF onSvg((s.middle.x() - low.x()) / unit.x(), (s.middle.y() - low.y()) / unit.y());
        QVERIFY2(drawingfiles::darkNear(page, (onSvg - sheet.box.topLeft()) * pixels, 3),
                 qPrintable(QStringLiteral("print: nothing drawn at (%1, %2)").arg(s.middle.x()).arg(s.middle.y())));
    }
}

QVector<QLineF> TestDrawingExport::annotationStrokes(const QStringList &names) const
{
    const TDF_Label root = macroAnalizer()->rootLabel();
    const Handle(Graphic3d_Camera) camera = view()->occtView()->Camera();
    const gp_Dir right = camera->Direction().Crossed(camera->Up()), up = right.Crossed(camera->Direction());
    QVector<QLineF> strokes;
    for (const QString &name : names) {
        const TDF_Label object = findObjectInTags(root, macroAnalizer()->objectTags(), name);
        const TopoDS_Shape shape = objectShape(object);
        const QString kind = driverName(object);
        DimensionLettering split;
        if (kind == QLatin1String("Dimension") || kind == QLatin1String("RDimension"))
            split = splitDimensionLettering(shape, kind == QLatin1String("RDimension"));
        gp_Trsf toFrame;
        if (split.found)
            toFrame.SetTransformation(split.frame);
        for (const TopoDS_Shape &part : split.found ? QVector<TopoDS_Shape>{split.rest, split.lettering} : QVector<TopoDS_Shape>{shape})
            for (TopExp_Explorer it(part, TopAbs_EDGE); it.More(); it.Next()) {
                TopoDS_Vertex v1, v2;
                TopExp::Vertices(TopoDS::Edge(it.Current()), v1, v2);
                gp_Pnt a = BRep_Tool::Pnt(v1), b = BRep_Tool::Pnt(v2);
                if (split.found && part.IsSame(split.lettering)) {
                    const auto facing = [&](const gp_Pnt &q) {
                        const gp_Pnt local = q.Transformed(toFrame);
                        return split.frame.Location().Translated(gp_Vec(right) * local.X() + gp_Vec(up) * local.Y());
                    };
                    a = facing(a);
                    b = facing(b);
                }
                const QLineF stroke(pixelOfModel(a), pixelOfModel(b));
                if (stroke.length() > 1)
                    strokes.append(stroke);
            }
    }
    return strokes;
}

void TestDrawingExport::frameHoldsEveryAnnotationWhole_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("direction");
    // A box with its two dimensions and a text; a dimension placed below the model; a hall of
    // 20 m with a dimension and a text 3 m off it. Dimensions red, texts blue.
    const QString box = QStringLiteral("box(0, 0, 0, 1000, 700, 500, 'b');\n"
                                       "dim(0, 0, 500, 1000, 0, 500, 0, -120, 500, 'd1', 0, 40, 255, 0, 0);\n"
                                       "dim(1000, 0, 500, 1000, 700, 500, 1120, 0, 500, 'd2', 0, 40, 255, 0, 0);\n"
                                       "text('Шкаф 1', 60, 0, 200, 600, 't', 0, 0, 0, 0, 0, 255);\n");
    for (const char *direction : {"viewtop()", "viewfront()", "viewright()", "viewaxo()"})
        QTest::newRow(qPrintable(QStringLiteral("box, ") + QLatin1String(direction))) << box << QString::fromLatin1(direction);
    const QString below = QStringLiteral("box(0, 0, 0, 1000, 700, 500, 'b');\n"
                                         "dim(0, 0, 0, 1000, 0, 0, 0, 0, -150, 'd1', 0, 40, 255, 0, 0);\n"
                                         "text('Низ', 60, 0, 0, -400, 't', 0, 0, 0, 0, 0, 255);\n");
    QTest::newRow("dimension below the model, front") << below << QStringLiteral("viewfront()");
    const QString hall = QStringLiteral("box(0, 0, 0, 20000, 11000, 10, 'b');\n"
                                        "dim(0, -3000, 10, 1500, -3000, 10, 0, -3200, 10, 'd1', 0, 120, 255, 0, 0);\n"
                                        "text('Зал', 300, 0, 14000, 0, 't', 0, 0, 0, 0, 0, 255);\n");
    QTest::newRow("20 m hall, top") << hall << QStringLiteral("viewtop()");
    QTest::newRow("20 m hall, front") << hall << QStringLiteral("viewfront()");
}

void TestDrawingExport::frameHoldsEveryAnnotationWhole()
{
    // "Показать все" frames the annotations whole, values and texts included, and the
    // drawings of the view (SVG, PDF) hold every one of their strokes.
    QFETCH(QString, scene);
    QFETCH(QString, direction);
    QVERIFY(run(scene + direction + QStringLiteral(";\nfitall();\nExpImage('%1');\nExpImage('%2');")
                                        .arg(file("frame.svg"), file("frame.pdf"))));
    QVERIFY2(caught().isEmpty(), qPrintable(caught()));
    const QStringList annotations = {QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("t")};
    QStringList present;
    for (const QString &name : annotations)
        if (!findObjectInTags(macroAnalizer()->rootLabel(), macroAnalizer()->objectTags(), name).IsNull())
            present << name;
    const QVector<QLineF> strokes = annotationStrokes(present);
    QVERIFY(strokes.size() > 10);
    const QRectF window(0, 0, view()->width(), view()->height());
    for (const QLineF &stroke : strokes)
        QVERIFY2(window.contains(stroke.p1()) && window.contains(stroke.p2()),
                 qPrintable(QStringLiteral("stroke (%1, %2) - (%3, %4) outside the window")
                                .arg(stroke.p1().x()).arg(stroke.p1().y()).arg(stroke.p2().x()).arg(stroke.p2().y())));

    // Both drawings, read strictly, draw the annotations in their colours, none left out.
    for (const QString &name : {QStringLiteral("frame.svg"), QStringLiteral("frame.pdf")}) {
        drawingfiles::Drawing drawing;
        QString error;
        const QByteArray bytes = readFile(file(name));
        QVERIFY2(drawingfiles::readDrawing(QFileInfo(name).suffix(), bytes, &drawing, &error),
                 qPrintable(name + QLatin1String(": ") + error));
        int red = 0, blue = 0;
        for (const drawingfiles::Path &path : drawing.paths) {
            if (path.colour == QColor(255, 0, 0))
                red += path.points.size() - 1;
            if (path.colour == QColor(0, 0, 255))
                blue += path.points.size() - 1;
        }
        QVERIFY2(red >= 10 && blue >= 10, qPrintable(QStringLiteral("%1: %2 red, %3 blue").arg(name).arg(red).arg(blue)));
        QVERIFY2(!drawingfiles::renderedByOtherPrograms(file(name), 1000.0 / std::max(drawing.box.width(), drawing.box.height()), &error).isNull(),
                 qPrintable(error));
    }
}

void TestDrawingExport::drawingPastTheReadersBoundIsScaled_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<double>("extent"); // of the model's lines, along the page's longer side
    QTest::newRow("two boxes 10 km apart") << QStringLiteral("box(0, 0, 0, 1000, 1000, 1000, 'a');\n"
                                                             "box(10000000, 0, 0, 10001000, 1000, 1000, 'b');\n")
                                           << 10001000.0;
    QTest::newRow("20 m hall") << QStringLiteral("box(0, 0, 0, 20020, 11000, 10, 'b');\n") << 20020.0;
    QTest::newRow("800 km") << QStringLiteral("box(0, 0, 0, 800000000, 1000, 1000, 'b');\n") << 800000000.0;
}

void TestDrawingExport::drawingPastTheReadersBoundIsScaled()
{
    // A drawing larger than its readers show is written at a scale 1:N of the drafting row
    // that brings it within them (a page side of 14,400 points or pixels, 5,080 mm of a
    // metafile), with «Масштаб 1:N» lettered under it; the strict readers draw every page.
    QFETCH(QString, scene);
    QFETCH(double, extent);
    const QStringList formats = {QStringLiteral("svg"), QStringLiteral("pdf"), QStringLiteral("eps"), QStringLiteral("emf")};
    QString exports;
    for (const QString &format : formats)
        exports += QStringLiteral("ExpImage('%1');\n").arg(file(QStringLiteral("large.") + format));
    QVERIFY(run(scene + QStringLiteral("viewtop();\nfitall();\n") + exports));
    QVERIFY2(caught().isEmpty(), qPrintable(caught()));
    static const QVector<double> row = {2, 2.5, 4, 5, 10, 15, 20, 25, 40, 50, 75, 100, 200, 400, 500, 800, 1000, 2000,
                                        5000, 10000, 20000, 25000, 50000, 100000, 200000, 500000, 1000000};
    for (const QString &format : formats) {
        const QString path = file(QStringLiteral("large.") + format);
        const QByteArray bytes = readFile(path);
        drawingfiles::Drawing drawing;
        QString error;
        const bool read = drawingfiles::readDrawing(format, bytes, &drawing, &error);
        QVERIFY2(read, qPrintable(format + QLatin1String(": ") + error));
        // The page in its units and those units to a millimetre.
        const double perMillimetre = format == QLatin1String("svg") ? 96.0 / 25.4
                                     : format == QLatin1String("emf") ? 100.0 : 72.0 / 25.4;
        const double bound = format == QLatin1String("emf") ? 508000.0 : 14400.0;
        QVERIFY2(std::max(drawing.box.width(), drawing.box.height()) <= bound,
                 qPrintable(QStringLiteral("%1: %2 x %3").arg(format).arg(drawing.box.width()).arg(drawing.box.height())));
        // The model's lines (the first paths' colour, black) span the model at the scale; the
        // lettering lies under them.
        QRectF lines;
        for (const drawingfiles::Path &p : drawing.paths)
            for (const QPointF &q : p.points)
                lines |= QRectF(q, QSizeF(1e-9, 1e-9));
        const double scale = extent * perMillimetre / lines.width();
        bool standard = false;
        for (double n : row)
            standard = standard || std::abs(scale / n - 1) < 0.03;
        QVERIFY2(standard, qPrintable(QStringLiteral("%1: 1:%2").arg(format).arg(scale)));
        if (format == QLatin1String("emf"))
            continue; // no other program of this system reads a metafile
        const QImage picture =
            drawingfiles::renderedByOtherPrograms(path, 1200.0 / std::max(drawing.box.width(), drawing.box.height()), &error);
        QVERIFY2(!picture.isNull(), qPrintable(format + QLatin1String(": ") + error));
        picture.save(file(QStringLiteral("large-") + format + QStringLiteral(".png")));
    }
}

void TestDrawingExport::lineColourOfASolidIsItsEdgeColour()
{
    // Red faces, blue edges; the drawing takes the edges' colour, also after the look of
    // the objects was made anew from the document (as after opening it).
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 60, 40, 'b', 200, 30, 30, 0, '', 1, 1, 1, 1, 0, 0, 0, 0, 0, 255);\n"
                               "fitall();\nExpImage('%1');")
                    .arg(file("edges.svg"))));
    QVERIFY2(caught().isEmpty(), qPrintable(caught()));
    restoreObjectLooks(macroAnalizer()->rootLabel());
    QString error;
    QVERIFY2(view()->exportDrawing(file("restored.svg"), 0, &error), qPrintable(error));
    for (const QString &name : {QStringLiteral("edges.svg"), QStringLiteral("restored.svg")}) {
        const QVector<Element> drawing = elements(readFile(file(name)));
        QVERIFY(!drawing.isEmpty());
        for (const Element &e : drawing)
            QCOMPARE(e.stroke, QStringLiteral("#0000ff"));
    }
}

void TestDrawingExport::hiddenEdgesByDisplayMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("segments");
    // A box seen from a general direction: with hidden lines its twelve edges and the middle
    // lines of its six faces, each cut in two where they cross; otherwise the nine visible
    // edges and the middle lines of the three faces in front.
    QTest::newRow("0, hidden lines shown") << "lineon" << 36;
    QTest::newRow("1, textured") << "textured" << 24;
    QTest::newRow("2, wireframe") << "lineoff" << 24;
}

void TestDrawingExport::hiddenEdgesByDisplayMode()
{
    QFETCH(QString, mode);
    QFETCH(int, segments);
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 70, 50, 'b');\nSetProj(1, -1.3, 0.8);\n%1();\nfitall();\n"
                               "ExpImage('%2');")
                    .arg(mode, file("box.svg"))));
    QVERIFY2(caught().isEmpty(), qPrintable(caught()));
    const QVector<Element> drawing = elements(readFile(file("box.svg")));
    QCOMPARE(segmentCount(drawing), segments);
}

void TestDrawingExport::drawingOutlineIsTheViewsProjection_data()
{
    QTest::addColumn<bool>("perspective");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("corners");
    QTest::addColumn<int>("segments");
    // The corners of the box that the drawing shows: all eight with hidden lines, else the
    // seven in front. Segments as in the parallel view (see hiddenEdgesByDisplayMode).
    QTest::newRow("parallel, hidden lines shown") << false << "lineon" << 8 << 36;
    QTest::newRow("parallel, hidden lines removed") << false << "textured" << 7 << 24;
    QTest::newRow("perspective, hidden lines shown") << true << "lineon" << 8 << 36;
    QTest::newRow("perspective, hidden lines removed") << true << "textured" << 7 << 24;
}

void TestDrawingExport::drawingOutlineIsTheViewsProjection()
{
    QFETCH(bool, perspective);
    QFETCH(QString, mode);
    QFETCH(int, corners);
    QFETCH(int, segments);
    setPerspectiveViews(perspective);
    view()->applyPerspectiveSetting();
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 70, 50, 'b');\nSetProj(1, -1.3, 0.8);\n%1();\nfitall();\n"
                               "ExpImage('%2');")
                    .arg(mode, file("view.svg"))));
    QVERIFY2(caught().isEmpty(), qPrintable(caught()));
    const Handle(V3d_View) occt = view()->occtView();
    QCOMPARE(occt->Type() == V3d_PERSPECTIVE, perspective);
    const QVector<Element> drawing = elements(readFile(file("view.svg")));
    QCOMPARE(segmentCount(drawing), segments);

    // The view's own projection of the box's corners, in pixels.
    QVector<QPointF> projected;
    for (int i = 0; i < 8; ++i)
        projected.append(pixelOfModel(gp_Pnt(i & 1 ? 100 : 0, i & 2 ? 70 : 0, i & 4 ? 50 : 0)));

    QRectF outline, drawn;
    QVector<QPointF> points;
    for (const QPointF &p : projected)
        outline |= QRectF(p, QSizeF(1e-9, 1e-9));
    for (const Element &e : drawing)
        for (const QPointF &p : e.points) {
            points.append(pixelOfDrawing(p));
            drawn |= QRectF(points.last(), QSizeF(1e-9, 1e-9));
        }
    const QString sizes = QStringLiteral("drawing (%1, %2)-(%3, %4), view (%5, %6)-(%7, %8)")
                              .arg(drawn.left()).arg(drawn.top()).arg(drawn.right()).arg(drawn.bottom())
                              .arg(outline.left()).arg(outline.top()).arg(outline.right()).arg(outline.bottom());
    QVERIFY2(qAbs(drawn.left() - outline.left()) < 1 && qAbs(drawn.right() - outline.right()) < 1
                 && qAbs(drawn.top() - outline.top()) < 1 && qAbs(drawn.bottom() - outline.bottom()) < 1,
             qPrintable(sizes));
    int shown = 0;
    for (const QPointF &corner : projected) {
        double nearest = 1e9;
        for (const QPointF &p : points)
            nearest = qMin(nearest, QLineF(corner, p).length());
        shown += nearest < 1 ? 1 : 0;
    }
    QCOMPARE(shown, corners);
}

void TestDrawingExport::emptyViewWritesNoDrawing()
{
    // Nothing shown: no file, and the macro learns why.
    for (const QString &name : {QStringLiteral("empty.svg"), QStringLiteral("empty.pdf")}) {
        QVERIFY(run(QStringLiteral("ExpImage('%1');").arg(file(name))));
        QCOMPARE(caught(), QStringLiteral("На виде нет линий для чертежа, файл не записан:\n%1\nКоманда ExpImage.")
                               .arg(file(name)));
        QVERIFY(!QFile::exists(file(name)));
    }
}

void TestDrawingExport::transparentObjectHidesNothing()
{
    // A transparent box in front of an opaque one: the opaque one shows the edges that the
    // other would hide, the transparent one is not drawn.
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 100, 100, 'behind');\n"
                               "box(-200, -200, -200, 300, 300, 300, 'front');\n"
                               "SetProj(1, -1.3, 0.8);\nfitall();")));
    const Handle(AIS_InteractiveObject) front = shownObject(QStringLiteral("front"));
    QVERIFY(!front.IsNull());
    m_window->context()->SetTransparency(front, 0.6, Standard_False);
    QString error;
    QVERIFY2(view()->exportDrawing(file("see.svg"), 0, &error), qPrintable(error));
    QCOMPARE(segmentCount(elements(readFile(file("see.svg")))), 24);
}

void TestDrawingExport::fileNamesOfTheMacroFunction_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("starts");
    QTest::addColumn<QString>("error");
    // The last suffix decides, in any case.
    QTest::newRow("plan.v2.svg") << "plan.v2.svg" << QString() << SvgHead << QString();
    QTest::newRow("picture") << "a.png" << QString() << QByteArray("\x89PNG") << QString();
    QTest::newRow("jpeg") << "a.jpg" << QString() << QByteArray("\xff\xd8") << QString();
    QTest::newRow("upper-case SVG") << "b.SVG" << QString() << SvgHead << QString();
    QTest::newRow("upper-case PDF") << "b.PDF" << QString() << QByteArray("%PDF-1.4\n1 0 obj") << QString();
    QTest::newRow("TIFF") << "a.tiff" << QString() << QByteArray("II*\0", 4) << QString();
    QTest::newRow("unknown suffix") << "a.xyz" << QString() << QByteArray()
                                    << QStringLiteral("Неизвестный формат изображения: a.xyz");
    QTest::newRow("PDF") << "a.pdf" << QString() << QByteArray("%PDF-1.4\n1 0 obj") << QString();
    QTest::newRow("EMF") << "a.emf" << QString() << QByteArray("\x01\0\0\0", 4) << QString();
    QTest::newRow("EPS") << "a.eps" << QString() << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n") << QString();
    QTest::newRow("PostScript") << "a.ps" << QString() << QByteArray("%!PS-Adobe-3.0\n%%Title") << QString();
    QTest::newRow("no name") << "x.svg" << "5" << QByteArray()
                             << QStringLiteral("Не хватает параметров для сохранения изображения.\nКоманда ExpImage. "
                                               "Необходимо указать имя файла.");
}

void TestDrawingExport::fileNamesOfTheMacroFunction()
{
    QFETCH(QString, name);
    QFETCH(QString, argument);
    QFETCH(QByteArray, starts);
    QFETCH(QString, error);
    const QString path = file(name);
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 100, 100, 'b');\nfitall();\nExpImage(%1);")
                    .arg(argument.isEmpty() ? QStringLiteral("'%1'").arg(path) : argument)));
    if (error.isEmpty()) {
        QVERIFY2(caught().isEmpty(), qPrintable(caught()));
        QVERIFY(readFile(path).startsWith(starts));
    } else {
        QVERIFY2(caught().startsWith(error), qPrintable(caught()));
        QVERIFY(!QFile::exists(path));
    }
}

void TestDrawingExport::pictureIsTheObjectsRectangle()
{
    // A red box: the shading of a white one would not stand out from the background.
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 60, 40, 'b', 200, 30, 30);\nfitall();")));
    QString error;
    QVERIFY2(view()->saveImage(file("one.png"), -1, &error), qPrintable(error));
    const QImage picture(file("one.png"));
    QVERIFY(!picture.isNull());

    // Every border row and column of the picture touches the object ...
    QVERIFY(croppedToObjects(picture));
    // ... and the picture is as large as the object's projection in pixels.
    Bnd_Box box;
    BRepBndLib::Add(Handle(AIS_Shape)::DownCast(shownObject(QStringLiteral("b")))->Shape(), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    QRect projected;
    for (int i = 0; i < 8; ++i) {
        int px = 0, py = 0;
        view()->occtView()->Convert(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0, px, py);
        projected |= QRect(px, py, 1, 1);
    }
    QVERIFY2(qAbs(picture.width() - projected.width()) <= 3 && qAbs(picture.height() - projected.height()) <= 3,
             qPrintable(QStringLiteral("%1x%2 against %3x%4")
                            .arg(picture.width())
                            .arg(picture.height())
                            .arg(projected.width())
                            .arg(projected.height())));

    // Rendered at twice the window's size: the same rectangle twice as large, without the
    // axes of the corner.
    int width = 2000, height = 1400;
    const QSize doubled = view()->renderImage(width, height, false).size();
    QVERIFY2(qAbs(doubled.width() - 2 * picture.width()) <= 3 && qAbs(doubled.height() - 2 * picture.height()) <= 3,
             qPrintable(QStringLiteral("%1x%2").arg(doubled.width()).arg(doubled.height())));

    // A view with nothing but white keeps the window's size.
    run(QStringLiteral("erase('b');"));
    QCOMPARE(view()->grabImage(false).size(), QSize(1000, 700));
}

void TestDrawingExport::sizedRendering()
{
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 60, 40, 'b');\nfitall();")));
    // On the grey background of an inactive view nothing is cropped.
    view()->deactivate();
    int width = 2000, height = 2000;
    QCOMPARE(view()->renderImage(width, height, false).size(), QSize(2000, 1400));
    QCOMPARE(view()->renderImageDouble(false).size(), QSize(2000, 1400));
    // Below the window: rendered at the window's size, fitted into the asked size.
    width = 800;
    height = 600;
    QCOMPARE(view()->renderImage(width, height, false).size(), QSize(800, 560));
    width = 2000;
    height = 2000;
    QString error;
    QVERIFY2(view()->saveImageSized(file("sized.bmp"), width, height, -1, &error), qPrintable(error));
    QCOMPARE(QImage(file("sized.bmp")).size(), QSize(2000, 1400));
    QVERIFY2(view()->saveImageDouble(file("double.png"), -1, &error), qPrintable(error));
    QCOMPARE(QImage(file("double.png")).size(), QSize(2000, 1400));
}

void TestDrawingExport::captureLeavesNothingSelected()
{
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 60, 40, 'b');\nfitall();")));
    const Handle(AIS_InteractiveContext) context = m_window->context();
    using Capture = std::function<QImage(myBrelvikView *)>;
    const QVector<Capture> captures = {
        [](myBrelvikView *v) { return v->grabImage(false); },
        [](myBrelvikView *v) {
            int w = 1500, h = 1000;
            return v->renderImage(w, h, true);
        },
    };
    for (const Capture &capture : captures) {
        context->SetSelected(shownObject(QStringLiteral("b")), Standard_False);
        QCOMPARE(context->NbSelected(), 1);
        view()->setPickState(12);
        QVERIFY(!capture(view()).isNull());
        QCOMPARE(context->NbSelected(), 0);
        QVERIFY(!view()->controller()->hasHighlighted());
        QCOMPARE(view()->pickState(), 12);
        view()->setPickState(0);
    }
}

void TestDrawingExport::failedSavesAreReported()
{
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 60, 40, 'b');\nfitall();")));
    QString error;
    QVERIFY(!view()->saveImage(file("missing/folder/a.png"), -1, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать файл")), qPrintable(error));
    QVERIFY(!view()->saveImage(file("a.unknown"), -1, &error));
    QCOMPARE(error, QStringLiteral("Неизвестный формат изображения: a.unknown"));
    QVERIFY(!view()->exportDrawing(file("missing/folder/a.svg"), 0, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать файл")), qPrintable(error));
    // The macro function raises the same failure.
    QVERIFY(run(QStringLiteral("ExpImage('%1');").arg(file("missing/folder/b.png"))));
    QVERIFY2(caught().startsWith(QStringLiteral("Не удалось записать файл")), qPrintable(caught()));
    QVERIFY(caught().endsWith(QStringLiteral("Команда ExpImage.")));
}

void TestDrawingExport::batchRunOfTheEditorExports()
{
    // The editor run on a macro, as the database program runs it for item drawings: the
    // macro runs before the window was ever painted.
    // The editor runs from a copy of the application folder, where it keeps its settings;
    // a first run without a display creates them, since with a display it says so in a box.
    QTemporaryDir appCopy;
    QVERIFY(brvtest::TestEnv::copyBuiltAppTo(appCopy.path()));
    const QString program = appCopy.path() + QStringLiteral("/Brelvik");
    m_env.writeFile(QStringLiteral("first.smac"), "quit();\n");
    {
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        first.setProcessEnvironment(environment);
        first.start(program, {m_env.path(QStringLiteral("first.smac"))});
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
    }
    m_env.writeFile(QStringLiteral("batch.smac"),
                    "\xEF\xBB\xBF"
                        + QStringLiteral("newdoc();\ncircle('xy', 0, 0, 0, 100, 'c', 255, 0, 0);\nfitall();\n"
                                         "ExpImage('%1');\nExpImage('%2');\nquit();\n")
                              .arg(file("batch.svg"), file("batch.png"))
                              .toUtf8());
    QProcess editor;
    editor.start(program, {m_env.path(QStringLiteral("batch.smac"))});
    QVERIFY(editor.waitForFinished(90000));
    QCOMPARE(editor.exitCode(), 0);
    const QVector<Element> drawing = elements(readFile(file("batch.svg")));
    QCOMPARE(drawing.size(), 1);
    QCOMPARE(drawing[0].stroke, QStringLiteral("#ff0000"));
    const QImage picture(file("batch.png"));
    QVERIFY(!picture.isNull());
    // Cropped to the red circle, whatever the size of the screen and so of the window: the
    // circle touches every border of the white picture, whose proportions are those of the
    // drawing of the same view.
    QVERIFY(isWhite(picture.pixel(0, 0)));
    QVERIFY(croppedToObjects(picture));
    QRectF drawn;
    for (const QPointF &p : drawing[0].points)
        drawn |= QRectF(p, QSizeF(1e-9, 1e-9));
    const double ratio = double(picture.width()) / picture.height();
    QVERIFY2(picture.width() > 20 && qAbs(ratio / (drawn.width() / drawn.height()) - 1) < 0.03,
             qPrintable(QStringLiteral("%1x%2, drawing %3x%4")
                            .arg(picture.width())
                            .arg(picture.height())
                            .arg(drawn.width())
                            .arg(drawn.height())));
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += qRed(picture.pixel(x, y)) > 200 && qGreen(picture.pixel(x, y)) < 100 ? 1 : 0;
    QVERIFY(red > picture.width());
}

QTEST_MAIN(TestDrawingExport)
#include "test_drawing_export.moc"
