// Export from a real viewer on the test display: the camera and the shown objects of a view
// become a drawing, and the view's pixels become a cropped picture.
#include <QtTest>
#include "tests/support/patience.h"

#include "editor/drawing/rastercapture.h"
#include "editor/drawing/vectorexporter.h"
#include "editor/drawing/viewertoolkit.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <AIS_Trihedron.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Geom_Axis2Placement.hxx>
#include <Image_PixMap.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Prs3d_LineAspect.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <QWidget>

namespace {

class OcctWidget : public QWidget
{
public:
    OcctWidget()
    {
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(320, 240);
    }
    QPaintEngine *paintEngine() const override { return nullptr; }
};

bool isWhite(const Quantity_ColorRGBA &c)
{
    return c.GetRGB().Red() == 1.0 && c.GetRGB().Green() == 1.0 && c.GetRGB().Blue() == 1.0;
}

} // namespace

class TestViewerExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pictureIsTheObjectsRectangle();
    void sizedCapture();
    void shownObjectsBecomeDrawing();
    void windowClipsTheDrawing();

private:
    OcctWidget *m_widget = nullptr;
    Handle(V3d_View) m_view;
    Handle(AIS_InteractiveContext) m_context;
    Handle(AIS_Shape) m_box;
};

void TestViewerExport::initTestCase()
{
    m_widget = new OcctWidget;
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget, brvtest::kPatienceMs));
    Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
    Handle(OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver(display);
    Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
    viewer->SetDefaultLights();
    viewer->SetLightOn();
    m_context = new AIS_InteractiveContext(viewer);
    m_view = viewer->CreateView();
    Handle(Xw_Window) window = new Xw_Window(display, (Aspect_Drawable)m_widget->winId());
    m_view->SetWindow(window);
    if (!window->IsMapped())
        window->Map();
    m_view->SetBackgroundColor(Quantity_NOC_WHITE);

    m_box = new AIS_Shape(BRepPrimAPI_MakeBox(100., 100., 100.).Shape());
    m_box->SetColor(Quantity_NOC_RED);
    m_context->Display(m_box, AIS_Shaded, 0, Standard_True);
    m_view->SetProj(V3d_XposYnegZpos);
    m_view->FitAll(0.3);
    m_view->Redraw();
}

void TestViewerExport::cleanupTestCase()
{
    m_context.Nullify();
    m_view.Nullify();
    delete m_widget;
}

void TestViewerExport::pictureIsTheObjectsRectangle()
{
    // The rectangle of the object's pixels as the stock dump shows them.
    Image_PixMap pixmap;
    QVERIFY(m_view->ToPixMap(pixmap, 320, 240));
    QRect object;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (!isWhite(pixmap.PixelColor(x, y)))
                object |= QRect(x, y, 1, 1);
    QVERIFY(!object.isEmpty());
    QVERIFY(object.width() < 320 && object.height() < 240);

    const QImage picture = captureView(m_view, 320, 240, 320, 240, false, true);
    QCOMPARE(picture.size(), object.size());
    for (const QPoint &p : { QPoint(0, 0), QPoint(object.width() / 2, object.height() / 2),
                             QPoint(object.width() - 1, object.height() / 3) }) {
        const Quantity_ColorRGBA c = pixmap.PixelColor(object.x() + p.x(), object.y() + p.y());
        const QRgb q = picture.pixel(p);
        QCOMPARE(qRed(q), qRound(c.GetRGB().Red() * 255));
        QCOMPARE(qGreen(q), qRound(c.GetRGB().Green() * 255));
        QCOMPARE(qBlue(q), qRound(c.GetRGB().Blue() * 255));
        QCOMPARE(qAlpha(q), 255);
    }
}

