// Built objects are shown at once in a document that has a viewer, with their exact
// colours.

#include <QtTest>
#include "tests/support/patience.h"

#include "modelingfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/texturedshape.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/objecttransformer.h"
#include "editor/modeling/pointcommand.h"
#include "editor/modeling/primitivecommands.h"

#include <AIS_InteractiveContext.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <Image_PixMap.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <TPrsStd_AISViewer.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <QWidget>

namespace {

// A native widget the viewer draws into.
class ViewWidget : public QWidget
{
public:
    // The size matches the 320 by 240 picture taken in picture(), whose fixed sample points belong
    // to that size; change them together.
    ViewWidget()
    {
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(320, 240);
    }
    // A null engine goes with WA_PaintOnScreen: Qt paints nothing here itself, so the viewer's
    // drawing in the native window is not painted over.
    QPaintEngine *paintEngine() const override { return nullptr; }
};

QString describe(const Quantity_Color &c)
{
    return QStringLiteral("%1 %2 %3").arg(c.Red()).arg(c.Green()).arg(c.Blue());
}

} // namespace

using namespace modelingtest;

// One document and one interactive context serve the whole class, so objects built by an earlier
// slot or data row are still in the document when the next one runs. Test Lib runs the slots in
// the order they are declared.
class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void objectsAreShownWithTheirColours();
    void facesShowTheMaterialColourAndEdgesTheEdgeColour_data();
    void facesShowTheMaterialColourAndEdgesTheEdgeColour();

private:
    // Gives the object the viewer shows for a tag, or null when the object's label holds no
    // presentation attribute.
    Handle(AIS_InteractiveObject) shown(int tag) const;
    bool picture(int box, int mode, Image_PixMap &pixmap) const;

    brvtest::TestEnv *m_env = nullptr;
    Handle(TDocStd_Document) m_document;
    Handle(AIS_InteractiveContext) m_context;
};