void TestViewerExport::sizedCapture()
{
    // Twice the window: rendered at double size, not cropped here, not scaled back.
    QCOMPARE(captureView(m_view, 320, 240, 640, 640, false, false).size(), QSize(640, 480));
    // Below the window: rendered at the window's size, then fitted into the asked size.
    QCOMPARE(captureView(m_view, 320, 240, 200, 100, false, false).size(), QSize(133, 100));
}

void TestViewerExport::shownObjectsBecomeDrawing()
{
    Handle(AIS_Shape) seeThrough = new AIS_Shape(BRepPrimAPI_MakeBox(gp_Pnt(200, 0, 0), 50., 50., 50.).Shape());
    seeThrough->SetTransparency(0.5);
    seeThrough->Attributes()->SetFaceBoundaryAspect(new Prs3d_LineAspect(Quantity_NOC_BLUE1, Aspect_TOL_SOLID, 1.0));
    Handle(AIS_Trihedron) axes = new AIS_Trihedron(new Geom_Axis2Placement(gp::XOY()));
    m_context->Display(seeThrough, AIS_Shaded, 0, Standard_False);
    m_context->Display(axes, Standard_False);

    const QVector<DrawingShape> shapes =
        displayedDrawingShapes(m_context, [this](const Handle(AIS_InteractiveObject) &o) { return o == m_box; });
    m_context->Remove(seeThrough, Standard_False);
    m_context->Remove(axes, Standard_False);

    QCOMPARE(shapes.size(), 2); // the trihedron is not a shape
    // The context keeps no order of its own; find the two by their shapes.
    const int b = shapes[0].shape.IsSame(m_box->Shape()) ? 0 : 1;
    const DrawingShape &box = shapes[b], &other = shapes[1 - b];
    QVERIFY(box.shape.IsSame(m_box->Shape()));
    QCOMPARE(box.passOver, true);
    QCOMPARE(box.transparency, 0.0);
    QCOMPARE(box.lineColour, QColor(255, 0, 0)); // follows the shape's colour unless set apart
    QVERIFY(other.shape.IsSame(seeThrough->Shape()));
    QCOMPARE(other.passOver, false);
    QCOMPARE(other.transparency, 0.5);
    QCOMPARE(other.lineColour, QColor(0, 0, 255));

    // With hidden lines shown everything is drawn; otherwise both objects stay out.
    VectorExporter all;
    all.project(drawingCameraOfView(m_view, 320, 240), shapes, false);
    QVERIFY(all.colours().contains(QColor(0, 0, 255)));
    VectorExporter visible;
    visible.project(drawingCameraOfView(m_view, 320, 240), shapes, true);
    QVERIFY(visible.polylines().isEmpty());
}

void TestViewerExport::windowClipsTheDrawing()
{
    DrawingShape box;
    box.shape = m_box->Shape();
    VectorExporter whole;
    whole.project(drawingCameraOfView(m_view, 320, 240), { box }, true);
    QVERIFY(!whole.boxEmpty());
    // The window is larger than the box it shows with margins.
    const DrawingCamera camera = drawingCameraOfView(m_view, 320, 240);
    const double windowWidth = camera.bottomLeft.Distance(camera.topRight) * 320 / std::hypot(320.0, 240.0);
    QVERIFY(whole.drawXMax() - whole.drawXMin() < windowWidth);

    // Zoomed in, the box overflows the window and the drawing is cut at its edges.
    m_view->SetZoom(4.0);
    const DrawingCamera zoomed = drawingCameraOfView(m_view, 320, 240);
    VectorExporter cut;
    cut.project(zoomed, { box }, true);
    m_view->FitAll(0.3);
    const double zoomedWidth = zoomed.bottomLeft.Distance(zoomed.topRight) * 320 / std::hypot(320.0, 240.0);
    QVERIFY(!cut.boxEmpty());
    QVERIFY(std::abs((cut.drawXMax() - cut.drawXMin()) - zoomedWidth) < 2.0);
}

QTEST_MAIN(TestViewerExport)
#include "test_viewer_export.moc"