void TestDisplay::initTestCase()
{
    m_env = new brvtest::TestEnv;
    setAppFolder(m_env->appDir());
    createApplicationGlobals();
    installTexturedShapeDriver(); // as every document window does
    // The value counts tenths: 3 makes the built box 0.3 transparent, which
    // objectsAreShownWithTheirColours checks.
    setDefaultTransparency(3);
    Handle(OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver(new Aspect_DisplayConnection());
    Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
    // Shaded faces get their brightness from these lights; the face checks need a channel above
    // 0.15.
    viewer->SetDefaultLights();
    viewer->SetLightOn();
    m_context = new AIS_InteractiveContext(viewer);
    m_document = newDocument();
    // Ties the context to the document. Presentations look for their viewer through this
    // attribute, so it has to be there before the first object is built.
    TPrsStd_AISViewer::New(m_document->Main(), m_context);
}

void TestDisplay::cleanupTestCase()
{
    m_document->AbortCommand();
    closeOcafDocument(m_document);
    // The application folder came from m_env, so it is reset before m_env goes.
    setAppFolder(QString());
    delete m_env;
}

Handle(AIS_InteractiveObject) TestDisplay::shown(int tag) const
{
    Handle(TPrsStd_AISPresentation) presentation;
    if (!objectLabel(m_document->Main(), tag).FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
        return nullptr;
    return presentation->GetAIS();
}

void TestDisplay::objectsAreShownWithTheirColours()
{
    const TDF_Label root = m_document->Main();
    int point = 0, line = 0, box = 0;
    PointCommand().createPoint(point, root, 1, 2, 3, "P");
    LineCommand().createLine(line, root, 0, 0, 0, 10, 0, 0, "L", 255, 128, 0, 1, 0);
    // The face colour is 190 190 190 and the last three values, 12 34 56, are the edge colour. The
    // checks below expect the presentation's own colour to be the edge colour, not the grey.
    BoxCommand().createBox(box, root, 0, 0, 0, 10, 10, 10, "B",
                           Appearance{190, 190, 190, 0, QString(), 1, 1, 1, 1, false, false, 0, 12, 34, 56});
    for (int tag : {point, line, box}) {
        QVERIFY(!shown(tag).IsNull());
        QVERIFY(m_context->IsDisplayed(shown(tag)));
    }
    Quantity_Color colour;
    shown(line)->Color(colour);
    QVERIFY(colour.IsEqual(Quantity_Color(1.0, 128 / 255.0, 0.0, Quantity_TOC_RGB)));
    shown(box)->Color(colour);
    QVERIFY(colour.IsEqual(Quantity_Color(12 / 255.0, 34 / 255.0, 56 / 255.0, Quantity_TOC_RGB)));
    QVERIFY(qAbs(shown(box)->Transparency() - 0.3) < 1e-6);

    // A copy is shown with the colours it carries.
    QStringList names = {"B"};
    QVector<int> tags = {box};
    // The last argument asks for a copy: the original stays, and the copy's tag is appended, so
    // tags grows from one entry to two and its last entry is the copy.
    ObjectTransformer().moveVector(names, root, tags, "B", 20, 0, 0, true);
    QCOMPARE(tags.size(), 2);
    QVERIFY(m_context->IsDisplayed(shown(tags.last())));
    shown(tags.last())->Color(colour);
    QVERIFY(colour.IsEqual(Quantity_Color(12 / 255.0, 34 / 255.0, 56 / 255.0, Quantity_TOC_RGB)));
}

void TestDisplay::facesShowTheMaterialColourAndEdgesTheEdgeColour_data()
{
    // Each edge colour has at least one channel at 0. The search for the outline needs that to
    // tell an edge pixel from the white background.
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("material");
    QTest::addColumn<QColor>("edge");
    // Materials 0, 2 and 3 take their colour from the object.
    QTest::newRow("default grey") << QColor(190, 190, 190) << 0 << QColor(0, 0, 0);
    QTest::newRow("red, blue edges") << QColor(200, 40, 40) << 0 << QColor(0, 0, 255);
    QTest::newRow("green, bright plastic") << QColor(40, 180, 40) << 2 << QColor(0, 0, 0);
    QTest::newRow("blue, satin, red edges") << QColor(40, 40, 200) << 3 << QColor(255, 0, 0);
}

// The box as the view shows it in a display mode (1 shaded, 2 wireframe).
bool TestDisplay::picture(int box, int mode, Image_PixMap &pixmap) const
{
    ViewWidget widget;
    widget.show();
    // A window that is never exposed gives no picture. The false goes back to the test, which
    // removes its box before it fails.
    if (!QTest::qWaitForWindowExposed(&widget, brvtest::kPatienceMs))
        return false;
    const Handle(V3d_Viewer) viewer = m_context->CurrentViewer();
    Handle(V3d_View) view = viewer->CreateView();
    // The window uses the driver's own display connection; winId() makes Qt create the native
    // window that is drawn into.
    Handle(Xw_Window) window = new Xw_Window(viewer->Driver()->GetDisplayConnection(),
                                             (Aspect_Drawable)widget.winId());
    view->SetWindow(window);
    if (!window->IsMapped())
        window->Map();
    view->SetBackgroundColor(Quantity_NOC_WHITE);
    // No redraw is asked for here, since the view is first turned and fitted and then drawn once
    // by Redraw().
    m_context->SetDisplayMode(shown(box), mode, Standard_False);
    // Seen from positive X, negative Y and positive Z, the cube shows three faces: the top above
    // the middle of the picture and two sides below it. The three sample points rest on this.
    view->SetProj(V3d_XposYnegZpos);
    view->FitAll(0.2);
    view->Redraw();
    const bool drawn = view->ToPixMap(pixmap, 320, 240);
    // The view is taken out of the viewer before the local widget, and the native window with it,
    // is destroyed.
    view->Remove();
    return drawn;
}

void TestDisplay::facesShowTheMaterialColourAndEdgesTheEdgeColour()
{
    QFETCH(QColor, colour);
    QFETCH(int, material);
    QFETCH(QColor, edge);

    setDisplayMode(1);
    // Without transparency no background shows through the sampled faces. The default goes back to
    // 3 right after building, before a failing check can leave the function.
    setDefaultTransparency(0);
    // Objects of earlier slots and rows are hidden, so that FitAll frames this box alone and
    // nothing covers it.
    m_context->EraseAll(Standard_False);
    int box = 0;
    BoxCommand().createBox(box, m_document->Main(), 0, 0, 0, 100, 100, 100, "Look",
                           Appearance{uchar(colour.red()), uchar(colour.green()), uchar(colour.blue()), material,
                                      QString(), 1, 1, 1, 1, false, false, 0, uchar(edge.red()),
                                      uchar(edge.green()), uchar(edge.blue())});
    setDefaultTransparency(3);
    QVERIFY(box != 0);
    QVERIFY(m_context->IsDisplayed(shown(box)));
    Image_PixMap faces, lines;
    const bool drawn = picture(box, 1, faces) && picture(box, 2, lines);
    // Removed before the result is checked, because a failing QVERIFY returns at once and would
    // leave the box in the shared context.
    m_context->Remove(shown(box), Standard_False);
    QVERIFY(drawn);

    // Faces: lit in the material colour. Lighting scales the channels, so the hue (the
    // channel ratios) is compared, and no face may be washed out to white or left black.
    // Colours are given to the viewer as linear values and shown encoded for the screen;
    // the pixels are read back linear.
    const double want[3] = {colour.redF(), colour.greenF(), colour.blueF()};
    // Dividing by the largest channel takes the brightness out: 200 40 40 becomes 1, 0.2, 0.2, and
    // so does the same colour lit at half strength.
    const double wantMax = qMax(want[0], qMax(want[1], want[2]));
    for (const QPoint &at : {QPoint(160, 100), QPoint(140, 150), QPoint(180, 150)}) {
        const Quantity_Color face = faces.PixelColor(at.x(), at.y(), Standard_True).GetRGB();
        const QString text = describe(face);
        const double got[3] = {face.Red(), face.Green(), face.Blue()};
        const double gotMax = qMax(got[0], qMax(got[1], got[2]));
        QVERIFY2(gotMax > 0.15, qPrintable(QStringLiteral("face too dark: ") + text));
        // Only a pixel with all three channels at 0.97 or more counts as washed out; a pure red
        // with one full channel passes.
        QVERIFY2(got[0] < 0.97 || got[1] < 0.97 || got[2] < 0.97,
                 qPrintable(QStringLiteral("face washed out: ") + text));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(qAbs(got[i] / gotMax - want[i] / wantMax) < 0.15,
                     qPrintable(QStringLiteral("face ") + text));
    }

    // Lines: walking from the white background into the box along the middle row, the
    // first pixel that is not background is on the box's outline.
    Quantity_Color outline(Quantity_NOC_WHITE);
    // The walk stops at the middle column. If no edge is met, outline stays white and the check
    // below fails, since each expected edge has a channel at 0.
    for (int x = 0; x < 160; ++x) {
        // Read without linearising: the expected channels are 0 or 255, and both ends of the scale
        // have the same value linear or encoded.
        const Quantity_Color c = lines.PixelColor(x, 120).GetRGB();
        if (c.Red() < 0.95 || c.Green() < 0.95 || c.Blue() < 0.95) {
            outline = c;
            break;
        }
    }
    const double edgeWant[3] = {edge.redF(), edge.greenF(), edge.blueF()};
    const double edgeGot[3] = {outline.Red(), outline.Green(), outline.Blue()};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(edgeGot[i] - edgeWant[i]) < 0.25,
                 qPrintable(QStringLiteral("edge ") + describe(outline)));
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
